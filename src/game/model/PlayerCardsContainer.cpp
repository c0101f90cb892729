/*
 * Applies a built card's effects to the owner when it enters the container and reverses them when
 * it leaves. The chain link is handled first both times, then the powers run in list order, on
 * removal too. Without an owner only the base hook runs.
 */
#include "game/model/CardsContainer.h"
#include "game/model/ChainLinkElement.h"
#include "game/model/PlayerSO.h"
#include "game/model/Power.h"

namespace Tarvo {

void PlayerCardsContainer::OnNewObject(CardElement* p_card) {
  CardsContainer::OnNewObject(p_card);
  PlayerSO* owner = Owner();
  if (owner == nullptr) {
    return;
  }
  if (p_card->m_chainLink != nullptr) {
    owner->AddChainLink(p_card->m_chainLink);
  }
  for (Power* power : p_card->m_powers) {
    if (power != nullptr) {
      power->Execute(owner);
    }
  }
}

void PlayerCardsContainer::OnObjectRemoved(CardElement* p_card) {
  CardsContainer::OnObjectRemoved(p_card);
  PlayerSO* owner = Owner();
  if (owner == nullptr) {
    return;
  }
  if (p_card->m_chainLink != nullptr) {
    owner->RemoveChainLink(p_card->m_chainLink);
  }
  for (Power* power : p_card->m_powers) {
    if (power != nullptr) {
      power->ExecuteInverse(owner);
    }
  }
}

}  // namespace Tarvo
