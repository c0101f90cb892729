#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "common/events/Args.h"
#include "platform/engine/DataAsset.h"

namespace Zelmor {
class Event;
}

namespace Tarvo {

class MilitaryGoldBlock;
class PlayerSO;

// A stretch of the military track. The same block may stand at several consecutive positions (a zone):
// the frontline enters it when it steps onto it from another block.
class MilitaryBlock : public Zelmor::Engine::DataAsset {
 public:
  static constexpr const char* k_tag = "MilitaryBlock";

  // Optional: raised once per match when the frontline enters the block.
  Zelmor::Event* m_event = nullptr;
  // Points scored by the leading player while the frontline stands on this block.
  int32_t m_victoryPoint = 0;
  // The block has fired in this match.
  bool m_eventLaunch = false;

  static void Describe(Zelmor::Engine::FieldList<MilitaryBlock>& p_fields);

  ~MilitaryBlock() override = default;

  Zelmor::Event* EventToLaunch() const { return m_event; }
  int32_t VictoryPoint() const { return m_victoryPoint; }
  bool EventLaunch() const { return m_eventLaunch; }
  void SetEventLaunch(bool p_launched) { m_eventLaunch = p_launched; }

  // The gold block this is, or null.
  virtual MilitaryGoldBlock* AsGoldBlock() { return nullptr; }
  virtual const MilitaryGoldBlock* AsGoldBlock() const { return nullptr; }

  // Raises the block's event with [mover], once per match.
  virtual void RaiseEvent(PlayerSO* p_mover);
  // A run-time copy of the same kind: the saved fields (the fired flag included), then InitializeClone.
  // The copy has no id and is never enabled.
  std::unique_ptr<MilitaryBlock> CloneBlock() const;
  // The same copy, built in p_storage (at least CloneSize() bytes, aligned for any block).
  MilitaryBlock* CloneBlockAt(void* p_storage) const;
  static constexpr std::size_t CloneSize();
  // Event := null, victory points := the source's.
  virtual void InitializeClone(const MilitaryBlock& p_source);
  // Makes p_copy, a block of the same kind, a copy of this block.
  void CopyInto(MilitaryBlock& p_copy) const;

 protected:
  virtual MilitaryBlock* NewOfSameKindAt(void* p_storage) const { return new (p_storage) MilitaryBlock(); }
};

// A block whose first entry makes the side being pushed lose coins.
class MilitaryGoldBlock : public MilitaryBlock {
 public:
  static constexpr const char* k_tag = "MilitaryGoldBlock";

  // Coins lost by the side being pushed.
  int32_t m_goldLoose = 0;

  static void Describe(Zelmor::Engine::FieldList<MilitaryGoldBlock>& p_fields);

  int32_t GoldLoose() const { return m_goldLoose; }

  MilitaryGoldBlock* AsGoldBlock() override { return this; }
  const MilitaryGoldBlock* AsGoldBlock() const override { return this; }

  // Marks the block fired the first time (event or not) and raises [mover, coins] when the event is set.
  void RaiseEvent(PlayerSO* p_mover) override;
  void InitializeClone(const MilitaryBlock& p_source) override;

 protected:
  MilitaryBlock* NewOfSameKindAt(void* p_storage) const override { return new (p_storage) MilitaryGoldBlock(); }
};

constexpr std::size_t MilitaryBlock::CloneSize() {
  return sizeof(MilitaryGoldBlock) > sizeof(MilitaryBlock) ? sizeof(MilitaryGoldBlock) : sizeof(MilitaryBlock);
}

// The shared military track: a row of positions, each naming its block, and a frontline that the two
// sides' shields push one position at a time toward the other side's end.
class MilitaryTrack : public Zelmor::Engine::DataAsset {
 public:
  static constexpr const char* k_tag = "MilitaryTrack";

  // The side whose shields move the frontline toward higher positions.
  PlayerSO* m_player = nullptr;
  // The side whose shields move it toward lower positions.
  PlayerSO* m_opponent = nullptr;
  // Optional: raised at every one-position step with [the player who pushed, new frontline].
  Zelmor::Event* m_eventOnBattlefrontMove = nullptr;
  // The shield-change event of both players' shield counters.
  Zelmor::Event* m_shieldsChange = nullptr;
  int32_t m_startFrontline = 9;
  int32_t m_frontline = 9;
  MilitaryBlock* m_currentBlock = nullptr;
  // One entry per position, position 0 first.
  std::vector<MilitaryBlock*> m_blocks;
  // Developer move: when set the frontline is first put on the move value.
  bool m_dryRun = false;
  PlayerSO* d_player = nullptr;
  int32_t d_moveValue = 0;

  static void Describe(Zelmor::Engine::FieldList<MilitaryTrack>& p_fields);

  MilitaryTrack() = default;
  ~MilitaryTrack() override;

  Zelmor::Event* OnBattlefrontMoveEvent() const { return m_eventOnBattlefrontMove; }
  int32_t StartFrontline() const { return m_startFrontline; }
  int32_t Frontline() const { return m_frontline; }
  MilitaryBlock* CurrentBlock() const { return m_currentBlock; }
  PlayerSO* Player() const { return m_player; }
  PlayerSO* Opponent() const { return m_opponent; }
  const std::vector<MilitaryBlock*>& Blocks() const { return m_blocks; }

  // Match start: frontline back to the start, the two sides stored, every block unfired, then the move
  // event with [player, frontline].
  void InitMilitaryTrack(PlayerSO* p_player, PlayerSO* p_opponant);
  // Frontline := start, kept inside the block list.
  void ResetFrontline();
  // Steps the frontline one position at a time toward the mover's target, raising the move event at
  // every step and then the event of each block entered. Players of neither side move nothing.
  void MoveBattleLine(PlayerSO* p_player, int p_value);

  int GetVPForPlayer(const PlayerSO* p_player) const { return GetVPForPlayer(p_player, m_currentBlock); }
  // The block's points when the player leads (has pushed the frontline past the start toward the
  // other end); else 0.
  int GetVPForPlayer(const PlayerSO* p_player, const MilitaryBlock* p_targetBlock) const;
  // The side behind the start; null at the start.
  PlayerSO* GetMilitaryLoser() const;
  // The steps still missing to the end on the leading side.
  int ShieldNeededForSupremacy() const;
  // For the move evaluator, on a copy: a target at or beyond an end reports supremacy without moving;
  // otherwise steps there silently, adding the coins of the unfired gold blocks entered (now fired).
  void SimulateMoveBattleLine(PlayerSO* p_player, int p_value, int& p_debtCount, bool& p_supremacy);

  // A copy for the move evaluator: same sides, start and frontline, no events, not listening, and a copy
  // of its own for every position's block.
  std::unique_ptr<MilitaryTrack> CloneTrack() const;
  // The copy's initialisation from its source. A copy whose blocks are of the same kinds position by
  // position rebuilds them in place, without allocating.
  void InitMilitaryTrack(const MilitaryTrack& p_militaryTrack);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void HandleShieldsChange(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  void DebugMove();
  // Target position for the mover, unclamped; false for a player of neither side.
  bool TargetFor(const PlayerSO* p_player, int p_value, int& o_target) const;
  void StopListening();
  // Rebuilds this copy's own blocks from p_source in place; false when their number or kinds differ.
  bool ReuseBlocks(const MilitaryTrack& p_source);

  // The block copies of a track copy, built side by side in one allocation.
  class OwnedBlocks {
   public:
    OwnedBlocks() = default;
    OwnedBlocks(const OwnedBlocks&) = delete;
    OwnedBlocks& operator=(const OwnedBlocks&) = delete;
    ~OwnedBlocks() { Release(); }
    // Room for p_count blocks; the previous copies are destroyed.
    void Reserve(std::size_t p_count);
    MilitaryBlock* Add(const MilitaryBlock& p_source);
    void Release();
    std::size_t Count() const { return m_count; }
    MilitaryBlock* At(std::size_t p_index) const {
      return std::launder(reinterpret_cast<MilitaryBlock*>(m_memory + p_index * k_stride));
    }

   private:
    static constexpr std::size_t k_stride = (MilitaryBlock::CloneSize() + alignof(std::max_align_t) - 1) /
                                            alignof(std::max_align_t) * alignof(std::max_align_t);
    unsigned char* m_memory = nullptr;
    std::size_t m_capacity = 0;
    std::size_t m_count = 0;
  };

  bool m_listening = false;
  OwnedBlocks m_ownedBlocks;
};

}  // namespace Tarvo
