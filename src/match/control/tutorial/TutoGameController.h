#pragma once

#include <vector>

#include "match/control/GameController.h"
#include "match/control/HumanOrder.h"

namespace Zelmor {
class IntVariable;
}

namespace Tarvo {

class ObelonElement;
class ProgressElement;

// The tutorial scene's match controller: on top of the ordinary legality checks, its guards accept only
// the move the tutorial script prescribes for the current turn, draft position or age, so that the
// scripted dialogs and the moves stay in step. Where the script says nothing the ordinary guard decides.
// An entry applies to whoever plays that turn.
class TutoGameController : public GameController {
 public:
  static constexpr const char* k_tag = "TutoGameController";

  struct PlayCardOrder {
    int TurnCounter = 0;
    HumanOrder::CardAction Action = HumanOrder::CardAction::None;
    CardElement* CardToPlay = nullptr;
    ObelonElement* ObelonToBuild = nullptr;

    bool IsBuildObelonAction() const { return Action == HumanOrder::CardAction::BuildObelon; }

    static void Describe(Zelmor::Engine::FieldList<PlayCardOrder>& p_fields);
  };

  struct ChooseProgressOrder {
    int TurnCounter = 0;
    ProgressElement* ProgressToPick = nullptr;

    static void Describe(Zelmor::Engine::FieldList<ChooseProgressOrder>& p_fields);
  };

  Zelmor::IntVariable* m_draftCounter = nullptr;
  std::vector<ObelonElement*> m_draftOrder;
  Zelmor::IntVariable* m_turnCounter = nullptr;
  std::vector<PlayCardOrder> m_actionsWithCards;
  Zelmor::IntVariable* m_ageCounter = nullptr;
  PlayerSO* m_playerWhoMustStartAgeII = nullptr;
  std::vector<ChooseProgressOrder> m_progressToChoose;

  static void Describe(Zelmor::Engine::FieldList<TutoGameController>& p_fields);

  // The first entry for the turn; none when there is none.
  const PlayCardOrder* FindCardOrderAction(int p_turn) const;
  ProgressElement* FindProgressToPick(int p_turn) const;

  void HandleLeaveGame(Zelmor::Event& p_event, const Zelmor::Args& p_args) override;
  bool IsDiscardableCardBoard(const Zelmor::Args& p_args) override;
  bool IsBuildableCard(const Zelmor::Args& p_args) override;
  bool IsPickableObelon(const Zelmor::Args& p_args) override;
  bool IsBuildableObelon(const Zelmor::Args& p_args) override;
  bool IsPickableProgress(const Zelmor::Args& p_args) override;
  bool IsChoosablePlayer(const Zelmor::Args& p_args) override;

 private:
  const PlayCardOrder* CurrentCardOrder() const;
};

}  // namespace Tarvo
