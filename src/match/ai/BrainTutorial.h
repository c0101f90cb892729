#pragma once

#include <string>
#include <vector>

#include "match/ai/BrainBase.h"
#include "match/control/HumanOrder.h"

namespace Zelmor {
class IntVariable;
}

namespace Tarvo {

// The tutorial's opponent: plays its draft and card script where the counters name an entry and
// hands every other decision to its fallback brain.
class BrainTutorial : public BrainBase {
 public:
  static constexpr const char* k_tag = "BrainTutorial";

  struct DraftObelonOrder {
    int DraftCounter = 0;
    ObelonElement* ObelonToDraft = nullptr;

    static void Describe(Zelmor::Engine::FieldList<DraftObelonOrder>& p_fields);
  };

  struct PlayCardOrder {
    int TurnCounter = 0;
    CardElement* CardToPlay = nullptr;
    HumanOrder::CardAction Action = HumanOrder::CardAction::None;
    ObelonElement* Obelon = nullptr;

    bool IsBuildObelonAction() const { return Action == HumanOrder::CardAction::BuildObelon; }

    static void Describe(Zelmor::Engine::FieldList<PlayCardOrder>& p_fields);
  };

  BrainBase* m_fallbackBrain = nullptr;
  Zelmor::IntVariable* m_draftObelonCounter = nullptr;
  std::vector<DraftObelonOrder> m_obelonsToDraft;
  Zelmor::IntVariable* m_turnCounter = nullptr;
  std::vector<PlayCardOrder> m_actionsWithCards;

  BrainTutorial() { BrainType = ControllerType::IA; }

  static void Describe(Zelmor::Engine::FieldList<BrainTutorial>& p_fields);

  // The first entry, in list order, for the counter value; none when there is none.
  ObelonElement* FindObelonToDraftOrder(int p_draftCount) const;
  const PlayCardOrder* FindCardOrderAction(int p_turn) const;

  void DraftObelon(PlayerController* p_player, std::vector<ObelonElement*>& p_obelons) override;
  void PlayCard(PlayerController* p_player, std::vector<CardElement*>& p_cards) override;
  void BuildCardFromDiscard(PlayerController* p_player, std::vector<CardElement*>& p_cards) override;
  void DestroyCard(PlayerController* p_player, std::vector<CardElement*>& p_cards) override;
  void PickProgress(PlayerController* p_player, std::vector<ProgressElement*>& p_progress) override;
  void ChooseNextPlayer(PlayerController* p_player) override;

  // Empty when the asset is usable: a fallback brain that is set, computer-typed, and neither this brain
  // nor another tutorial brain (which could hand the decision back and forth for ever).
  std::string CheckFallback() const;
};

}  // namespace Tarvo
