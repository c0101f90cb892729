/*
 * Links up to nine match result channels to one handler and turns each raise into a typed call to
 * a virtual hook. Subscribe puts HandleResult on every channel that is set when the component is
 * enabled, and takes it off again when it is disabled. HandleResult finds the channel by address,
 * reads the arguments in that channel's layout and calls the matching hook. The hooks do nothing
 * in this class, so a subclass overrides just those it needs.
 */
#include "match/control/GameEventsHandler.h"

#include "game/model/CardElement.h"
#include "game/model/ObelonElement.h"
#include "game/model/ObelonsContainer.h"
#include "game/model/PlayerSO.h"
#include "game/model/ProgressContainer.h"
#include "game/model/ProgressElement.h"
#include "game/model/Purchase.h"

namespace Tarvo {

using Zelmor::ArgReaders;

void GameEventsHandler::Describe(Zelmor::Engine::FieldList<GameEventsHandler>& p_fields) {
  p_fields.Field("m_gameOver", &GameEventsHandler::m_gameOver);
  p_fields.Field("m_cardBuilt", &GameEventsHandler::m_cardBuilt);
  p_fields.Field("m_cardSold", &GameEventsHandler::m_cardSold);
  p_fields.Field("m_cardDestroyed", &GameEventsHandler::m_cardDestroyed);
  p_fields.Field("m_obelonBuilt", &GameEventsHandler::m_obelonBuilt);
  p_fields.Field("m_obelonDrafted", &GameEventsHandler::m_obelonDrafted);
  p_fields.Field("m_progressPick", &GameEventsHandler::m_progressPick);
  p_fields.Field("m_nextPlayerChosen", &GameEventsHandler::m_nextPlayerChosen);
  p_fields.Field("m_cardBuiltFromDiscard", &GameEventsHandler::m_cardBuiltFromDiscard);
}

void GameEventsHandler::Subscribe(bool p_subscribe) {
  // Game over is subscribed last.
  for (Zelmor::Event* channel : {m_cardBuilt, m_cardSold, m_cardDestroyed, m_obelonBuilt, m_obelonDrafted,
                                 m_progressPick, m_nextPlayerChosen, m_cardBuiltFromDiscard, m_gameOver}) {
    if (channel == nullptr) continue;
    // Built anew on each pass from the same object and method, so Unregister is given a delegate
    // equal to the one Register received.
    Zelmor::OnRaiseDelegate handler(this, &GameEventsHandler::HandleResult);
    if (p_subscribe)
      channel->Register(this, handler);
    else
      channel->Unregister(this, handler);
  }
}

void GameEventsHandler::HandleResult(Zelmor::Event& p_event, const Zelmor::Args& p_args) {
  // The raised event is compared by address with the channel fields. The address of a reference is
  // never null, so an unset channel matches nothing; if two fields hold the same event, the
  // earlier branch takes it.
  const Zelmor::Event* channel = &p_event;
  PlayerSO* player = nullptr;
  PlayerSO* other = nullptr;
  CardElement* card = nullptr;
  ObelonElement* obelon = nullptr;
  ProgressElement* progress = nullptr;
  if (channel == m_cardBuilt) {
    if (ArgReaders::TryParseArgs(player, card, &p_args)) OnCardBuilt(player, card);
  } else if (channel == m_cardSold) {
    if (ArgReaders::TryParseArgs(player, card, &p_args)) OnCardSold(player, card);
  } else if (channel == m_cardDestroyed) {
    if (ArgReaders::TryParseArgs(player, other, card, &p_args)) OnCardDestroyed(player, other, card);
  } else if (channel == m_obelonBuilt) {
    Purchase purchase;
    if (ArgReaders::TryParseArgs(player, obelon, card, purchase, &p_args))
      OnObelonBuilt(player, obelon, card, purchase);
  } else if (channel == m_obelonDrafted) {
    // The container leads the arguments and is read only to reach the two behind it. The player
    // comes last in the event but first in the hook.
    PlayerObelonsContainer* container = nullptr;
    if (ArgReaders::TryParseArgs(container, obelon, player, &p_args)) OnObelonDrafted(player, obelon);
  } else if (channel == m_progressPick) {
    PlayerProgressContainer* container = nullptr;
    if (ArgReaders::TryParseArgs(container, progress, player, &p_args)) OnProgressPick(player, progress);
  } else if (channel == m_nextPlayerChosen) {
    if (ArgReaders::TryParseArgs(player, other, &p_args)) NextPlayerSet(player, other);
  } else if (channel == m_cardBuiltFromDiscard) {
    if (ArgReaders::TryParseArgs(player, card, &p_args)) OnCardBuiltFromDiscard(player, card);
  } else if (channel == m_gameOver) {
    // No arguments are read, so this hook runs whatever the event carries.
    OnGameOver();
  }
}

void GameEventsHandler::HandleAgeEnd(Zelmor::Event&, const Zelmor::Args& p_args) {
  int age = 0;
  // The 0 is just a start value: when no age can be read, OnAgeEnd is not called at all.
  if (ArgReaders::TryParseArgs(age, &p_args)) OnAgeEnd(age);
}

void GameEventsHandler::OnEnable() { Subscribe(true); }
void GameEventsHandler::OnDisable() { Subscribe(false); }

}  // namespace Tarvo
