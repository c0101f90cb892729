/*
 * Forwards a click as one event raise with the view as its only argument; without a wired event
 * the click is dropped.
 */
#include "match/control/ObelonInteraction.h"

namespace Tarvo {

void ObelonInteraction::Describe(Zelmor::Engine::FieldList<ObelonInteraction>& p_fields) {
  p_fields.Field("m_onClickObelonEvent", &ObelonInteraction::m_onClickObelonEvent);
  p_fields.Field("m_obelonView", &ObelonInteraction::m_obelonView);
}

void ObelonInteraction::OnClickAsButton() {
  if (m_onClickObelonEvent != nullptr) m_onClickObelonEvent->Raise({m_obelonView});
}

}  // namespace Tarvo
