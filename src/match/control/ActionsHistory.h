/*
 * Declares a component that ties six event pointers to one handler each for as long as it is
 * enabled, with both directions going through one private method.
 */
#pragma once

#include "common/events/Event.h"
#include "common/ZelmorBehavior.h"
#include "platform/engine/FieldList.h"

namespace Tarvo {

// Listens to the model's move events and reads their arguments; it keeps nothing.
class ActionsHistory : public Zelmor::ZelmorBehavior {
 public:
  static constexpr const char* k_tag = "Tarvo-ActionsHistory";

  // The component neither creates nor deletes these events. Describe lists each under its member
  // name, so a renamed member needs its string there changed too.
  Zelmor::Event* m_cardBuilt = nullptr;
  Zelmor::Event* m_cardSold = nullptr;
  Zelmor::Event* m_cardDestroyed = nullptr;
  Zelmor::Event* m_obelonBuilt = nullptr;
  Zelmor::Event* m_obelonDrafted = nullptr;
  Zelmor::Event* m_progressPick = nullptr;

  static void Describe(Zelmor::Engine::FieldList<ActionsHistory>& p_fields);

  void HandleCardBuilt(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  void HandleCardSold(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  void HandleCardDestroyed(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  void HandleObelonBuilt(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  void HandleObelonDrafted(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  void HandleProgressPick(Zelmor::Event& p_event, const Zelmor::Args& p_args);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  // True links the pairs, false unlinks them; both calls must see the same event pointers, or an
  // old link stays behind.
  void Subscribe(bool p_subscribe);
};

}  // namespace Tarvo
