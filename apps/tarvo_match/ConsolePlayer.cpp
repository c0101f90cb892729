#include "ConsolePlayer.h"

#include <iostream>

#include "ConsoleInput.h"
#include "game/flow/status/CurrentGameStatusSO.h"
#include "game/flow/status/GameStatusSO.h"
#include "game/model/CardElement.h"
#include "game/model/ObelonElement.h"
#include "game/model/PlayerSO.h"
#include "game/model/ProgressElement.h"
#include "match/control/HumanOrder.h"
#include "platform/engine/Time.h"

namespace Tarvo {

namespace {

// Frames after a sent move within which an accepted one is announced (the step queues its move-done for
// the next frame); none by then means the rules refused it.
constexpr int k_verdictFrames = 3;

void Listen(Zelmor::Event* p_event, Zelmor::Engine::Object* p_listener, const Zelmor::OnRaiseDelegate& p_delegate,
            bool p_on) {
  if (p_event == nullptr) return;
  if (p_on)
    p_event->Register(p_listener, p_delegate);
  else
    p_event->Unregister(p_listener, p_delegate);
}

}  // namespace

void ConsolePlayer::OnEnable() {
  PlayerOrderHandler::OnEnable();
  Listen(m_moveDone, this, {this, &ConsolePlayer::HandleMoveDone}, true);
  Listen(m_gameOver, this, {this, &ConsolePlayer::HandleGameOver}, true);
  Listen(m_timerElapsed, this, {this, &ConsolePlayer::HandleTimerElapsed}, true);
  for (Zelmor::Event* event : m_tryEvents) Listen(event, this, {this, &ConsolePlayer::HandleTry}, true);
}

void ConsolePlayer::OnDisable() {
  Listen(m_moveDone, this, {this, &ConsolePlayer::HandleMoveDone}, false);
  Listen(m_gameOver, this, {this, &ConsolePlayer::HandleGameOver}, false);
  Listen(m_timerElapsed, this, {this, &ConsolePlayer::HandleTimerElapsed}, false);
  for (Zelmor::Event* event : m_tryEvents) Listen(event, this, {this, &ConsolePlayer::HandleTry}, false);
  PlayerOrderHandler::OnDisable();
}

void ConsolePlayer::Open(PlayerSO* p_player, ConsoleOrder p_order) {
  m_order = ConsoleOrder::None;
  m_answered = false;
  m_waitForTimer = false;
  m_waitLeft = -1.0;
  m_timeUp = false;
  m_lastOrderPlayer = p_player;
  if (Replaying()) {
    m_replayOrder = p_order;
    m_replayOrderPlayer = p_player;
    return;
  }
  m_replayOrder = ConsoleOrder::None;
  if (p_player != nullptr && p_player != m_seat && m_offTurnMove) m_offTurnDue = true;
  if (p_player == nullptr || p_player != m_seat) return;
  m_order = p_order;
  m_needPrompt = true;
}

bool ConsolePlayer::Replaying() const {
  return m_gameStatus != nullptr && m_gameAsyncReplaying != nullptr && m_gameStatus->Value() == m_gameAsyncReplaying;
}

void ConsolePlayer::HandleMoveDone(Zelmor::Event&, const Zelmor::Args&) {
  m_replayOrder = ConsoleOrder::None;
  if (m_order == ConsoleOrder::None) return;
  if (!m_answered && !m_timeUp) Out() << "\nThe order was answered for " << DisplayName(m_seat) << ".\n";
  m_order = ConsoleOrder::None;
  m_answered = false;
}

void ConsolePlayer::HandleGameOver(Zelmor::Event&, const Zelmor::Args&) { m_order = ConsoleOrder::None; }

void ConsolePlayer::HandleTimerElapsed(Zelmor::Event&, const Zelmor::Args&) {
  if (m_order == ConsoleOrder::None || m_timeUp) return;
  m_timeUp = true;
  Out() << "\nTime is up: the turn timer plays a forced move for " << DisplayName(m_seat) << ".\n";
}

void ConsolePlayer::HandleTry(Zelmor::Event&, const Zelmor::Args&) { ++m_triesSeen; }

void ConsolePlayer::Update() {
  if (m_replayOrder != ConsoleOrder::None && !Replaying()) {
    // The replay is over and its last order is still open.
    const ConsoleOrder order = m_replayOrder;
    m_replayOrder = ConsoleOrder::None;
    Open(m_replayOrderPlayer, order);
  }
  if (m_offTurnDue && m_lastOrderPlayer == m_seat) m_offTurnDue = false;  // the other seat moved already
  if (m_offTurnDue) {
    // The other seat's order is open and at rest: this seat's move is out of turn.
    m_offTurnDue = false;
    const ConsoleMove move = *m_offTurnMove;
    m_offTurnMove.reset();
    const bool reached = Raise(move);
    Out() << "Out of turn: \"" << move.text << "\" " << (reached ? "reached the rules" : "was dropped by the input funnel")
          << ".\n";
  }
  if (m_order == ConsoleOrder::None || m_inputEnded) return;
  if (m_answered) {
    if (++m_framesSinceSent < k_verdictFrames) return;
    Out() << "Refused: the rules do not allow \"" << m_sent.text << "\" now";
    if (m_sent.card != nullptr && m_sent.kind == ConsoleMove::Kind::Build && !m_seat->CanPay(m_sent.card))
      Out() << " (you cannot pay for " << DisplayName(m_sent.card) << ")";
    if (m_sent.obelon != nullptr && m_sent.kind == ConsoleMove::Kind::BuildObelon && !m_seat->CanPay(m_sent.obelon))
      Out() << " (you cannot pay for " << DisplayName(m_sent.obelon) << ")";
    Out() << ". Choose another move.\n";
    m_answered = false;
    Prompt(false);
  }
  if (m_waitLeft >= 0.0) {
    m_waitLeft -= Zelmor::Engine::Time::DeltaTime();
    if (m_waitLeft > 0.0) return;
    m_waitLeft = -1.0;
    Prompt(false);
  }
  if (m_waitForTimer) return;
  if (m_needPrompt) Prompt(true);
  ReadLine();
}

void ConsolePlayer::Prompt(bool p_withBoard) {
  m_needPrompt = false;
  if (p_withBoard) {
    m_choices = ListChoices(m_order, m_seat, m_accessors);
    Out() << "\n=== " << DisplayName(m_seat) << ", your turn: " << OrderText(m_order) << " ===\n"
          << BoardText(m_accessors, m_seat) << ChoicesText(m_choices);
  }
  Out() << DisplayName(m_seat) << "> " << std::flush;
}

bool ConsolePlayer::ReadLine() {
  if (m_input == nullptr) return false;
  for (;;) {
    std::string text;
    int number = 0;
    const ConsoleInput::Status status = m_input->Next(text, number);
    if (status == ConsoleInput::Status::NotYet) return false;
    if (status == ConsoleInput::Status::Ended) {
      m_inputEnded = true;
      Out() << "\nThe input ended before the match was over: the match stops here.\n";
      return false;
    }
    const ConsoleLine line = ParseConsoleLine(text, m_choices);
    // A script's line shows after the prompt, as if typed.
    if (!m_input->Interactive() && line.kind != ConsoleLine::Kind::Blank) Out() << text << "\n";
    switch (line.kind) {
      case ConsoleLine::Kind::Blank:
        if (m_input->Interactive()) Prompt(false);
        continue;
      case ConsoleLine::Kind::Board:
        Prompt(true);
        continue;
      case ConsoleLine::Kind::Help:
        Out() << HelpText(m_choices);
        Prompt(false);
        continue;
      case ConsoleLine::Kind::Error:
        Out() << "Cannot read " << m_input->Where(number) << ": " << line.error << "\n";
        Prompt(false);
        continue;
      case ConsoleLine::Kind::Wait:
        if (line.waitSeconds < 0.0 && !m_hasTurnTimer) {
          Out() << "Cannot wait at " << m_input->Where(number)
                << ": without a turn timer (--turn-time) nothing would answer this order\n";
          Prompt(false);
          continue;
        }
        if (line.waitSeconds >= 0.0) {
          m_waitLeft = line.waitSeconds;
          Out() << "(waiting " << line.waitSeconds << " s)\n";
        } else {
          m_waitForTimer = true;
          Out() << "(waiting: the order stays open)\n";
        }
        return true;
      case ConsoleLine::Kind::Move:
        if (line.offTurn) {
          m_offTurnMove = line.move;
          Out() << "(kept for the other seat's turn)\n";
          Prompt(false);
          continue;
        }
        if (!Send(line.move)) {
          Out() << "Dropped: the input funnel did not pass \"" << line.move.text << "\" on to the rules.\n";
          Prompt(false);
          continue;
        }
        return true;
    }
  }
}

bool ConsolePlayer::Send(const ConsoleMove& p_move) {
  m_sent = p_move;
  m_answered = true;
  m_framesSinceSent = 0;
  const bool reached = Raise(p_move);
  // A move that never reached the rules cannot be accepted.
  if (!reached && !m_tryEvents.empty()) m_answered = false;
  return reached || m_tryEvents.empty();
}

bool ConsolePlayer::Raise(const ConsoleMove& p_move) {
  const int triesBefore = m_triesSeen;
  using CardAction = HumanOrder::CardAction;
  Zelmor::Event* event = nullptr;
  Zelmor::Args args;
  switch (p_move.kind) {
    case ConsoleMove::Kind::Draft:
      m_obelonView.m_obelon = p_move.obelon;
      event = m_onClickObelon;
      args = {&m_obelonView};
      break;
    case ConsoleMove::Kind::Build:
    case ConsoleMove::Kind::Sell:
      m_cardView.m_card = p_move.card;
      event = m_onCardZoneProc;
      args = {p_move.kind == ConsoleMove::Kind::Build ? CardAction::BuildCard : CardAction::Sell, &m_cardView};
      break;
    case ConsoleMove::Kind::BuildObelon:
      m_cardView.m_card = p_move.card;
      m_obelonView.m_obelon = p_move.obelon;
      event = m_onCardZoneProc;
      args = {CardAction::BuildObelon, &m_cardView, &m_obelonView};
      break;
    case ConsoleMove::Kind::Pick:
      m_progressView.m_progress = p_move.progress;
      event = m_clickOnProgress;
      args = {&m_progressView};
      break;
    case ConsoleMove::Kind::BuildFromDiscard:
      event = m_cardFromDiscardChoosed;
      args = {p_move.card};
      break;
    case ConsoleMove::Kind::Destroy:
      event = m_clickToDestroyCard;
      args = {p_move.card};
      break;
    case ConsoleMove::Kind::Choose:
      event = m_selectNextPlayer;
      args = {p_move.player};
      break;
  }
  if (event != nullptr) event->Raise(args);
  return m_triesSeen != triesBefore;
}

}  // namespace Tarvo
