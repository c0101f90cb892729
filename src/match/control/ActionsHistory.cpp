/*
 * Hooks six move events to one handler each while the component is enabled, and unpacks each
 * event's arguments into typed pointers. Subscribe holds the single list of event and handler
 * pairs, and OnEnable and OnDisable run it with opposite flags. The handlers share no state: what
 * they read goes into local variables that end with the call, so no handler depends on another
 * having run first.
 */
#include "match/control/ActionsHistory.h"
#include "common/events/EventExtensions.h"

#include "game/model/CardElement.h"
#include "game/model/CardsContainer.h"
#include "game/model/ObelonElement.h"
#include "game/model/ObelonsContainer.h"
#include "game/model/PlayerSO.h"
#include "game/model/ProgressContainer.h"
#include "game/model/ProgressElement.h"

namespace Tarvo {

using Zelmor::ArgReaders;

void ActionsHistory::Describe(Zelmor::Engine::FieldList<ActionsHistory>& p_fields) {
  p_fields.Field("m_cardBuilt", &ActionsHistory::m_cardBuilt);
  p_fields.Field("m_cardSold", &ActionsHistory::m_cardSold);
  p_fields.Field("m_cardDestroyed", &ActionsHistory::m_cardDestroyed);
  p_fields.Field("m_obelonBuilt", &ActionsHistory::m_obelonBuilt);
  p_fields.Field("m_obelonDrafted", &ActionsHistory::m_obelonDrafted);
  p_fields.Field("m_progressPick", &ActionsHistory::m_progressPick);
}

// The order of the variables in the parse call differs per event: container, card, player here,
// but player before card for a sale. A handler body copied for another event needs its order
// checked against what that event is raised with.
void ActionsHistory::HandleCardBuilt(Zelmor::Event&, const Zelmor::Args& p_args) {
  CardsContainer* container = nullptr;
  CardElement* card = nullptr;
  PlayerSO* player = nullptr;
  ArgReaders::TryParseArgs(container, card, player, &p_args);
}

void ActionsHistory::HandleCardSold(Zelmor::Event&, const Zelmor::Args& p_args) {
  PlayerSO* player = nullptr;
  CardElement* card = nullptr;
  ArgReaders::TryParseArgs(player, card, &p_args);
}

// Two of the variables have the same type, so only their order tells the player from the target;
// swapping them would still compile.
void ActionsHistory::HandleCardDestroyed(Zelmor::Event&, const Zelmor::Args& p_args) {
  PlayerSO* player = nullptr;
  PlayerSO* target = nullptr;
  CardElement* card = nullptr;
  ArgReaders::TryParseArgs(player, target, card, &p_args);
}

void ActionsHistory::HandleObelonBuilt(Zelmor::Event&, const Zelmor::Args& p_args) {
  ObelonElement* obelon = nullptr;
  CardElement* card = nullptr;
  PlayerSO* player = nullptr;
  ArgReaders::TryParseArgs(obelon, card, player, &p_args);
}

void ActionsHistory::HandleObelonDrafted(Zelmor::Event&, const Zelmor::Args& p_args) {
  ObelonsContainer* container = nullptr;
  ObelonElement* obelon = nullptr;
  PlayerSO* player = nullptr;
  ArgReaders::TryParseArgs(container, obelon, player, &p_args);
}

void ActionsHistory::HandleProgressPick(Zelmor::Event&, const Zelmor::Args& p_args) {
  ProgressContainer* container = nullptr;
  ProgressElement* progress = nullptr;
  PlayerSO* player = nullptr;
  ArgReaders::TryParseArgs(container, progress, player, &p_args);
}

void ActionsHistory::Subscribe(bool p_subscribe) {
  using Handler = void (ActionsHistory::*)(Zelmor::Event&, const Zelmor::Args&);
  // The flag is captured once for the whole list, so a pair added below is linked on enable and
  // unlinked on disable without further code.
  auto link = [this, p_subscribe](Zelmor::Event* p_event, Handler p_handler) {
    Zelmor::EventExtensions::Link(p_subscribe, p_event, this, p_handler);
  };
  link(m_cardBuilt, &ActionsHistory::HandleCardBuilt);
  link(m_cardSold, &ActionsHistory::HandleCardSold);
  link(m_cardDestroyed, &ActionsHistory::HandleCardDestroyed);
  link(m_obelonBuilt, &ActionsHistory::HandleObelonBuilt);
  link(m_obelonDrafted, &ActionsHistory::HandleObelonDrafted);
  link(m_progressPick, &ActionsHistory::HandleProgressPick);
}

void ActionsHistory::OnEnable() { Subscribe(true); }
void ActionsHistory::OnDisable() { Subscribe(false); }

}  // namespace Tarvo
