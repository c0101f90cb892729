#pragma once

#include <string>
#include <vector>

#include "common/ZelmorBehavior.h"
#include "common/events/Event.h"
#include "platform/engine/FieldList.h"

namespace Zelmor {
class IntVariable;
}

namespace Tarvo {

// The console stand-in of the tutorial's dialog lines: when the match reaches a draft position, a
// turn, an age or a choice of who starts an age named by a line, the line's boxes are printed one by
// one in the current language, each continued with Enter when there is console input. A draft
// position or a turn speaks once, however often its event comes.
class TutorialConsoleDialog : public Zelmor::ZelmorBehavior {
 public:
  static constexpr const char* k_tag = "TutorialConsoleDialog";

  enum class Trigger : int32_t { Draft = 0, Turn = 1, Age = 2, ChoosePlayer = 3 };

  struct DialogLine {
    Trigger When = Trigger::Turn;
    int Value = 0;
    std::vector<std::string> DialogBoxes;  // term ids under the prefix

    static void Describe(Zelmor::Engine::FieldList<DialogLine>& p_fields);
  };

  Zelmor::IntVariable* m_draftCounter = nullptr;
  Zelmor::IntVariable* m_turnCounter = nullptr;
  Zelmor::IntVariable* m_ageCounter = nullptr;
  Zelmor::Event* m_onDraftObelon = nullptr;
  Zelmor::Event* m_onStartTurn = nullptr;
  Zelmor::Event* m_onStartAge = nullptr;
  Zelmor::Event* m_onChoosePlayer = nullptr;
  std::string m_termPrefix = "tuto";
  std::string m_speaker = "Tutor";
  std::vector<DialogLine> m_dialogs;

  static void Describe(Zelmor::Engine::FieldList<TutorialConsoleDialog>& p_fields);

  // The lines said so far, as printed (for tests and the match print-out).
  const std::vector<std::string>& Said() const { return m_said; }

  void HandleDraft(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  void HandleStartTurn(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  void HandleStartAge(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  void HandleChoosePlayer(Zelmor::Event& p_event, const Zelmor::Args& p_args);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  using Handler = void (TutorialConsoleDialog::*)(Zelmor::Event&, const Zelmor::Args&);
  void Subscribe(bool p_subscribe);
  void Speak(Trigger p_when, int p_value);

  int m_draftDone = -1;
  int m_turnDone = 0;
  std::vector<std::string> m_said;
};

}  // namespace Tarvo
