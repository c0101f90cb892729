/*
 * Decides whether a tip may show, given a turn or age number and a player's controller. The base
 * class refuses both questions, and each derived condition overrides just the one it answers.
 * Those that look at turn starts first pass the controller through LocalHumanPlayer, so a null or
 * non-local controller makes them fail. They keep no state between calls and read the player
 * afresh each time.
 */
#include "match/control/tips/TipsConditionSO.h"

#include <algorithm>

#include "game/model/ObelonElement.h"
#include "game/model/PlayerSO.h"
#include "match/control/PlayerController.h"

namespace Tarvo {

namespace {

// The player of a local human's controller; none for any other controller.
PlayerSO* LocalHumanPlayer(PlayerController* p_controller) {
  // Null is tested first because the controller type is read through the same pointer.
  if (p_controller == nullptr || p_controller->CtrlType() != ControllerType::LocalHuman) return nullptr;
  return p_controller->Player();
}

}  // namespace

bool TipsConditionSO::OnStartTurn(int, PlayerController*) const { return false; }
bool TipsConditionSO::OnChoosePlayer(int, PlayerController*) const { return false; }

void TipsConditionSO_GoldCount::Describe(Zelmor::Engine::FieldList<TipsConditionSO_GoldCount>& p_fields) {
  p_fields.Base<TipsConditionSO>();
  p_fields.Field("m_goldAmountMax", &TipsConditionSO_GoldCount::m_goldAmountMax);
}

bool TipsConditionSO_GoldCount::OnStartTurn(int, PlayerController* p_controller) const {
  const PlayerSO* player = LocalHumanPlayer(p_controller);
  // The limit is inclusive: with a maximum of 3, a player with 3 gold passes and one with 4 does
  // not.
  return player != nullptr && player->Gold() <= m_goldAmountMax;
}

// Neither argument is looked at, so this holds for a null controller and for remote or automatic
// players too.
bool TipsConditionSO_OnChoosePlayer::OnChoosePlayer(int, PlayerController*) const { return true; }

void TipsConditionSO_SpecificObelonBuildable::Describe(
    Zelmor::Engine::FieldList<TipsConditionSO_SpecificObelonBuildable>& p_fields) {
  p_fields.Base<TipsConditionSO>();
  p_fields.Field("m_obelon", &TipsConditionSO_SpecificObelonBuildable::m_obelon);
}

bool TipsConditionSO_SpecificObelonBuildable::OnStartTurn(int, PlayerController* p_controller) const {
  PlayerSO* player = LocalHumanPlayer(p_controller);
  if (player == nullptr || m_obelon == nullptr) return false;
  const auto& obelons = player->Obelons();
  // Being buildable is not enough: the obelon must also be in the player's own list, matched by
  // pointer.
  return std::find(obelons.begin(), obelons.end(), m_obelon) != obelons.end() && player->CanBuildObelon(m_obelon);
}

void TipsConditionSO_SymbolCount::Describe(Zelmor::Engine::FieldList<TipsConditionSO_SymbolCount>& p_fields) {
  p_fields.Base<TipsConditionSO>();
  p_fields.Field("m_exactSymbolCount", &TipsConditionSO_SymbolCount::m_exactSymbolCount);
}

bool TipsConditionSO_SymbolCount::OnStartTurn(int, PlayerController* p_controller) const {
  const PlayerSO* player = LocalHumanPlayer(p_controller);
  // A player without symbol data fails even when the required count is 0.
  if (player == nullptr || player->m_scientificSymbols == nullptr) return false;
  int distinct = 0;
  // Counts kinds, not copies: amounts of 2, 1 and 0 give 2 distinct symbols, which matches a
  // required count of 2 but not 3.
  for (const auto& [symbol, count] : player->ScientificSymbols())
    if (symbol != nullptr && count > 0) ++distinct;
  return distinct == m_exactSymbolCount;
}

void TipsConditionSO_Turn::Describe(Zelmor::Engine::FieldList<TipsConditionSO_Turn>& p_fields) {
  p_fields.Base<TipsConditionSO>();
  p_fields.Field("m_turn", &TipsConditionSO_Turn::m_turn);
}

bool TipsConditionSO_Turn::OnStartTurn(int p_turn, PlayerController* p_controller) const {
  // Stays true after the threshold: with m_turn at 3, turn 2 fails while turns 3 and 4 pass.
  return LocalHumanPlayer(p_controller) != nullptr && p_turn >= m_turn;
}

bool TipsConditionSO_ObelonBuildable::OnStartTurn(int, PlayerController* p_controller) const {
  PlayerSO* player = LocalHumanPlayer(p_controller);
  if (player == nullptr) return false;
  // The first buildable entry settles it; an empty list gives false.
  for (ObelonElement* obelon : player->Obelons())
    if (obelon != nullptr && player->CanBuildObelon(obelon)) return true;
  return false;
}

}  // namespace Tarvo
