#pragma once

#include <string>
#include <vector>

#include "game/record/ActionsMap.h"
#include "platform/engine/DataAsset.h"

namespace Tarvo {

class CardElement;
class ObelonElement;
class ProgressElement;
class PlayerSO;
class PlayersControllerSO;
class GameSnapshot;
class TarvoNetworkIDsManager;

// In-memory snapshot of a match: the starting position as elements and the recorded moves.
// The actions map is shared with the history, not copied.
class GameSnapshotSO : public Zelmor::Engine::DataAsset {
 public:
  static constexpr const char* k_tag = "GameSnapshotSO";

  PlayerSO* FirstPlayer() const { return m_firstPlayer; }
  void SetFirstPlayer(PlayerSO* p_player) { m_firstPlayer = p_player; }
  const ActionsMapPtr& Actions() const { return m_actions; }
  void SetActions(ActionsMapPtr p_actions) { m_actions = std::move(p_actions); }
  const std::vector<ObelonElement*>& Obelons() const { return m_obelons; }
  void SetObelons(std::vector<ObelonElement*> p_obelons) { m_obelons = std::move(p_obelons); }
  const std::vector<CardElement*>& Cards_AgeI() const { return m_cards_AgeI; }
  void SetCards_AgeI(std::vector<CardElement*> p_cards) { m_cards_AgeI = std::move(p_cards); }
  const std::vector<CardElement*>& Cards_AgeII() const { return m_cards_AgeII; }
  void SetCards_AgeII(std::vector<CardElement*> p_cards) { m_cards_AgeII = std::move(p_cards); }
  const std::vector<CardElement*>& Cards_AgeIII() const { return m_cards_AgeIII; }
  void SetCards_AgeIII(std::vector<CardElement*> p_cards) { m_cards_AgeIII = std::move(p_cards); }
  const std::vector<ProgressElement*>& Progress_Board() const { return m_progressBoard; }
  void SetProgress_Board(std::vector<ProgressElement*> p_progress) { m_progressBoard = std::move(p_progress); }
  const std::vector<ProgressElement*>& Progress_Box() const { return m_progressBox; }
  void SetProgress_Box(std::vector<ProgressElement*> p_progress) { m_progressBox = std::move(p_progress); }

  // Fills the asset from a record read back: the record's map becomes the actions, the first player
  // is the local own player when the record's host started, else the opponent, and each id list
  // becomes an element list (ids the table does not know are left out).
  // Refuses (false, nothing changed, a log line) a record made with another id-table version:
  // its ids would name other elements.
  bool Parse(const GameSnapshot& p_gameSnapshot, const TarvoNetworkIDsManager& p_IDsManager,
             const PlayersControllerSO& p_playersControllerSO);
  // The same with the local application's own player and its opponent given directly.
  bool Parse(const GameSnapshot& p_gameSnapshot, const TarvoNetworkIDsManager& p_IDsManager, PlayerSO* p_player,
             PlayerSO* p_opponent);

  // Every field back to none, as when the asset is unloaded.
  // Empty when the starting position could be dealt: three non-empty age decks, and no card, monument
  // or progress token dealt twice (a token both on the board and in the box among them). Else why not.
  std::string MakeUpProblem() const;
  void Clear();

 protected:
  void OnDisable() override { Clear(); }

 private:
  PlayerSO* m_firstPlayer = nullptr;
  ActionsMapPtr m_actions;
  std::vector<ObelonElement*> m_obelons;
  std::vector<CardElement*> m_cards_AgeI;
  std::vector<CardElement*> m_cards_AgeII;
  std::vector<CardElement*> m_cards_AgeIII;
  std::vector<ProgressElement*> m_progressBoard;
  std::vector<ProgressElement*> m_progressBox;
};

}  // namespace Tarvo
