#pragma once

#include <string>
#include <vector>

#include "game/model/IBrain.h"
#include "match/control/ControllerType.h"
#include "platform/engine/DataAsset.h"

namespace Tarvo {

// Base of every brain asset. Its decisions do nothing: a side played by a person (or by the other device)
// has a plain BrainBase, and the person answers the orders.
class BrainBase : public Zelmor::Engine::DataAsset, public IBrain, public IControllerTyped {
 public:
  static constexpr const char* k_tag = "Brain";

  ControllerType BrainType = ControllerType::Unknow;

  static void Describe(Zelmor::Engine::FieldList<BrainBase>& p_fields);

  ControllerType CtrlType() const override { return BrainType; }

  void DraftObelon(PlayerController* p_player, std::vector<ObelonElement*>& p_obelons) override;
  void PlayCard(PlayerController* p_player, std::vector<CardElement*>& p_cards) override;
  void BuildCardFromDiscard(PlayerController* p_player, std::vector<CardElement*>& p_cards) override;
  void DestroyCard(PlayerController* p_player, std::vector<CardElement*>& p_cards) override;
  void PickProgress(PlayerController* p_player, std::vector<ProgressElement*>& p_progress) override;
  void ChooseNextPlayer(PlayerController* p_player) override;

  // The elements' asset names, one per line.
  static std::string CardListToString(const std::vector<CardElement*>& p_cards);
  static std::string ObelonListToString(const std::vector<ObelonElement*>& p_obelons);
  static std::string ProgressListToString(const std::vector<ProgressElement*>& p_progress);
};

// Registers the brain assets ("Tarvo.BrainBase"). Safe to call more than once.
void RegisterMatchAiTypes();

}  // namespace Tarvo
