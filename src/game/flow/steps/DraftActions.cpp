/*
 * Carries the draft forward in three steps: filling the board from the box, giving a drafted piece
 * to a player, and deciding what follows a pick. The last step reads a draft count to choose
 * whether the current player changes and whether the draft is over. It queues its follow-up work
 * through QueueStep and does not run it inside its own call. Most asset references are optional,
 * and a missing one skips its part.
 */
#include "game/flow/steps/DraftActions.h"

#include "common/events/Event.h"
#include "common/variables/Variables.h"
#include "game/flow/steps/StepQueue.h"
#include "game/model/ObelonsContainer.h"
#include "game/model/PlayerSO.h"
#include "game/model/PlayersControllerSO.h"
#include "ui/events/EventArgsParser.h"

namespace Tarvo {

// ---- DistributeObelonsAction -------------------------------------------------------------------

void DistributeObelonsAction::Describe(Zelmor::Engine::FieldList<DistributeObelonsAction>& p_fields) {
  p_fields.Field("m_numberToDistribute", &DistributeObelonsAction::m_numberToDistribute);
  p_fields.Field("m_obelonsDistributed", &DistributeObelonsAction::m_obelonsDistributed);
  p_fields.Field("m_boardObelons", &DistributeObelonsAction::m_boardObelons);
  p_fields.Field("m_boxObelons", &DistributeObelonsAction::m_boxObelons);
}

void DistributeObelonsAction::Execute(const Zelmor::Args& /*p_args*/) {
  if (m_boardObelons == nullptr || m_boxObelons == nullptr) return;
  Container<ObelonElement>::MoveElements(*m_boxObelons, *m_boardObelons, m_numberToDistribute);
  if (m_obelonsDistributed != nullptr) {
    // Read after the move, so listeners get the board's objects and not a list of those just
    // moved.
    std::vector<ObelonElement*> board = m_boardObelons->Objects();
    m_obelonsDistributed->Raise({board});
  }
}

// ---- DraftObelonAction -------------------------------------------------------------------------

void DraftObelonAction::Describe(Zelmor::Engine::FieldList<DraftObelonAction>& p_fields) {
  p_fields.Field("m_boardObelons", &DraftObelonAction::m_boardObelons);
  p_fields.Field("m_draftCount", &DraftObelonAction::m_draftCount);
}

void DraftObelonAction::Execute(const Zelmor::Args& p_args) {
  PlayerSO* player = nullptr;
  ObelonElement* obelon = nullptr;
  // Arguments that do not parse end the step before anything changes, so a failed pick is not
  // counted.
  if (!EventArgsParser::ParsePlayerAndObelonArgs(player, obelon, p_args)) return;
  if (m_draftCount != nullptr) m_draftCount->Value(m_draftCount->Value() + 1);
  if (m_boardObelons != nullptr) m_boardObelons->Remove(obelon, false);
  player->AddObelon(obelon);
}

// ---- NextDraftAction ---------------------------------------------------------------------------

void NextDraftAction::Describe(Zelmor::Engine::FieldList<NextDraftAction>& p_fields) {
  p_fields.Field("m_playersCtrl", &NextDraftAction::m_playersCtrl);
  p_fields.Field("m_boardObelons", &NextDraftAction::m_boardObelons);
  p_fields.Field("m_draftCount", &NextDraftAction::m_draftCount);
  p_fields.Field("m_obelonsToDraft", &NextDraftAction::m_obelonsToDraft);
  p_fields.Field("m_obelonsPickOrder", &NextDraftAction::m_obelonsPickOrder);
  p_fields.Field("m_distributeObelonsAction", &NextDraftAction::m_distributeObelonsAction);
  p_fields.Field("m_needToDraftAction", &NextDraftAction::m_needToDraftAction);
  p_fields.Field("m_draftEndEvent", &NextDraftAction::m_draftEndEvent);
}

// Tells whether the turn passes after pick number p_draftCount, counted from 1. With the order
// {true, false}, pick 1 swaps and pick 2 does not; pick 3, like a count of 0, lies outside the
// list and swaps.
bool NextDraftAction::NeedsSwap(int p_draftCount) const {
  int index = p_draftCount - 1;
  if (index < 0 || index >= static_cast<int>(m_obelonsPickOrder.size())) return true;
  return m_obelonsPickOrder[static_cast<size_t>(index)];
}

void NextDraftAction::Execute(const Zelmor::Args& /*p_args*/) {
  int count = m_draftCount != nullptr ? m_draftCount->Value() : 0;
  // Done before the end test, so the last pick can also change the current player.
  if (m_playersCtrl != nullptr && NeedsSwap(count)) m_playersCtrl->SwapCurrentPlayer();
  // With 8 to draft, a count of 8 queues the end event and returns, so no further pick is asked
  // for. Without a count variable the count is 0.
  if (count >= m_obelonsToDraft) {
    QueueStep(this, [](NextDraftAction& p_self) {
      if (p_self.m_draftEndEvent != nullptr) p_self.m_draftEndEvent->Raise({});
    });
    return;
  }
  // Queued ahead of the request for the next pick, so that an empty board is refilled before a
  // player has to choose from it.
  if (m_boardObelons != nullptr && m_boardObelons->Count() == 0) {
    QueueStep(this, [](NextDraftAction& p_self) {
      if (p_self.m_distributeObelonsAction != nullptr) p_self.m_distributeObelonsAction->Execute({});
    });
  }
  QueueStep(this, [](NextDraftAction& p_self) {
    if (p_self.m_needToDraftAction != nullptr) p_self.m_needToDraftAction->Execute({});
  });
}

}  // namespace Tarvo
