/*
 * Turns a card view dropped on a board zone into an event carrying the BuildCard action and that
 * view, and switches the zone's acceptance of drops off and on as a panel opens and closes.
 * Subscribe ties the three UI events to their handlers in OnEnable and unties them in OnDisable.
 * The handlers keep no state between calls and work only through the fields listed in Describe.
 */
#include "match/control/BuildCardZoneAction.h"
#include "common/events/EventExtensions.h"

#include <string>

#include "game/model/PlayerSO.h"
#include "game/model/PlayersControllerSO.h"
#include "match/control/HumanOrder.h"
#include "match/control/views/BoardViews.h"
#include "platform/engine/Log.h"
#include "ui/events/AckOnExit.h"
#include "ui/events/UIEvent.h"

namespace Tarvo {

void BuildCardZoneAction::Describe(Zelmor::Engine::FieldList<BuildCardZoneAction>& p_fields) {
  p_fields.Field("m_playersCtrl", &BuildCardZoneAction::m_playersCtrl);
  p_fields.Field("m_affectedPlayer", &BuildCardZoneAction::m_affectedPlayer);
  p_fields.Field("m_dropZone", &BuildCardZoneAction::m_dropZone);
  p_fields.Field("m_cardDroppedEvent", &BuildCardZoneAction::m_cardDroppedEvent);
  p_fields.Field("m_buildObelonPanelOpen", &BuildCardZoneAction::m_buildObelonPanelOpen);
  p_fields.Field("m_buildObelonPanelClose", &BuildCardZoneAction::m_buildObelonPanelClose);
  p_fields.Field("m_actionOnDropEvent", &BuildCardZoneAction::m_actionOnDropEvent);
}

void BuildCardZoneAction::HandleCardDroppedOnZone(Zelmor::Event& p_event, const Zelmor::Args& p_args) {
  // Declared before the first return so that its scope covers the refused drops too.
  Zelmor::AckOnExit ack(p_event, this);
  // With m_affectedPlayer set, a null m_playersCtrl refuses the drop, as the turn can't be
  // checked. With it unset, the turn isn't looked at.
  if (m_affectedPlayer != nullptr && (m_playersCtrl == nullptr || m_playersCtrl->CurrentPlayer() != m_affectedPlayer))
    return;
  if (p_args.empty() || ViewOf<ICardView>(p_args[0]) == nullptr || m_actionOnDropEvent == nullptr) return;
  m_actionOnDropEvent->Raise({HumanOrder::CardAction::BuildCard, p_args[0]});
}

void BuildCardZoneAction::HandleBuildObelonPanelOpen(Zelmor::Event& p_event, const Zelmor::Args&) {
  Zelmor::AckOnExit ack(p_event, this);
  SwitchDropZone(false);
}

void BuildCardZoneAction::HandleBuildObelonPanelClose(Zelmor::Event& p_event, const Zelmor::Args&) {
  Zelmor::AckOnExit ack(p_event, this);
  SwitchDropZone(true);
}

void BuildCardZoneAction::SwitchDropZone(bool p_enabled) {
  if (m_dropZone == nullptr) return;
  // The interface is looked up on each switch, so a wrongly wired object costs a warning and
  // leaves the zone unchanged.
  if (IDropZone* zone = ViewOf<IDropZone>(m_dropZone))
    zone->SetDropEnabled(p_enabled);
  else
    Zelmor::Engine::Log::Warning(std::string("<") + k_tag + "> \"" + m_dropZone->Name() + "\" is no drop zone");
}

void BuildCardZoneAction::Subscribe(bool p_subscribe) {
  // One list of pairs serves both linking and unlinking, so the two can't drift apart.
  auto link = [this, p_subscribe](Zelmor::Event* p_event, Handler p_handler) {
    Zelmor::EventExtensions::Link(p_subscribe, p_event, this, p_handler);
  };
  link(m_cardDroppedEvent, &BuildCardZoneAction::HandleCardDroppedOnZone);
  link(m_buildObelonPanelOpen, &BuildCardZoneAction::HandleBuildObelonPanelOpen);
  link(m_buildObelonPanelClose, &BuildCardZoneAction::HandleBuildObelonPanelClose);
}

void BuildCardZoneAction::OnEnable() { Subscribe(true); }
void BuildCardZoneAction::OnDisable() { Subscribe(false); }

}  // namespace Tarvo
