#pragma once

#include <string>

#include "common/ZelmorBehavior.h"
#include "platform/engine/FieldList.h"

namespace Zelmor {
class Event;
}

namespace Tarvo {

// The tips panel, as a console stand-in: a shown tip is printed; with console input, the next frame
// asks for Enter (hide the tip for this match) or "d" then Enter (never show it again), which raise
// the panel's two buttons' events.
class TipsView : public Zelmor::ZelmorBehavior {
 public:
  static constexpr const char* k_tag = "TipsView";

  Zelmor::Event* m_hideButtonEvent = nullptr;
  Zelmor::Event* m_dismissButtonEvent = nullptr;

  static void Describe(Zelmor::Engine::FieldList<TipsView>& p_fields);

  void Show(const std::string& p_text);
  void Hide();
  void UpdateText(const std::string& p_text);

  bool IsShown() const { return m_shown; }
  const std::string& Text() const { return m_text; }

 protected:
  void Update() override;

 private:
  bool m_shown = false;
  bool m_waitingAnswer = false;
  std::string m_text;
};

}  // namespace Tarvo
