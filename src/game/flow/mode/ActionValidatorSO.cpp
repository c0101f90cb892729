/*
 * Answers whether an order event can be carried out for a player, judging by the model at the
 * moment of the call. The order is matched by address against the five configured events, and the
 * matching rule looks either at the opponent's cards of one colour or at the content of one
 * container. A matched rule answers false when something it needs is missing, while an unmatched
 * order is doable.
 */
#include "game/flow/mode/ActionValidatorSO.h"

#include "game/model/CardsContainer.h"
#include "game/model/ElementManager.h"
#include "game/model/GameAccessors.h"
#include "game/model/Kinds.h"
#include "game/model/PlayerSO.h"
#include "game/model/ProgressContainer.h"
#include "game/model/SOManagers.h"

namespace Tarvo {

namespace {

GameAccessors* Model() {
  SOManagers* managers = SOManagers::Instance();
  return managers != nullptr ? managers->GameAccessors() : nullptr;
}

// The member pointer selects the colour getter, so the grey and brown rules share one path and the
// same null checks.
bool OpponentOwnsColour(const PlayerSO* p_player, CardColor* (ElementManager::*p_colour)() const) {
  if (p_player == nullptr || p_player->Opponant() == nullptr) return false;
  SOManagers* managers = SOManagers::Instance();
  ElementManager* elements = managers != nullptr ? managers->ElementManager() : nullptr;
  CardColor* colour = elements != nullptr ? (elements->*p_colour)() : nullptr;
  return colour != nullptr && p_player->Opponant()->GetCountElements(colour) >= 1;
}

template <class C>
bool HoldsOne(C* p_container) {
  return p_container != nullptr && p_container->Count() >= 1;
}

}  // namespace

void ActionValidatorSO::Describe(Zelmor::Engine::FieldList<ActionValidatorSO>& p_fields) {
  p_fields.Field("m_destroyGreyCard", &ActionValidatorSO::m_destroyGreyCard);
  p_fields.Field("m_destroyBrownCard", &ActionValidatorSO::m_destroyBrownCard);
  p_fields.Field("m_buildFromDiscard", &ActionValidatorSO::m_buildFromDiscard);
  p_fields.Field("m_pickProgress", &ActionValidatorSO::m_pickProgress);
  p_fields.Field("m_pickOutProgress", &ActionValidatorSO::m_pickOutProgress);
}

bool ActionValidatorSO::IsDoableForPlayer(const Zelmor::Event* p_order, const PlayerSO* p_player) const {
  // Must come first: a null order would otherwise equal a field left unset and be judged by that
  // field's rule.
  if (p_order == nullptr) return true;
  if (p_order == m_destroyGreyCard) return OpponentOwnsColour(p_player, &ElementManager::GreyCard);
  if (p_order == m_destroyBrownCard) return OpponentOwnsColour(p_player, &ElementManager::BrownCard);
  GameAccessors* model = Model();
  // The player only has to exist here; the container is not chosen by player.
  if (p_order == m_buildFromDiscard) return p_player != nullptr && model != nullptr && HoldsOne(model->Discard());
  if (p_order == m_pickProgress) return p_player != nullptr && model != nullptr && HoldsOne(model->BoardProgress());
  if (p_order == m_pickOutProgress) return p_player != nullptr && model != nullptr && HoldsOne(model->BoxProgress());
  return true;
}

}  // namespace Tarvo
