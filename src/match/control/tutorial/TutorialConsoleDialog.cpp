/*
 * Turns match events into tutor lines on the console. While the component is enabled, four events
 * lead to handlers that read a counter and pass a trigger kind and its value to Speak, which
 * prints the matching lines. The wait for Enter happens inside the handler, so with a reader set
 * the handler returns only after its last box is answered.
 */
#include "match/control/tutorial/TutorialConsoleDialog.h"
#include "common/events/EventExtensions.h"

#include "common/variables/Variables.h"
#include "match/control/tutorial/ConsoleStandIn.h"
#include "platform/localization/Localization.h"

namespace Tarvo {

void TutorialConsoleDialog::DialogLine::Describe(Zelmor::Engine::FieldList<DialogLine>& p_fields) {
  p_fields.Field("When", &DialogLine::When);
  p_fields.Field("Value", &DialogLine::Value);
  p_fields.Field("DialogBoxes", &DialogLine::DialogBoxes);
}

void TutorialConsoleDialog::Describe(Zelmor::Engine::FieldList<TutorialConsoleDialog>& p_fields) {
  p_fields.Field("m_draftCounter", &TutorialConsoleDialog::m_draftCounter);
  p_fields.Field("m_turnCounter", &TutorialConsoleDialog::m_turnCounter);
  p_fields.Field("m_ageCounter", &TutorialConsoleDialog::m_ageCounter);
  p_fields.Field("m_onDraftObelon", &TutorialConsoleDialog::m_onDraftObelon);
  p_fields.Field("m_onStartTurn", &TutorialConsoleDialog::m_onStartTurn);
  p_fields.Field("m_onStartAge", &TutorialConsoleDialog::m_onStartAge);
  p_fields.Field("m_onChoosePlayer", &TutorialConsoleDialog::m_onChoosePlayer);
  p_fields.Field("m_termPrefix", &TutorialConsoleDialog::m_termPrefix);
  p_fields.Field("m_speaker", &TutorialConsoleDialog::m_speaker);
  p_fields.Field("m_dialogs", &TutorialConsoleDialog::m_dialogs);
}

// Every matching entry speaks, in m_dialogs order, so two entries for the same turn follow one
// another.
void TutorialConsoleDialog::Speak(Trigger p_when, int p_value) {
  const auto& localizer = Zelmor::Localization::Localizer::Instance();
  for (const DialogLine& line : m_dialogs) {
    if (line.When != p_when || line.Value != p_value) continue;
    for (const std::string& box : line.DialogBoxes) {
      const std::string text = m_speaker + ": " + localizer.Translate(m_termPrefix + "/" + box);
      // Recorded before printing and prompting, so Said() holds the box even when no output or
      // reader is set.
      m_said.push_back(text);
      ConsoleStandIn::Print(text);
      std::string ignored;
      std::string prompt;
      if (!localizer.TryTranslate("console/prompts/enter", prompt)) prompt = "  (Enter) ";
      // Both the typed text and the result are dropped: an ended input does not stop the remaining
      // boxes.
      ConsoleStandIn::Prompt(prompt, ignored);
    }
  }
}

void TutorialConsoleDialog::HandleDraft(Zelmor::Event&, const Zelmor::Args&) {
  const int draft = m_draftCounter != nullptr ? m_draftCounter->Value() : 0;
  // m_draftDone starts at -1, so draft 0 can speak. The mark only rises: a jump from 1 to 3 passes
  // over the lines for 2, and a later return to 2 stays silent.
  if (draft <= m_draftDone) return;
  // Marked before speaking, so the same event arriving during a prompt finds this position done.
  m_draftDone = draft;
  Speak(Trigger::Draft, draft);
}

void TutorialConsoleDialog::HandleStartTurn(Zelmor::Event&, const Zelmor::Args&) {
  const int turn = m_turnCounter != nullptr ? m_turnCounter->Value() : 0;
  // m_turnDone starts at 0, so a line for turn 0 is never spoken and an unset counter keeps this
  // handler silent.
  if (turn <= m_turnDone) return;
  m_turnDone = turn;
  Speak(Trigger::Turn, turn);
}

void TutorialConsoleDialog::HandleStartAge(Zelmor::Event&, const Zelmor::Args&) {
  // No mark is kept for ages: the lines are said again each time the event comes.
  Speak(Trigger::Age, m_ageCounter != nullptr ? m_ageCounter->Value() : 0);
}

void TutorialConsoleDialog::HandleChoosePlayer(Zelmor::Event&, const Zelmor::Args&) {
  // The value is the age counter here too, so only the trigger kind separates these lines from
  // those for the start of the same age.
  Speak(Trigger::ChoosePlayer, m_ageCounter != nullptr ? m_ageCounter->Value() : 0);
}

// One list of pairs serves both directions, so whatever OnEnable links, OnDisable unlinks with the
// same handler.
void TutorialConsoleDialog::Subscribe(bool p_subscribe) {
  auto link = [this, p_subscribe](Zelmor::Event* p_event, Handler p_handler) {
    Zelmor::EventExtensions::Link(p_subscribe, p_event, this, p_handler);
  };
  link(m_onDraftObelon, &TutorialConsoleDialog::HandleDraft);
  link(m_onStartTurn, &TutorialConsoleDialog::HandleStartTurn);
  link(m_onStartAge, &TutorialConsoleDialog::HandleStartAge);
  link(m_onChoosePlayer, &TutorialConsoleDialog::HandleChoosePlayer);
}

void TutorialConsoleDialog::OnEnable() { Subscribe(true); }
void TutorialConsoleDialog::OnDisable() { Subscribe(false); }

}  // namespace Tarvo
