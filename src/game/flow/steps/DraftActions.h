#pragma once

// Step actions of the monument draft before age I.

#include <vector>

#include "game/flow/GameStep.h"
#include "platform/engine/FieldList.h"

namespace Zelmor {
class Event;
class IntVariable;
}  // namespace Zelmor

namespace Tarvo {

class ObelonsContainer;
class PlayersControllerSO;

// Moves monuments from the box onto the draft board and announces the board.
class DistributeObelonsAction : public GameStepActionSO {
 public:
  static constexpr const char* k_tag = "DistributeObelonsAction";

  int32_t m_numberToDistribute = 4;
  Zelmor::Event* m_obelonsDistributed = nullptr;
  ObelonsContainer* m_boardObelons = nullptr;
  ObelonsContainer* m_boxObelons = nullptr;
  Zelmor::Args m_args;

  static void Describe(Zelmor::Engine::FieldList<DistributeObelonsAction>& p_fields);
  void Execute(const Zelmor::Args& p_args) override;
};

// A player takes a monument of the draft board: [PlayerSO, ObelonElement].
class DraftObelonAction : public GameStepActionSO {
 public:
  static constexpr const char* k_tag = "DraftObelonAction";

  ObelonsContainer* m_boardObelons = nullptr;
  Zelmor::IntVariable* m_draftCount = nullptr;

  static void Describe(Zelmor::Engine::FieldList<DraftObelonAction>& p_fields);
  void Execute(const Zelmor::Args& p_args) override;
};

// After a pick: who drafts next, a refill of the board when it is empty, the next draft order or the
// end of the draft.
class NextDraftAction : public GameStepActionSO {
 public:
  static constexpr const char* k_tag = "NextDraftAction";

  PlayersControllerSO* m_playersCtrl = nullptr;
  ObelonsContainer* m_boardObelons = nullptr;
  Zelmor::IntVariable* m_draftCount = nullptr;
  int32_t m_obelonsToDraft = 0;
  // Entry i: whether the drafting player changes after pick i + 1; missing entries mean a change.
  std::vector<bool> m_obelonsPickOrder;
  GameStepActionSO* m_distributeObelonsAction = nullptr;
  GameStepActionSO* m_needToDraftAction = nullptr;
  Zelmor::Event* m_draftEndEvent = nullptr;

  static void Describe(Zelmor::Engine::FieldList<NextDraftAction>& p_fields);
  void Execute(const Zelmor::Args& p_args) override;
  // Whether the drafting player changes once p_draftCount monuments are drafted.
  bool NeedsSwap(int p_draftCount) const;
};

}  // namespace Tarvo
