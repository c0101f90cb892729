#pragma once

#include "common/events/Event.h"
#include "platform/engine/DataAsset.h"
#include "platform/engine/FieldList.h"

namespace Tarvo {

class PlayerSO;

// Whether a pending forced action can be carried out at all.
class ActionValidatorSO : public Zelmor::Engine::DataAsset {
 public:
  static constexpr const char* k_tag = "ActionValidatorSO";

  // The order events of the five forced actions that may be impossible.
  Zelmor::Event* m_destroyGreyCard = nullptr;
  Zelmor::Event* m_destroyBrownCard = nullptr;
  Zelmor::Event* m_buildFromDiscard = nullptr;
  Zelmor::Event* m_pickProgress = nullptr;
  Zelmor::Event* m_pickOutProgress = nullptr;

  static void Describe(Zelmor::Engine::FieldList<ActionValidatorSO>& p_fields);

  // The rules are tried in field order: with two fields naming one event, the first rule answers.
  // Any other order is doable.
  bool IsDoableForPlayer(const Zelmor::Event* p_order, const PlayerSO* p_player) const;
};

}  // namespace Tarvo
