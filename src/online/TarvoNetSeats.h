#pragma once

#include "common/ZelmorBehavior.h"
#include "platform/engine/DataAsset.h"
#include "platform/engine/FieldList.h"

namespace Tarvo {

class PlayersControllerSO;

// The seats of an online match, held by the in-match controllers each device instantiates: the remote
// seat gets the plain brain of a person on the other device, which answers no order here; the local seat
// gets m_localBrain when set (the guest's person in client mode), else keeps the brain the mode or the
// device's own choice gave it (the host's).
class TarvoNetSeats : public Zelmor::ZelmorBehavior {
 public:
  static constexpr const char* k_tag = "TarvoNetSeats";

  PlayersControllerSO* m_playersCtrl = nullptr;
  // A brain asset of the distant-person type.
  Zelmor::Engine::DataAsset* m_remoteBrain = nullptr;
  Zelmor::Engine::DataAsset* m_localBrain = nullptr;

  static void Describe(Zelmor::Engine::FieldList<TarvoNetSeats>& p_fields);

 protected:
  void Awake() override;
};

// Marks the match scene loaded, as the shell does when it loads one: the match controller starts its
// game only then.
void SetMatchSceneActive(bool p_active);

}  // namespace Tarvo
