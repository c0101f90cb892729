#pragma once

#include <cstdint>
#include <string>

#include "game/flow/neighbours/NetworkNotificationType.h"

namespace Tarvo {

// The front end's scene controller, as far as the match needs it: whether the active scene is the
// match scene. The shell sets the flag when it loads a match scene; headless drivers set it themselves.
class SceneController {
 public:
  static constexpr const char* k_tag = "SceneController";

  static SceneController& Instance();

  bool IsGameSceneActive() const { return m_gameSceneActive; }
  void SetGameSceneActive(bool p_active) { m_gameSceneActive = p_active; }

 private:
  bool m_gameSceneActive = false;
};

// The translated texts of the surrender notices, in the current language (the same terms as the online
// layer's text accessors, which match control does not link).
struct SurrenderTexts {
  struct ui {
    static std::string connectionLost();
    static std::string opponentLeave();
  };
};

}  // namespace Tarvo
