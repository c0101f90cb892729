/*
 * Declares two sorts of rule for containers of cards, progress elements and obelons: a size limit
 * and a ban on duplicates. A rule takes effect when its asset is listed in a container's
 * m_conditions, where AcceptAdd and AcceptRemove ask the rules in turn until one refuses. The
 * rules keep no state about the container they judge, so one asset can serve several. Forced adds
 * and removes skip them.
 */
#pragma once

#include <cstdint>
#include <string>

#include "game/model/CardElement.h"
#include "game/model/Container.h"
#include "game/model/ObelonElement.h"
#include "game/model/ProgressElement.h"

namespace Tarvo {

// Accepts adding while the container holds fewer than m_countMax cards.
class MaxCardsCount : public ContainerCondition<CardElement> {
 public:
  static constexpr const char* k_tag = "CardsCondition";
  // The default of 0 refuses every unforced add until a limit is set.
  int32_t m_countMax = 0;
  static void Describe(Zelmor::Engine::FieldList<MaxCardsCount>& p_fields);
  bool Accept(Operation p_operation, const Container<CardElement>& p_container,
              const CardElement* p_element) const override;
  std::string ToString() const { return Name(); }
};

// Accepts adding a card the container does not hold yet.
class NoCardsDuplicate : public ContainerCondition<CardElement> {
 public:
  static constexpr const char* k_tag = "CardsCondition";
  bool Accept(Operation p_operation, const Container<CardElement>& p_container,
              const CardElement* p_element) const override;
  std::string ToString() const { return Name(); }
};

class MaxCountProgress : public ContainerCondition<ProgressElement> {
 public:
  static constexpr const char* k_tag = "Max5ProgressCondition";
  // The limit is this value, whatever number the tag carries.
  int32_t m_maxElement = 0;
  static void Describe(Zelmor::Engine::FieldList<MaxCountProgress>& p_fields);
  bool Accept(Operation p_operation, const Container<ProgressElement>& p_container,
              const ProgressElement* p_element) const override;
  std::string ToString() const { return Name(); }
};

// Elements are compared by address, so two distinct assets with equal contents can both be held.
class NoProgressDuplicate : public ContainerCondition<ProgressElement> {
 public:
  static constexpr const char* k_tag = "NoProgressDuplicateCondition";
  bool Accept(Operation p_operation, const Container<ProgressElement>& p_container,
              const ProgressElement* p_element) const override;
  std::string ToString() const { return Name(); }
};

// Nothing is evicted by this rule: a container filled past m_countMax by forced adds keeps its
// obelons and refuses further unforced ones.
class MaxObelonsCount : public ContainerCondition<ObelonElement> {
 public:
  static constexpr const char* k_tag = "MaxObelonsCountCondition";
  int32_t m_countMax = 0;
  static void Describe(Zelmor::Engine::FieldList<MaxObelonsCount>& p_fields);
  bool Accept(Operation p_operation, const Container<ObelonElement>& p_container,
              const ObelonElement* p_element) const override;
  std::string ToString() const { return Name(); }
};

class NoObelonsDuplicate : public ContainerCondition<ObelonElement> {
 public:
  static constexpr const char* k_tag = "NoObelonsDuplicateCondition";
  bool Accept(Operation p_operation, const Container<ObelonElement>& p_container,
              const ObelonElement* p_element) const override;
  std::string ToString() const { return Name(); }
};

}  // namespace Tarvo
