#include "game/model/ObelonElement.h"

#include <algorithm>

#include "game/model/CardElement.h"
#include "game/model/ObelonCardContainer.h"
#include "game/model/Power.h"

namespace Tarvo {

ObelonElement::ObelonElement() : Element(ElementKind::Obelon) {}
ObelonElement::~ObelonElement() = default;

void ObelonElement::OnEnable() {
  Element::OnEnable();
  Init();
}

void ObelonElement::Init() {
  if (m_obelonCardContainerSO == nullptr) {
    return;
  }
  auto copy = Zelmor::Engine::InstantiateAsset(*m_obelonCardContainerSO);
  if (!copy) {
    return;
  }
  copy->SetObelon(this);
  // A monument takes one card: its room is made with the monument, not in the move that builds it.
  copy->Reserve(1);
  m_card = std::move(copy);
}

bool ObelonElement::IsBuild() const { return m_card != nullptr && m_card->Count() >= 1; }

void ObelonElement::Build(CardElement* p_card, bool p_force) {
  if (m_card == nullptr) {
    Init();
  }
  if (m_card == nullptr) {
    return;
  }
  m_card->Add(p_card, p_force);
  // The powers run whether or not the container took the card.
  PlayerSO* owner = m_card->Owner();
  for (Power* power : m_powers) {
    if (power != nullptr) {
      power->Execute(owner);
    }
  }
}

void ObelonElement::Unbuild(bool p_force) {
  if (m_card == nullptr) {
    return;
  }
  const std::vector<CardElement*> cards = m_card->Objects();
  for (auto it = cards.rbegin(); it != cards.rend(); ++it) {
    m_card->Remove(*it, p_force);
  }
}

bool ObelonElement::HasPower(const Power* p_power) const {
  return std::find(m_powers.begin(), m_powers.end(), p_power) != m_powers.end();
}

}  // namespace Tarvo
