/*
 * Keeps one shared flag for whether the match scene is active, and looks up two surrender notices
 * in the localizer on each call, without caching.
 */
#include "match/control/neighbours/SceneController.h"

#include "platform/localization/Localization.h"

namespace Tarvo {

SceneController& SceneController::Instance() {
  static SceneController s_instance;
  return s_instance;
}

std::string SurrenderTexts::ui::connectionLost() {
  return Zelmor::Localization::Localizer::Instance().Translate("ui/connectionLost");
}

std::string SurrenderTexts::ui::opponentLeave() {
  return Zelmor::Localization::Localizer::Instance().Translate("ui/opponentLeave");
}

}  // namespace Tarvo
