#pragma once

#include <functional>
#include <vector>

#include "match/ai/BrainBase.h"

namespace Tarvo::Testing {

// A seat that plays the tutorial's solution: wherever the live tutorial controller's script names the
// turn, draft position or age, its move; elsewhere a fixed rule (the first candidate; a card it can
// pay is built, else the first card is sold; it lets itself start). Typed as a local human by default.
class TutorialPupil : public BrainBase {
 public:
  TutorialPupil() { BrainType = ControllerType::LocalHuman; }

  // Called before each answer, so a test can try other moves first.
  std::function<void(PlayerController*, std::vector<ObelonElement*>&)> beforeDraft;
  std::function<void(PlayerController*, std::vector<CardElement*>&)> beforePlay;
  std::function<void(PlayerController*)> beforeChoose;

  void DraftObelon(PlayerController* p_player, std::vector<ObelonElement*>& p_obelons) override;
  void PlayCard(PlayerController* p_player, std::vector<CardElement*>& p_cards) override;
  void BuildCardFromDiscard(PlayerController* p_player, std::vector<CardElement*>& p_cards) override;
  void DestroyCard(PlayerController* p_player, std::vector<CardElement*>& p_cards) override;
  void PickProgress(PlayerController* p_player, std::vector<ProgressElement*>& p_progress) override;
  void ChooseNextPlayer(PlayerController* p_player) override;
};

}  // namespace Tarvo::Testing
