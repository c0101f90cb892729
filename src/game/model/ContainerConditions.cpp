/*
 * Implements the size and duplicate rules of the ordered containers; each one accepts every
 * deletion and judges additions alone.
 */
#include "game/model/ContainerConditions.h"

namespace Tarvo {

namespace {
// A template because Operation is nested in ContainerCondition<T>: the card, progress and obelon
// rules each have their own enum type.
template <class TOperation>
bool IsDelete(TOperation p_operation) {
  return p_operation == TOperation::Delete;
}
}  // namespace

bool MaxCardsCount::Accept(Operation p_operation, const Container<CardElement>& p_container,
                           const CardElement* p_element) const {
  (void)p_element;
  // The count is read before the element goes in, hence the strict comparison: with a maximum of
  // 5, a container of 4 accepts and one of 5 refuses.
  return IsDelete(p_operation) || p_container.Count() < m_countMax;
}

bool NoCardsDuplicate::Accept(Operation p_operation, const Container<CardElement>& p_container,
                              const CardElement* p_element) const {
  return IsDelete(p_operation) || !p_container.Contains(p_element);
}

bool MaxCountProgress::Accept(Operation p_operation, const Container<ProgressElement>& p_container,
                              const ProgressElement* p_element) const {
  (void)p_element;
  return IsDelete(p_operation) || p_container.Count() < m_maxElement;
}

bool NoProgressDuplicate::Accept(Operation p_operation, const Container<ProgressElement>& p_container,
                                 const ProgressElement* p_element) const {
  // Only adding is tested, since an element about to be deleted is expected to be present.
  return IsDelete(p_operation) || !p_container.Contains(p_element);
}

bool MaxObelonsCount::Accept(Operation p_operation, const Container<ObelonElement>& p_container,
                             const ObelonElement* p_element) const {
  (void)p_element;
  return IsDelete(p_operation) || p_container.Count() < m_countMax;
}

bool NoObelonsDuplicate::Accept(Operation p_operation, const Container<ObelonElement>& p_container,
                                const ObelonElement* p_element) const {
  return IsDelete(p_operation) || !p_container.Contains(p_element);
}

}  // namespace Tarvo
