#pragma once

#include "game/model/CardElement.h"
#include "game/model/TarvoContainer.h"

namespace Tarvo {

class ObelonElement;

// The card tucked under one monument; its add and remove events name the monument.
class ObelonCardContainer : public TarvoContainer<CardElement> {
 public:
  static constexpr const char* k_tag = "ObelonCardContainer";

  ObelonElement* m_obelon = nullptr;

  static void Describe(Zelmor::Engine::FieldList<ObelonCardContainer>& p_fields);

  ObelonElement* Obelon() const { return m_obelon; }
  void SetObelon(ObelonElement* p_obelon) { m_obelon = p_obelon; }

 protected:
  // [monument, card, owner], always three entries.
  void OnNewObject(CardElement* p_card) override;
  void OnObjectRemoved(CardElement* p_card) override;
};

}  // namespace Tarvo
