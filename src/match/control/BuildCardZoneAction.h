#pragma once

#include "common/events/Event.h"
#include "common/ZelmorBehavior.h"
#include "platform/engine/FieldList.h"

namespace Zelmor {
class UIEvent;
}

namespace Tarvo {

class PlayerSO;
class PlayersControllerSO;

// The build zone of the board: a card view dropped on it becomes a human build move [BuildCard, CardView]
// (wired to the funnel's card-zone event). The zone is switched off while the monument-build panel is
// open. Every UI event it hears is acknowledged, on every path.
class BuildCardZoneAction : public Zelmor::ZelmorBehavior {
 public:
  static constexpr const char* k_tag = "Tarvo-BuildCardZoneAction";

  PlayersControllerSO* m_playersCtrl = nullptr;
  // Optional; when set, drops count only while this player is the current player.
  PlayerSO* m_affectedPlayer = nullptr;
  // The drop zone beside this component: an object implementing IDropZone.
  Zelmor::Engine::Object* m_dropZone = nullptr;
  // Optional; a card was dropped on the zone: [CardView].
  Zelmor::UIEvent* m_cardDroppedEvent = nullptr;
  // Optional.
  Zelmor::UIEvent* m_buildObelonPanelOpen = nullptr;
  Zelmor::UIEvent* m_buildObelonPanelClose = nullptr;
  // Optional; raised with [BuildCard, CardView].
  Zelmor::Event* m_actionOnDropEvent = nullptr;

  static void Describe(Zelmor::Engine::FieldList<BuildCardZoneAction>& p_fields);

  void HandleCardDroppedOnZone(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  void HandleBuildObelonPanelOpen(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  void HandleBuildObelonPanelClose(Zelmor::Event& p_event, const Zelmor::Args& p_args);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  using Handler = void (BuildCardZoneAction::*)(Zelmor::Event&, const Zelmor::Args&);
  void Subscribe(bool p_subscribe);
  void SwitchDropZone(bool p_enabled);
};

}  // namespace Tarvo
