#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "match/ai/BrainBase.h"
#include "match/ai/IADecision.h"
#include "match/ai/IASettings.h"
#include "match/control/HumanOrder.h"

namespace Zelmor {
class UIEvent;
}

namespace Tarvo {

class GameAccessors;

// The play-card action of the funnel for a move of the evaluator, which numbers them its own way.
HumanOrder::CardAction ToCardAction(IADecision::ActionType p_action);

// The scoring brain: it picks each move by scoring every candidate on its own simulated match.
class BrainIA : public BrainBase {
 public:
  static constexpr const char* k_tag = "BrainIA";

  // Optional: when set, the brain's moves go out through these UI events, which the funnel turns into
  // the tries once the queue reaches them, instead of straight to the controller.
  Zelmor::UIEvent* m_iaDraftObelonEvent = nullptr;
  Zelmor::UIEvent* m_iaPlayCardEvent = nullptr;
  Zelmor::UIEvent* m_iaPlayCardFromDiscardEvent = nullptr;
  Zelmor::UIEvent* m_iaDestroyCardEvent = nullptr;
  Zelmor::UIEvent* m_iaPickProgressEvent = nullptr;
  Zelmor::UIEvent* m_iaChooseNextPlayerEvent = nullptr;
  IASettings m_iaSettings;
  Tarvo::GameAccessors* m_gameAccessors = nullptr;
  // Monument builds with a replay power chosen in a row.
  int32_t LastReplayActionsCount = 0;

  static void Describe(Zelmor::Engine::FieldList<BrainIA>& p_fields);

  const IASettings& BrainSettings() const { return m_iaSettings; }
  IASettings& BrainSettings() { return m_iaSettings; }
  // The asset's accessors; when the asset names none, the match scene's registry's, so a preset need not
  // name the match it plays in.
  Tarvo::GameAccessors* GameAccessors() const;

  // The settings' checks, naming this asset. A mode whose brain fails them must not start.
  bool Validate(std::string& o_error) const;

  void DraftObelon(PlayerController* p_player, std::vector<ObelonElement*>& p_obelons) override;
  void PlayCard(PlayerController* p_player, std::vector<CardElement*>& p_cards) override;
  void BuildCardFromDiscard(PlayerController* p_player, std::vector<CardElement*>& p_cards) override;
  void DestroyCard(PlayerController* p_player, std::vector<CardElement*>& p_cards) override;
  void PickProgress(PlayerController* p_player, std::vector<ProgressElement*>& p_progress) override;
  void ChooseNextPlayer(PlayerController* p_player) override;

  void BuildCard(PlayerController* p_playerCtrl, CardElement* p_cardToPlay);
  void BuildObelon(PlayerController* p_playerCtrl, ObelonElement* p_obelonToPlay, CardElement* p_cardToPlay);
  void SellCard(PlayerController* p_playerCtrl, CardElement* p_cardToPlay);

 private:
  // The engine keeps no unreferenced loaded assets to release; the hook stays for when it does.
  void ReleaseUnusedAssets() {}
};

// Registers "Tarvo.BrainIA". Safe to call more than once.
void RegisterScoringBrainTypes();

}  // namespace Tarvo
