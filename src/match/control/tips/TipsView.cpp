#include "match/control/tips/TipsView.h"

#include "common/events/Event.h"
#include "match/control/tutorial/ConsoleStandIn.h"
#include "platform/localization/Localization.h"

namespace Tarvo {

namespace {

// The console's own text, English when no table has it.
std::string ConsoleTerm(const char* p_term, const char* p_english) {
  std::string text;
  return Zelmor::Localization::Localizer::Instance().TryTranslate(p_term, text) ? text : p_english;
}

}  // namespace

void TipsView::Describe(Zelmor::Engine::FieldList<TipsView>& p_fields) {
  p_fields.Field("m_hideButtonEvent", &TipsView::m_hideButtonEvent);
  p_fields.Field("m_dismissButtonEvent", &TipsView::m_dismissButtonEvent);
}

void TipsView::Show(const std::string& p_text) {
  // The same tip shown again at the next turn is already on the panel.
  if (m_shown && p_text == m_text) return;
  m_text = p_text;
  m_shown = true;
  m_waitingAnswer = true;
  ConsoleStandIn::Print(ConsoleTerm("console/prompts/tip", "[tip]") + " " + m_text);
}

void TipsView::Hide() {
  m_shown = false;
  m_waitingAnswer = false;
}

void TipsView::UpdateText(const std::string& p_text) {
  m_text = p_text;
  if (m_shown) ConsoleStandIn::Print(ConsoleTerm("console/prompts/tip", "[tip]") + " " + m_text);
}

void TipsView::Update() {
  if (!m_shown || !m_waitingAnswer) return;
  // Asked once per tip shown, a frame after the show, so the tip's show events have all run.
  m_waitingAnswer = false;
  std::string answer;
  if (!ConsoleStandIn::Prompt(
          ConsoleTerm("console/prompts/tipPrompt", "[tip] Enter: hide, d then Enter: do not show again > "), answer))
    return;
  Zelmor::Event* button = answer == "d" || answer == "D" ? m_dismissButtonEvent : m_hideButtonEvent;
  if (button != nullptr) button->Raise({});
}

}  // namespace Tarvo
