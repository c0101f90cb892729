#pragma once

#include <cstdint>
#include <vector>

#include "match/control/PlayerController.h"

namespace Zelmor {
class UIEvent;
}

namespace Tarvo {

class CurrentGameStatusSO;
class GameHistorySO;
class GameStatusSO;
class PlayersControllerSO;
class TarvoNetworkIDsManager;

// Replays the recorded moves of the match history, one per turn order, as automatic moves, until the
// history is exhausted. While it replays the status is the synchronising one, under which the player
// controllers leave the orders to it.
//
// A recorded move that the guards refuse (a damaged code, an id the table does not know) ends the
// replay: the moves recorded from that order on are dropped from the history, the status goes back
// to playing and the seats answer the order that is still open. The refusal is seen when none of
// m_moveResults is raised while the move is sent; with no result events set it is not looked for.
class ReplayHistoryController : public PlayerOrderHandler {
 public:
  static constexpr const char* k_tag = "ReplayHistoryController";

  TarvoNetworkIDsManager* m_idManager = nullptr;
  PlayersControllerSO* m_playersController = nullptr;
  GameHistorySO* m_gameHistory = nullptr;
  CurrentGameStatusSO* m_gameStatus = nullptr;
  GameStatusSO* m_playingStatus = nullptr;
  GameStatusSO* m_synchronizingStatus = nullptr;
  Zelmor::Event* m_actionsReplayed = nullptr;
  Zelmor::UIEvent* m_gameSynchronized = nullptr;
  Zelmor::Event* m_autoPlayEvent_draftObelon = nullptr;
  Zelmor::Event* m_autoPlayEvent_playCard = nullptr;
  Zelmor::Event* m_autoPlayEvent_chooseNextPlayer = nullptr;
  Zelmor::Event* m_autoPlayEvent_buildFromDiscard = nullptr;
  Zelmor::Event* m_autoPlayEvent_destroyCard = nullptr;
  Zelmor::Event* m_autoPlayEvent_pickProgress = nullptr;
  // The result events of an accepted move (built, sold, destroyed, drafted, picked, chosen...).
  std::vector<Zelmor::Event*> m_moveResults;
  bool m_initialized = false;
  bool m_awaitingAction = false;

  static void Describe(Zelmor::Engine::FieldList<ReplayHistoryController>& p_fields);

  void ParseNextAction();
  void SendEncodedEventAction(std::int32_t p_encodedAction);
  void HandleSequenceReadyGameSync(Zelmor::Event& p_event, const Zelmor::Args& p_args);

  // The history has been played to its end, or a refused move ended it.
  bool IsOver() const { return m_over; }
  // Moves played so far by this replay.
  int MovesReplayed() const { return m_movesReplayed; }
  // An order has arrived that no replayed move has answered yet.
  bool HasOpenOrder() const { return m_orderOpen; }
  // The order whose recorded move was refused; -1 when none was.
  std::int32_t RefusedOrder() const { return m_refusedOrder; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void OnDraftObelonOrder(PlayerSO* p_player) override;
  void OnPlayCardOrder(PlayerSO* p_player) override;
  void OnBuildFromDiscardOrder(PlayerSO* p_player) override;
  void OnPickProgressOrder(PlayerSO* p_player) override;
  void OnPickProgressOutOrder(PlayerSO* p_player) override;
  void OnDestroyCardBrownOrder(PlayerSO* p_player) override;
  void OnDestroyCardGreyOrder(PlayerSO* p_player) override;
  void OnSelectNextPlayerOrder(PlayerSO* p_player) override;

 private:
  void OrderArrived();
  void HandleMoveResult(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  void SubscribeMoveResults(bool p_subscribe);
  void EndReplay();
  void RefuseMove(std::int32_t p_order, std::int32_t p_code);
  // Synchronising becomes playing, but only while an order is open and every listener has seen it
  // (at a frame): the seats then answer that order, never one the replay has already answered.
  void TryEndSynchronizing();
  bool IsSynchronizing() const;

  bool m_over = false;
  bool m_orderOpen = false;
  bool m_playingRequested = false;
  bool m_sending = false;
  int m_resultsDuringSend = 0;
  int m_movesReplayed = 0;
  std::int32_t m_refusedOrder = -1;
};

}  // namespace Tarvo
