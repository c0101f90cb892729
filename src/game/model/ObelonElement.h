#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/model/Element.h"
#include "platform/engine/DataAsset.h"

namespace Tarvo {

class CardElement;
class ObelonCardContainer;
class Power;
class ResourceElement;

// A monument definition. It counts as built when its own tucked-card container holds a card.
class ObelonElement : public Element {
 public:
  static constexpr const char* k_tag = "ObelonElement";
  static constexpr bool IsKind(ElementKind p_kind) { return p_kind == ElementKind::Obelon; }

  std::string m_obelonViewTemplate;
  // Template of the monument's tucked-card container.
  ObelonCardContainer* m_obelonCardContainerSO = nullptr;
  int32_t m_id = 0;
  std::string m_nameId;
  std::vector<Power*> m_powers;
  std::vector<ResourceElement*> m_ressourcesCost;
  int32_t m_goldCost = 0;
  std::string m_illustration;

  static void Describe(Zelmor::Engine::FieldList<ObelonElement>& p_fields);

  ObelonElement();
  ~ObelonElement() override;

  const std::string& ObelonViewTemplate() const { return m_obelonViewTemplate; }
  // The monument's own run-time tucked-card container (a copy of the template made by Init).
  ObelonCardContainer* Cards() const { return m_card.get(); }
  const std::string& NameID() const { return m_nameId; }
  const std::vector<Power*>& Powers() const { return m_powers; }
  const std::vector<ResourceElement*>& ResourcesCost() const { return m_ressourcesCost; }
  int32_t GoldCost() const { return m_goldCost; }
  const std::string& Illustration() const { return m_illustration; }

  // Replaces the tucked-card container by a fresh copy of the template; nothing without a template.
  void Init();
  bool IsBuild() const;
  // Tucks the card (an Add with the given force), then runs every power for the container's owner.
  void Build(CardElement* p_card, bool p_force);
  // Removes the tucked cards from the last to the first; powers are not undone.
  void Unbuild(bool p_force);
  bool HasPower(const Power* p_power) const;

 protected:
  void OnEnable() override;

 private:
  Zelmor::Engine::AssetCopy<ObelonCardContainer> m_card;
};

}  // namespace Tarvo
