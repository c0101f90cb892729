/*
 * Moves a shared frontline along a row of blocks as the two sides' shield counters change, and
 * provides silent copies of that state for move simulation. A track listens once OnEnable has run,
 * but moves take effect only after the two-player InitMilitaryTrack has stored the sides. A shield
 * change then passes through HandleShieldsChange, TargetFor and MoveBattleLine, which raises the
 * track's and the blocks' events. CloneTrack builds a detached copy whose blocks live in
 * OwnedBlocks, and SimulateMoveBattleLine changes its frontline, current block and fired flags
 * without raising anything.
 */
#include "game/model/MilitaryTrack.h"

#include <algorithm>
#include <cstdlib>

#include "common/events/Event.h"
#include "game/model/PlayerSO.h"
#include "ui/events/EventArgsParser.h"

namespace Tarvo {

void MilitaryBlock::Describe(Zelmor::Engine::FieldList<MilitaryBlock>& p_fields) {
  p_fields.Base<Zelmor::Engine::DataAsset>();
  p_fields.Field("m_event", &MilitaryBlock::m_event);
  p_fields.Field("m_victoryPoint", &MilitaryBlock::m_victoryPoint);
  p_fields.Field("m_eventLaunch", &MilitaryBlock::m_eventLaunch);
}

void MilitaryBlock::RaiseEvent(PlayerSO* p_mover) {
  if (m_event == nullptr || m_eventLaunch) {
    return;
  }
  m_event->Raise(Zelmor::Args{p_mover});
  m_eventLaunch = true;
}

void MilitaryBlock::CopyInto(MilitaryBlock& p_copy) const {
  p_copy.m_event = m_event;
  p_copy.m_victoryPoint = m_victoryPoint;
  p_copy.m_eventLaunch = m_eventLaunch;
  if (const MilitaryGoldBlock* gold = AsGoldBlock()) {
    p_copy.AsGoldBlock()->m_goldLoose = gold->m_goldLoose;
  }
  // Runs last because it clears the m_event copied above; called earlier, the copy would keep the
  // live event and could raise it. The fired flag is left alone, so a simulation knows which
  // blocks have already fired.
  p_copy.InitializeClone(*this);
}

std::unique_ptr<MilitaryBlock> MilitaryBlock::CloneBlock() const {
  void* storage = ::operator new(CloneSize());
  MilitaryBlock* copy = nullptr;
  try {
    copy = NewOfSameKindAt(storage);
  } catch (...) {
    ::operator delete(storage);
    throw;
  }
  CopyInto(*copy);
  // Every block kind has a virtual destructor and fits CloneSize(), so the plain delete frees it.
  return std::unique_ptr<MilitaryBlock>(copy);
}

// The caller keeps the storage and must run the destructor itself, as OwnedBlocks::Release does; a
// plain delete would be wrong for a block in the middle of a shared allocation.
MilitaryBlock* MilitaryBlock::CloneBlockAt(void* p_storage) const {
  MilitaryBlock* copy = NewOfSameKindAt(p_storage);
  CopyInto(*copy);
  return copy;
}

void MilitaryBlock::InitializeClone(const MilitaryBlock& p_source) {
  m_event = nullptr;
  m_victoryPoint = p_source.m_victoryPoint;
}

void MilitaryGoldBlock::Describe(Zelmor::Engine::FieldList<MilitaryGoldBlock>& p_fields) {
  p_fields.Base<MilitaryBlock>();
  p_fields.Field("m_goldLoose", &MilitaryGoldBlock::m_goldLoose);
}

void MilitaryGoldBlock::RaiseEvent(PlayerSO* p_mover) {
  if (m_eventLaunch) {
    return;
  }
  // Set even with no event, because SimulateMoveBattleLine reads this flag to decide whether the
  // coins are still owed. With m_goldLoose 2, the first entry raises [mover, 2] and later entries
  // raise nothing.
  m_eventLaunch = true;
  if (m_event != nullptr) {
    m_event->Raise(Zelmor::Args{p_mover, m_goldLoose});
  }
}

void MilitaryGoldBlock::InitializeClone(const MilitaryBlock& p_source) {
  MilitaryBlock::InitializeClone(p_source);
  if (const MilitaryGoldBlock* gold = p_source.AsGoldBlock()) {
    m_goldLoose = gold->m_goldLoose;
  }
}

// m_player, m_opponent, m_frontline and m_currentBlock are match state and stay out of the saved
// fields; InitMilitaryTrack sets them.
void MilitaryTrack::Describe(Zelmor::Engine::FieldList<MilitaryTrack>& p_fields) {
  p_fields.Base<Zelmor::Engine::DataAsset>();
  p_fields.Field("m_eventOnBattlefrontMove", &MilitaryTrack::m_eventOnBattlefrontMove);
  p_fields.Field("m_shieldsChange", &MilitaryTrack::m_shieldsChange);
  p_fields.Field("m_startFrontline", &MilitaryTrack::m_startFrontline);
  p_fields.Field("m_blocks", &MilitaryTrack::m_blocks);
  p_fields.Field("m_dryRun", &MilitaryTrack::m_dryRun);
  p_fields.Field("d_player", &MilitaryTrack::d_player);
  p_fields.Field("d_moveValue", &MilitaryTrack::d_moveValue);
}

MilitaryTrack::~MilitaryTrack() { StopListening(); }

void MilitaryTrack::OnEnable() {
  if (m_shieldsChange != nullptr && !m_listening) {
    m_shieldsChange->Register(this, Zelmor::OnRaiseDelegate(this, &MilitaryTrack::HandleShieldsChange));
    m_listening = true;
  }
}

void MilitaryTrack::OnDisable() { StopListening(); }

// Needs m_shieldsChange to still be the event that OnEnable registered with. Clearing the flag
// makes repeated calls harmless, so OnDisable followed by the destructor unregisters once.
void MilitaryTrack::StopListening() {
  if (m_listening && m_shieldsChange != nullptr) {
    m_shieldsChange->Unregister(this, Zelmor::OnRaiseDelegate(this, &MilitaryTrack::HandleShieldsChange));
  }
  m_listening = false;
}

void MilitaryTrack::InitMilitaryTrack(PlayerSO* p_player, PlayerSO* p_opponant) {
  ResetFrontline();
  m_player = p_player;
  m_opponent = p_opponant;
  // ResetFrontline has already put the index inside the list, or at 0 for an empty list, so
  // testing for emptiness is enough here.
  m_currentBlock = m_blocks.empty() ? nullptr : m_blocks[static_cast<std::size_t>(m_frontline)];
  for (MilitaryBlock* block : m_blocks) {
    if (block != nullptr) {
      block->SetEventLaunch(false);
    }
  }
  if (m_eventOnBattlefrontMove != nullptr) {
    m_eventOnBattlefrontMove->Raise(Zelmor::Args{p_player, m_frontline});
  }
}

void MilitaryTrack::ResetFrontline() {
  const int last = std::max(0, static_cast<int>(m_blocks.size()) - 1);
  m_frontline = std::clamp(m_startFrontline, 0, last);
}

bool MilitaryTrack::TargetFor(const PlayerSO* p_player, int p_value, int& o_target) const {
  // Tested first because m_player and m_opponent are null until a match is set up, and a null
  // mover would otherwise match them.
  if (p_player == nullptr) {
    return false;
  }
  if (p_player == m_player) {
    // With the frontline at 9, two shields aim at 11 for m_player and at 7 for m_opponent.
    o_target = m_frontline + p_value;
    return true;
  }
  if (p_player == m_opponent) {
    o_target = m_frontline - p_value;
    return true;
  }
  return false;
}

void MilitaryTrack::HandleShieldsChange(Zelmor::Event& p_event, const Zelmor::Args& p_args) {
  (void)p_event;
  PlayerSO* owner = nullptr;
  int32_t oldValue = 0;
  int32_t newValue = 0;
  if (EventArgsParser::ParseCounterValueChangeArgs(owner, oldValue, newValue, p_args)) {
    // The difference is signed: going from 3 to 5 shields pushes two positions for the owner,
    // going from 5 to 3 gives two back.
    MoveBattleLine(owner, newValue - oldValue);
  }
}

void MilitaryTrack::MoveBattleLine(PlayerSO* p_player, int p_value) {
  int target = 0;
  if (m_blocks.empty() || !TargetFor(p_player, p_value, target)) {
    return;
  }
  const int last = static_cast<int>(m_blocks.size()) - 1;
  target = std::clamp(target, 0, last);
  m_frontline = std::clamp(m_frontline, 0, last);
  while (m_frontline != target) {
    m_frontline += m_frontline < target ? 1 : -1;
    MilitaryBlock* block = m_blocks[static_cast<std::size_t>(m_frontline)];
    const bool entered = block != m_currentBlock;
    if (entered) {
      m_currentBlock = block;
    }
    // The frontline and current block are updated before either event, and the move event precedes
    // the block's own, so handlers see the position just reached.
    if (m_eventOnBattlefrontMove != nullptr) {
      m_eventOnBattlefrontMove->Raise(Zelmor::Args{p_player, m_frontline});
    }
    if (entered && block != nullptr) {
      block->RaiseEvent(p_player);
    }
  }
}

int MilitaryTrack::GetVPForPlayer(const PlayerSO* p_player, const MilitaryBlock* p_targetBlock) const {
  if (p_targetBlock == nullptr || p_player == nullptr) {
    return 0;
  }
  const bool leads = (p_player == m_player && m_frontline > m_startFrontline) ||
                     (p_player == m_opponent && m_frontline < m_startFrontline);
  return leads ? p_targetBlock->m_victoryPoint : 0;
}

PlayerSO* MilitaryTrack::GetMilitaryLoser() const {
  if (m_frontline > m_startFrontline) {
    return m_opponent;
  }
  if (m_frontline < m_startFrontline) {
    return m_player;
  }
  return nullptr;
}

int MilitaryTrack::ShieldNeededForSupremacy() const {
  // Gives the steps to the leading side's end when the last index is twice the start. With start 9
  // and last index 18, a frontline at 12 gives 9 - 3 = 6, and so does one at 6.
  return m_startFrontline - std::abs(m_frontline - m_startFrontline);
}

void MilitaryTrack::SimulateMoveBattleLine(PlayerSO* p_player, int p_value, int& p_debtCount, bool& p_supremacy) {
  p_debtCount = 0;
  p_supremacy = false;
  int target = 0;
  if (!TargetFor(p_player, p_value, target)) {
    return;
  }
  // An empty list has last index -1, so every target ends here and the clamp below never gets a
  // reversed range. With 19 blocks, targets 1 to 17 are stepped to, while 0 or 18 reports
  // supremacy.
  if (target <= 0 || target >= static_cast<int>(m_blocks.size()) - 1) {
    p_supremacy = true;
    return;
  }
  m_frontline = std::clamp(m_frontline, 0, static_cast<int>(m_blocks.size()) - 1);
  while (m_frontline != target) {
    m_frontline += m_frontline < target ? 1 : -1;
    MilitaryBlock* block = m_blocks[static_cast<std::size_t>(m_frontline)];
    if (block == m_currentBlock) {
      continue;
    }
    m_currentBlock = block;
    MilitaryGoldBlock* gold = block != nullptr ? block->AsGoldBlock() : nullptr;
    if (gold != nullptr && !gold->m_eventLaunch) {
      p_debtCount += gold->m_goldLoose;
      gold->m_eventLaunch = true;
    }
  }
}

std::unique_ptr<MilitaryTrack> MilitaryTrack::CloneTrack() const {
  auto copy = std::make_unique<MilitaryTrack>();
  copy->m_dryRun = m_dryRun;
  copy->d_player = d_player;
  copy->d_moveValue = d_moveValue;
  copy->InitMilitaryTrack(*this);
  return copy;
}

void MilitaryTrack::InitMilitaryTrack(const MilitaryTrack& p_militaryTrack) {
  if (&p_militaryTrack == this) {
    return;
  }
  m_player = p_militaryTrack.m_player;
  m_opponent = p_militaryTrack.m_opponent;
  m_startFrontline = p_militaryTrack.m_startFrontline;
  m_frontline = p_militaryTrack.m_frontline;
  // Must come before m_shieldsChange is cleared, since unregistering needs that pointer.
  StopListening();
  m_shieldsChange = nullptr;
  m_eventOnBattlefrontMove = nullptr;

  const auto& sources = p_militaryTrack.m_blocks;
  if (ReuseBlocks(p_militaryTrack)) {
    return;
  }
  // Every position gets a block of its own, even where the source repeats one.
  m_blocks.clear();
  // Cleared together with m_blocks because Reserve destroys the owned blocks that both could still
  // point to.
  m_currentBlock = nullptr;
  m_ownedBlocks.Reserve(sources.size());
  m_blocks.reserve(sources.size());
  for (const MilitaryBlock* source : sources) {
    MilitaryBlock* copy = source != nullptr ? m_ownedBlocks.Add(*source) : nullptr;
    if (copy != nullptr && source == p_militaryTrack.m_currentBlock) {
      m_currentBlock = copy;
    }
    m_blocks.push_back(copy);
  }
}

bool MilitaryTrack::ReuseBlocks(const MilitaryTrack& p_source) {
  const auto& sources = p_source.m_blocks;
  if (sources.size() != m_blocks.size() || m_ownedBlocks.Count() == 0) {
    return false;
  }
  // The first loop only checks, so returning false leaves the old copies intact for the full
  // rebuild. A null position, or a gold block facing a plain one, returns false.
  std::size_t owned = 0;
  for (std::size_t i = 0; i < sources.size(); ++i) {
    const MilitaryBlock* source = sources[i];
    if (source == nullptr || m_blocks[i] != m_ownedBlocks.At(owned) ||
        (source->AsGoldBlock() != nullptr) != (m_blocks[i]->AsGoldBlock() != nullptr)) {
      return false;
    }
    ++owned;
  }
  if (owned != m_ownedBlocks.Count()) {
    return false;
  }
  m_currentBlock = nullptr;
  for (std::size_t i = 0; i < sources.size(); ++i) {
    sources[i]->CopyInto(*m_blocks[i]);
    if (sources[i] == p_source.m_currentBlock) {
      m_currentBlock = m_blocks[i];
    }
  }
  return true;
}

void MilitaryTrack::OwnedBlocks::Reserve(std::size_t p_count) {
  Release();
  if (p_count == 0) {
    return;
  }
  m_memory = static_cast<unsigned char*>(::operator new(p_count* k_stride));
  m_capacity = p_count;
}

MilitaryBlock* MilitaryTrack::OwnedBlocks::Add(const MilitaryBlock& p_source) {
  if (m_count == m_capacity) {
    return nullptr;
  }
  MilitaryBlock* copy = p_source.CloneBlockAt(m_memory + m_count * k_stride);
  // Counted only after construction, so Release does not destroy a slot whose constructor threw.
  ++m_count;
  return copy;
}

void MilitaryTrack::OwnedBlocks::Release() {
  for (std::size_t i = m_count; i > 0; --i) {
    std::launder(reinterpret_cast<MilitaryBlock*>(m_memory + (i - 1) * k_stride))->~MilitaryBlock();
  }
  ::operator delete(m_memory);
  m_memory = nullptr;
  m_capacity = 0;
  m_count = 0;
}

void MilitaryTrack::DebugMove() {
  if (m_dryRun) {
    m_frontline = d_moveValue;
  }
  MoveBattleLine(d_player, d_moveValue);
}

}  // namespace Tarvo
