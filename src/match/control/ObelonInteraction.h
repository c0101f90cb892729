#pragma once

#include "common/events/Event.h"
#include "common/ZelmorBehavior.h"
#include "platform/engine/FieldList.h"

namespace Tarvo {

// The click on a monument's view: raises [ObelonView] (wired to the funnel's monument-click event).
class ObelonInteraction : public Zelmor::ZelmorBehavior {
 public:
  static constexpr const char* k_tag = "Tarvo-ObelonInteraction";

  // Optional.
  Zelmor::Event* m_onClickObelonEvent = nullptr;
  // The view this belongs to: an object implementing IObelonView.
  Zelmor::Engine::Object* m_obelonView = nullptr;

  static void Describe(Zelmor::Engine::FieldList<ObelonInteraction>& p_fields);

  // The pointer was pressed and released over the monument.
  void OnClickAsButton();
};

}  // namespace Tarvo
