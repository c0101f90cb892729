/*
 * Plays a seat from lines of text: an order for the seat is shown as a board with choices, and the
 * move read back is raised as a game event. Open only records the order; Update prompts, reads and
 * judges, frame by frame. A sent move counts as accepted when the move-done event closes the
 * order, and as refused when the order is still open a few frames later. The try events, counted
 * as they are heard, tell whether a move reached the rules at all. Orders given during a replay
 * are held back until it ends.
 */
#include "ConsolePlayer.h"

#include <iostream>
#include <sstream>

#include "ConsoleInput.h"
#include "ConsoleText.h"
#include "common/variables/Variables.h"
#include "game/flow/status/CurrentGameStatusSO.h"
#include "game/flow/status/GameStatusSO.h"
#include "game/model/CardElement.h"
#include "game/model/ObelonElement.h"
#include "game/model/PlayerSO.h"
#include "game/model/ProgressElement.h"
#include "match/control/HumanOrder.h"
#include "match/control/tutorial/TutoGameController.h"
#include "platform/engine/Time.h"

namespace Tarvo {

namespace {

// Frames after a sent move within which an accepted one is announced (the step queues its move-done for
// the next frame); none by then means the rules refused it.
constexpr int k_verdictFrames = 3;

// Skips an event that is not set. OnEnable and OnDisable pass the same listener and handler pairs,
// so what one registers the other can take back.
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

// Clears the wait, the sent move and the elapsed timer of the last order so they do not carry
// over. During a replay the order is only remembered, and Update opens it again afterwards. An
// order for another player makes a kept off-turn move due.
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

// Closes the open order and forgets one held from a replay, which has now been answered. The
// message is for an answer this seat did not send; it is left out after the timer ran out, as that
// was announced already.
void ConsolePlayer::HandleMoveDone(Zelmor::Event&, const Zelmor::Args&) {
  m_replayOrder = ConsoleOrder::None;
  if (m_order == ConsoleOrder::None) return;
  if (!m_answered && !m_timeUp) Out() << "\n" << Tr("seat/answered", {{"name", DisplayName(m_seat)}}) << "\n";
  m_order = ConsoleOrder::None;
  m_answered = false;
}

void ConsolePlayer::HandleGameOver(Zelmor::Event&, const Zelmor::Args&) { m_order = ConsoleOrder::None; }

// Leaves the order open for HandleMoveDone to close. The flag prevents a second announcement and
// silences the message there.
void ConsolePlayer::HandleTimerElapsed(Zelmor::Event&, const Zelmor::Args&) {
  if (m_order == ConsoleOrder::None || m_timeUp) return;
  m_timeUp = true;
  Out() << "\n" << Tr("seat/timeUp", {{"name", DisplayName(m_seat)}}) << "\n";
}

void ConsolePlayer::HandleTry(Zelmor::Event&, const Zelmor::Args&) { ++m_triesSeen; }

void ConsolePlayer::Update() {
  if (m_replayOrder != ConsoleOrder::None && !Replaying()) {
    // The replay is over and its last order is still open.
    const ConsoleOrder order = m_replayOrder;
    m_replayOrder = ConsoleOrder::None;
    Open(m_replayOrderPlayer, order);
  }
  // The order came back to this seat before the frame did. The move itself stays kept and falls
  // due again at the next order for another player.
  if (m_offTurnDue && m_lastOrderPlayer == m_seat) m_offTurnDue = false;  // the other seat moved already
  if (m_offTurnDue) {
    // The other seat's order is open and at rest: this seat's move is out of turn.
    m_offTurnDue = false;
    const ConsoleMove move = *m_offTurnMove;
    // Emptied before the raise, so an Open that arrives during it finds no kept move to schedule
    // again.
    m_offTurnMove.reset();
    const bool reached = Raise(move);
    Out() << Tr(reached ? "seat/offTurnReached" : "seat/offTurnDropped", {{"move", move.text}}) << "\n";
  }
  if (m_order == ConsoleOrder::None || m_inputEnded) return;
  if (m_answered) {
    // Send starts the count at 0, so with a limit of 3 two updates pass in silence and the third
    // takes the move as refused. If the move was accepted, HandleMoveDone has closed the order and
    // this is not reached.
    if (++m_framesSinceSent < k_verdictFrames) return;
    // The tutorial refuses what its script does not ask for: say what it asks for.
    if (const std::string expected = TutorExpects(); !expected.empty()) {
      Out() << Tr("seat/tutorAsks", {{"move", expected}}) << "\n";
    } else {
      std::string why;
      // A reason is added only when the seat cannot pay for what it tried to build; otherwise it
      // stays empty.
      if (m_sent.card != nullptr && m_sent.kind == ConsoleMove::Kind::Build && !m_seat->CanPay(m_sent.card))
        why = " " + Tr("seat/cannotPay", {{"name", DisplayName(m_sent.card)}});
      if (m_sent.obelon != nullptr && m_sent.kind == ConsoleMove::Kind::BuildObelon && !m_seat->CanPay(m_sent.obelon))
        why = " " + Tr("seat/cannotPay", {{"name", DisplayName(m_sent.obelon)}});
      Out() << Tr("seat/refused", {{"move", m_sent.text}, {"why", why}}) << "\n";
    }
    m_answered = false;
    Prompt(false);
  }
  // Below 0 means no wait is running. A wait of 0.5 with frames of 0.2 leaves 0.3, then 0.1, then
  // falls below 0, and that third frame prompts and reads on.
  if (m_waitLeft >= 0.0) {
    m_waitLeft -= Zelmor::Engine::Time::DeltaTime();
    if (m_waitLeft > 0.0) return;
    m_waitLeft = -1.0;
    Prompt(false);
  }
  // Nothing more is read until Open clears this flag for the next order.
  if (m_waitForTimer) return;
  if (m_needPrompt) Prompt(true);
  ReadLine();
}

// Lists the choices anew only together with the board, so typed numbers keep the meaning they had
// on the last board shown.
void ConsolePlayer::Prompt(bool p_withBoard) {
  m_needPrompt = false;
  if (p_withBoard) {
    m_choices = ListChoices(m_order, m_seat, m_accessors);
    const std::size_t width = TerminalWidth();
    Out() << "\n"
          << Wrapped(Tr("seat/turn", {{"name", DisplayName(m_seat)}, {"order", OrderText(m_order)}}), width, 4)
          << BoardText(m_accessors, m_seat, width) << ChoicesText(m_choices, width);
  }
  Out() << (m_confirmingQuit ? Tr("seat/quitPrompt") : Tr("seat/prompt", {{"name", DisplayName(m_seat)}}))
        << std::flush;
}

// Handles lines until one takes time or none is ready. A move or a wait ends the loop with true,
// which keeps a script's later lines unread until the verdict or the end of the wait. A missing,
// ended or not yet ready input gives false, and so does a confirmed quit.
bool ConsolePlayer::ReadLine() {
  if (m_input == nullptr) return false;
  for (;;) {
    std::string text;
    int number = 0;
    const ConsoleInput::Status status = m_input->Next(text, number);
    if (status == ConsoleInput::Status::NotYet) return false;
    if (status == ConsoleInput::Status::Ended) {
      m_inputEnded = true;
      Out() << "\n";
      return false;
    }
    const ConsoleLine line = ParseConsoleLine(text, m_choices);
    // A script's line shows after the prompt, as if typed.
    if (!m_input->Interactive() && line.kind != ConsoleLine::Kind::Blank) Out() << Echo(text, k_maxConsoleLine) << "\n";
    // While the question is open, a line is its answer whatever it parsed to: a move typed here is
    // not played and only keeps the seat in the game.
    if (m_confirmingQuit) {
      m_confirmingQuit = false;
      // Cuts trailing blanks: in "yes " the last other character is at index 2, so 3 characters
      // are kept. On a blank line npos + 1 wraps to 0 and the answer is empty.
      const std::string answer = text.substr(0, text.find_last_not_of(" \t\r") + 1);
      if (answer == Tr("cmd/yes") || answer == "yes" || answer == "y" || answer == Tr("cmd/yes").substr(0, 1)) {
        m_quit = true;
        Out() << Tr("seat/left") << "\n";
        return false;
      }
      Out() << Tr("seat/stays") << "\n";
      Prompt(false);
      continue;
    }
    switch (line.kind) {
      case ConsoleLine::Kind::Blank:
        if (m_input->Interactive()) Prompt(false);
        continue;
      case ConsoleLine::Kind::Board:
        Prompt(true);
        continue;
      case ConsoleLine::Kind::Help:
      case ConsoleLine::Kind::HelpAll:
        Out() << HelpText(m_choices, line.kind == ConsoleLine::Kind::HelpAll);
        Prompt(false);
        continue;
      case ConsoleLine::Kind::Info:
        Out() << InfoText(line.info, m_seat, TerminalWidth());
        Prompt(false);
        continue;
      case ConsoleLine::Kind::Quit:
        m_confirmingQuit = true;
        Prompt(false);
        continue;
      case ConsoleLine::Kind::Error:
        Out() << Tr("seat/cannotRead", {{"where", m_input->Where(number)}, {"error", line.error}}) << "\n";
        Prompt(false);
        continue;
      case ConsoleLine::Kind::Wait:
        // A negative time asks to wait for the turn timer; without a timer nothing would end that
        // wait, so it is turned down.
        if (line.waitSeconds < 0.0 && !m_hasTurnTimer) {
          Out() << Tr("seat/cannotWait", {{"where", m_input->Where(number)}}) << "\n";
          Prompt(false);
          continue;
        }
        if (line.waitSeconds >= 0.0) {
          m_waitLeft = line.waitSeconds;
          std::ostringstream seconds;
          seconds << line.waitSeconds;
          Out() << Tr("seat/waitingSeconds", {{"seconds", seconds.str()}}) << "\n";
        } else {
          m_waitForTimer = true;
          Out() << Tr("seat/waiting") << "\n";
        }
        return true;
      case ConsoleLine::Kind::Move:
        // The move is stored, replacing one kept earlier, and the present order still needs its
        // own.
        if (line.offTurn) {
          m_offTurnMove = line.move;
          Out() << Tr("seat/kept") << "\n";
          Prompt(false);
          continue;
        }
        if (!Send(line.move)) {
          Out() << Tr("seat/dropped", {{"move", line.move.text}}) << "\n";
          Prompt(false);
          continue;
        }
        return true;
    }
  }
}

// Puts the action the tutorial wants into the numbers of the listed choices. The result is empty
// without a tutor, when no action is found for the turn or when the wanted object is not among the
// choices; Update then gives the plain refusal.
std::string ConsolePlayer::TutorExpects() const {
  if (m_tutor == nullptr) return {};
  // Uses the list's own number where there is one, else the position from 1: index 2 gives 9 with
  // the numbers 4, 7, 9 and 3 with an empty list.
  const auto numbered = [](const char* p_key, const std::string& p_name, const std::vector<int>& p_numbers,
                           std::size_t p_index) {
    return Tr(p_key,
              {{"name", p_name},
               {"n", std::to_string(p_index < p_numbers.size() ? p_numbers[p_index] : static_cast<int>(p_index) + 1)}});
  };
  switch (m_order) {
    case ConsoleOrder::DraftObelon: {
      // A missing counter becomes -1, which the range test rejects before it can be used as an
      // index.
      const int draft = m_tutor->m_draftCounter != nullptr ? m_tutor->m_draftCounter->Value() : -1;
      if (draft < 0 || draft >= static_cast<int>(m_tutor->m_draftOrder.size())) return {};
      const ObelonElement* wanted = m_tutor->m_draftOrder[static_cast<std::size_t>(draft)];
      for (std::size_t i = 0; i < m_choices.obelons.size(); ++i)
        if (m_choices.obelons[i] == wanted) return numbered("tutor/draft", DisplayName(wanted), {}, i);
      return {};
    }
    case ConsoleOrder::BuildOrSell: {
      const int turn = m_tutor->m_turnCounter != nullptr ? m_tutor->m_turnCounter->Value() : -1;
      const TutoGameController::PlayCardOrder* wanted = m_tutor->FindCardOrderAction(turn);
      if (wanted == nullptr) return {};
      // The size of the list stands for a card that was not found.
      std::size_t card = m_choices.cards.size();
      for (std::size_t i = 0; i < m_choices.cards.size(); ++i)
        if (m_choices.cards[i] == wanted->CardToPlay) card = i;
      if (card == m_choices.cards.size()) return {};
      const std::string name = DisplayName(wanted->CardToPlay);
      switch (wanted->Action) {
        case HumanOrder::CardAction::BuildCard:
          return numbered("tutor/build", name, m_choices.cardNumbers, card);
        case HumanOrder::CardAction::Sell:
          return numbered("tutor/sell", name, m_choices.cardNumbers, card);
        case HumanOrder::CardAction::BuildObelon:
          for (std::size_t m = 0; m < m_choices.obelons.size(); ++m)
            if (m_choices.obelons[m] == wanted->ObelonToBuild)
              return Tr("tutor/monument",
                        {{"monument", DisplayName(wanted->ObelonToBuild)},
                         {"name", name},
                         {"m", std::to_string(m + 1)},
                         {"n", std::to_string(card < m_choices.cardNumbers.size() ? m_choices.cardNumbers[card] : 0)}});
          return {};
        case HumanOrder::CardAction::None:
          break;
      }
      return {};
    }
    case ConsoleOrder::PickProgress: {
      const int turn = m_tutor->m_turnCounter != nullptr ? m_tutor->m_turnCounter->Value() : -1;
      const ProgressElement* wanted = m_tutor->FindProgressToPick(turn);
      for (std::size_t i = 0; i < m_choices.progress.size(); ++i)
        if (wanted != nullptr && m_choices.progress[i] == wanted)
          return numbered("tutor/pick", DisplayName(wanted), {}, i);
      return {};
    }
    case ConsoleOrder::ChooseNextPlayer: {
      const int age = m_tutor->m_ageCounter != nullptr ? m_tutor->m_ageCounter->Value() : 0;
      const PlayerSO* wanted = m_tutor->m_playerWhoMustStartAgeII;
      // Only age 2 has a wanted starter; a missing counter reads as 0 and gives no hint.
      if (age != 2 || wanted == nullptr) return {};
      return Tr(wanted == m_seat ? "tutor/chooseMe" : "tutor/chooseOpponent", {{"name", DisplayName(wanted)}});
    }
    default:
      return {};
  }
}

// Sets the waiting state before the raise, because handlers may run inside it and HandleMoveDone
// reads that state. Without try events there is no telling whether the move arrived, so it counts
// as sent and the frame count decides.
bool ConsolePlayer::Send(const ConsoleMove& p_move) {
  m_sent = p_move;
  m_answered = true;
  m_framesSinceSent = 0;
  const bool reached = Raise(p_move);
  // A move that never reached the rules cannot be accepted.
  if (!reached && !m_tryEvents.empty()) m_answered = false;
  return reached || m_tryEvents.empty();
}

// Raises the event for the move's kind and reports whether a try event was heard before the call
// returned. If that event is not set, nothing is raised and the result is false.
bool ConsolePlayer::Raise(const ConsoleMove& p_move) {
  const int triesBefore = m_triesSeen;
  using CardAction = HumanOrder::CardAction;
  Zelmor::Event* event = nullptr;
  Zelmor::Args args;
  switch (p_move.kind) {
    case ConsoleMove::Kind::Draft:
      // The view is a member, so the pointer in the arguments stays valid after this call, until a
      // later move puts another object in it.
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
