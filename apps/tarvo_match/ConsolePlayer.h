#pragma once

#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "ConsoleBoard.h"
#include "common/events/Event.h"
#include "match/control/PlayerController.h"
#include "match/control/views/BoardViews.h"

namespace Tarvo {

class ConsoleInput;
class CurrentGameStatusSO;
class GameAccessors;
class GameStatusSO;
class PlayerSO;
class TutoGameController;

// A person's seat at the console. On an order for its player it shows the board, the candidates with
// what they cost now and the numbered legal moves, then reads one line per frame from its input and
// answers by raising the human input funnel's Human-origin events (with plain views where the board
// would pass its views), never the try operations, so the funnel's origin rules and the guards judge
// the move. A line it cannot read, or a move the rules refuse, gets a message and the same prompt again.
class ConsolePlayer : public PlayerOrderHandler {
 public:
  static constexpr const char* k_tag = "ConsolePlayer";

  PlayerSO* m_seat = nullptr;
  const GameAccessors* m_accessors = nullptr;
  // The funnel's Human-origin events.
  Zelmor::Event* m_onClickObelon = nullptr;
  Zelmor::Event* m_onCardZoneProc = nullptr;
  Zelmor::Event* m_clickOnProgress = nullptr;
  Zelmor::Event* m_selectNextPlayer = nullptr;
  Zelmor::Event* m_cardFromDiscardChoosed = nullptr;
  Zelmor::Event* m_clickToDestroyCard = nullptr;
  // An accepted move, and the end of the match: both close the open order.
  Zelmor::Event* m_moveDone = nullptr;
  Zelmor::Event* m_gameOver = nullptr;
  // Optional: the turn timer ran out.
  Zelmor::Event* m_timerElapsed = nullptr;
  // The try events, to tell a move the funnel passed on to the rules from one it dropped.
  std::vector<Zelmor::Event*> m_tryEvents;
  // While the status is the replaying one the recorded moves answer the orders: the seat stays silent,
  // and takes the order still open when the replay ends.
  CurrentGameStatusSO* m_gameStatus = nullptr;
  GameStatusSO* m_gameAsyncReplaying = nullptr;
  ConsoleInput* m_input = nullptr;
  std::ostream* m_out = nullptr;
  // A turn timer plays a forced move for an order left open ("wait"); without one nothing would.
  bool m_hasTurnTimer = false;
  // The tutorial's controller, whose script says which move it waits for; none outside the tutorial.
  const TutoGameController* m_tutor = nullptr;

  // The input ended while an order was open: the match cannot go on.
  bool InputEnded() const { return m_inputEnded; }
  // The person left the match ("quit", confirmed).
  bool Quit() const { return m_quit; }
  // An order is open and this seat is reading its input for it.
  bool ReadingInput() const { return m_order != ConsoleOrder::None && !m_answered && !m_waitForTimer; }
  ConsoleOrder OpenOrder() const { return m_order; }
  // The open order is left for a number of game seconds ("wait SECONDS").
  bool WaitingSeconds() const { return m_order != ConsoleOrder::None && m_waitLeft >= 0.0; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void OnDraftObelonOrder(PlayerSO* p_player) override { Open(p_player, ConsoleOrder::DraftObelon); }
  void OnPlayCardOrder(PlayerSO* p_player) override { Open(p_player, ConsoleOrder::BuildOrSell); }
  void OnBuildFromDiscardOrder(PlayerSO* p_player) override { Open(p_player, ConsoleOrder::BuildFromDiscard); }
  void OnPickProgressOrder(PlayerSO* p_player) override { Open(p_player, ConsoleOrder::PickProgress); }
  void OnPickProgressOutOrder(PlayerSO* p_player) override { Open(p_player, ConsoleOrder::PickProgressOut); }
  void OnDestroyCardBrownOrder(PlayerSO* p_player) override { Open(p_player, ConsoleOrder::DestroyBrownCard); }
  void OnDestroyCardGreyOrder(PlayerSO* p_player) override { Open(p_player, ConsoleOrder::DestroyGreyCard); }
  void OnSelectNextPlayerOrder(PlayerSO* p_player) override { Open(p_player, ConsoleOrder::ChooseNextPlayer); }

 private:
  // Any order closes the one still open (a forced move answered it); one for this seat opens a new one.
  void Open(PlayerSO* p_player, ConsoleOrder p_order);
  void HandleMoveDone(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  void HandleGameOver(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  void HandleTimerElapsed(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  void HandleTry(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  bool Replaying() const;
  void Prompt(bool p_withBoard);
  // Reads lines until one asks for something; false when no line is there yet.
  bool ReadLine();
  // Sends the move as the order's answer; false when the funnel dropped it.
  bool Send(const ConsoleMove& p_move);
  // The move the tutorial's script waits for now, in words; empty when it waits for none.
  std::string TutorExpects() const;
  // Raises the move's Human-origin event; true when a try reached the rules.
  bool Raise(const ConsoleMove& p_move);
  std::ostream& Out() { return m_out != nullptr ? *m_out : std::cout; }

  ConsoleOrder m_order = ConsoleOrder::None;
  ConsoleChoices m_choices;
  bool m_needPrompt = false;
  // A move was sent; the funnel and the guards have it.
  bool m_answered = false;
  ConsoleMove m_sent;
  int m_framesSinceSent = 0;
  // "wait": the order is left to the turn timer (or to m_waitLeft game seconds).
  bool m_waitForTimer = false;
  double m_waitLeft = -1.0;
  bool m_inputEnded = false;
  bool m_quit = false;
  bool m_confirmingQuit = false;
  bool m_timeUp = false;
  int m_triesSeen = 0;
  // "offturn": a move kept for the other seat's turn, and whether that turn has come.
  std::optional<ConsoleMove> m_offTurnMove;
  bool m_offTurnDue = false;
  // Whom the last order named.
  PlayerSO* m_lastOrderPlayer = nullptr;
  // The last order raised during a replay, and whom it named.
  ConsoleOrder m_replayOrder = ConsoleOrder::None;
  PlayerSO* m_replayOrderPlayer = nullptr;
  PlainCardView m_cardView;
  PlainObelonView m_obelonView;
  PlainProgressView m_progressView;
};

}  // namespace Tarvo
