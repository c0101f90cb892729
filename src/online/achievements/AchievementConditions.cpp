/*
 * Evaluates the conditions an achievement can require, reading the current game state through the
 * containers and variables set on each condition. Every condition class works alike: Describe
 * pairs field names with members, and IsConditionMet runs the test its configured fields select,
 * without changing those fields. When the chosen test reads a container or variable that is not
 * set, the condition is simply not met. Numeric tests go through AC_Utility::IsValidCondition,
 * with the measured value on the left and the configured one on the right.
 */
#include "online/achievements/AchievementConditions.h"

#include <algorithm>
#include <set>

#include "game/model/ObelonElement.h"
#include "game/model/Power.h"

namespace Tarvo {

// The order of the operands matters: LessThan with 2 and 3 holds, with 3 and 2 it does not.
bool AC_Utility::IsValidCondition(IfCondition p_condition, std::int32_t p_value1, std::int32_t p_value2) {
  switch (p_condition) {
    case IfCondition::LessThan:
      return p_value1 < p_value2;
    case IfCondition::LessThanOrEqualTo:
      return p_value1 <= p_value2;
    case IfCondition::EqualTo:
      return p_value1 == p_value2;
    case IfCondition::MoreThan:
      return p_value1 > p_value2;
    case IfCondition::MoreThanOrEqualTo:
      return p_value1 >= p_value2;
  }
  // Reached only by a number outside the cases above; such a condition is never met.
  return false;
}

// Cards.

void AC_CardsSO::CountColorCondition::Describe(Zelmor::Engine::FieldList<CountColorCondition>& p_fields) {
  p_fields.Field("m_cards", &CountColorCondition::m_cards);
  p_fields.Field("m_color", &CountColorCondition::m_color);
  p_fields.Field("m_condition", &CountColorCondition::m_condition);
  p_fields.Field("m_countValue", &CountColorCondition::m_countValue);
}

// m_cardsCondition decides which other fields count. ColorsCount reads only
// m_cardsCountColorCondition; CardsMatch reads m_cards, m_carsdContainer and m_listMode;
// CardPoints reads the remaining ones.
void AC_CardsSO::Describe(Zelmor::Engine::FieldList<AC_CardsSO>& p_fields) {
  p_fields.Field("m_cardsCondition", &AC_CardsSO::m_cardsCondition);
  p_fields.Field("m_cards", &AC_CardsSO::m_cards);
  p_fields.Field("m_listMode", &AC_CardsSO::m_listMode);
  p_fields.Field("m_carsdContainer", &AC_CardsSO::m_carsdContainer);
  p_fields.Field("m_elementManager", &AC_CardsSO::m_elementManager);
  p_fields.Field("m_playerCardsContainer", &AC_CardsSO::m_playerCardsContainer);
  p_fields.Field("m_card", &AC_CardsSO::m_card);
  p_fields.Field("m_ifCondition", &AC_CardsSO::m_ifCondition);
  p_fields.Field("m_points", &AC_CardsSO::m_points);
  p_fields.Field("m_cardsCountColorCondition", &AC_CardsSO::m_cardsCountColorCondition);
}

bool AC_CardsSO::IsConditionMet() const {
  switch (m_cardsCondition) {
    case CardsCondition::ColorsCount:
      return ColorsCount();
    case CardsCondition::CardsMatch:
      return CardsMatch();
    case CardsCondition::CardPoints:
      return CardPoints();
  }
  return false;
}

bool AC_CardsSO::ColorsCount() const {
  // The loop below would accept an empty list, so it is refused first.
  if (m_cardsCountColorCondition.empty()) return false;
  // The entries are joined by "and": one entry that fails, or has no container, refuses the whole
  // condition.
  for (const CountColorCondition& entry : m_cardsCountColorCondition) {
    if (entry.m_cards == nullptr) return false;
    const auto& cards = entry.m_cards->Objects();
    // Null cards are not counted. With MoreThanOrEqualTo and a value of 3, three cards of the
    // colour pass and two fail.
    const auto count = std::count_if(cards.begin(), cards.end(), [&](const CardElement* p_card) {
      return p_card != nullptr && p_card->CardColor() == entry.m_color;
    });
    if (!AC_Utility::IsValidCondition(entry.m_condition, static_cast<std::int32_t>(count), entry.m_countValue))
      return false;
  }
  return true;
}

bool AC_CardsSO::CardsMatch() const {
  // An empty container fails in both modes, so a BlackList is not met merely because no card is
  // held yet.
  if (m_cards.empty() || m_carsdContainer == nullptr || m_carsdContainer->Count() < 1) return false;
  const auto listed = [&](const CardElement* p_card) {
    return std::find(m_cards.begin(), m_cards.end(), p_card) != m_cards.end();
  };
  const auto& held = m_carsdContainer->Objects();
  switch (m_listMode) {
    case ListMode::WhiteList: {
      // Distinct cards of the container found in the list: a list naming a card twice never reaches its length.
      std::set<const CardElement*> found;
      for (const CardElement* card : held)
        if (listed(card)) found.insert(card);
      // Cards held outside the list do not matter. For a list of three different cards, holding
      // those three and two others gives 3 and passes; holding two of them gives 2 and fails.
      return found.size() == m_cards.size();
    }
    case ListMode::BlackList:
      // A single listed card in the container is enough to fail.
      return std::none_of(held.begin(), held.end(), listed);
  }
  return false;
}

bool AC_CardsSO::CardPoints() const {
  if (m_playerCardsContainer == nullptr || m_card == nullptr || m_elementManager == nullptr) return false;
  // The card's points count only while the card is in the player's container, whose owner is then
  // passed to each power's calculation.
  if (!m_playerCardsContainer->Contains(m_card)) return false;
  PlayerSO* owner = m_playerCardsContainer->Owner();
  if (owner == nullptr) return false;
  // Sums only the powers whose element is a victory point: two such powers yielding 3 and 2 give
  // 5. A card without any is still compared, with 0, and can therefore meet a LessThan test.
  std::int32_t points = 0;
  for (const Power* power : m_card->Powers())
    if (power != nullptr && m_elementManager->IsVictoryPoint(power->m_element))
      points += power->CalculGainGetEffect(owner);
  return AC_Utility::IsValidCondition(m_ifCondition, points, m_points);
}

// Game mode.

void AC_GameModeSO::Describe(Zelmor::Engine::FieldList<AC_GameModeSO>& p_fields) {
  p_fields.Field("m_currentGameMode", &AC_GameModeSO::m_currentGameMode);
  p_fields.Field("m_listMode", &AC_GameModeSO::m_listMode);
  p_fields.Field("m_gameModes", &AC_GameModeSO::m_gameModes);
}

bool AC_GameModeSO::IsConditionMet() const {
  // Without the empty-list check, a BlackList naming no mode would be met in every mode.
  if (m_currentGameMode == nullptr || m_gameModes.empty()) return false;
  const bool listed =
      std::find(m_gameModes.begin(), m_gameModes.end(), m_currentGameMode->Value()) != m_gameModes.end();
  switch (m_listMode) {
    case ListMode::WhiteList:
      return listed;
    case ListMode::BlackList:
      return !listed;
  }
  return false;
}

// Integer variable.

void AC_IntVariableCompareSO::Describe(Zelmor::Engine::FieldList<AC_IntVariableCompareSO>& p_fields) {
  p_fields.Field("m_compareMode", &AC_IntVariableCompareSO::m_compareMode);
  p_fields.Field("m_intVariableToCheck", &AC_IntVariableCompareSO::m_intVariableToCheck);
  p_fields.Field("m_condition", &AC_IntVariableCompareSO::m_condition);
  p_fields.Field("m_constantValue", &AC_IntVariableCompareSO::m_constantValue);
  p_fields.Field("m_intVariableReference", &AC_IntVariableCompareSO::m_intVariableReference);
}

bool AC_IntVariableCompareSO::IsConditionMet() const {
  if (m_intVariableToCheck == nullptr) return false;
  std::int32_t configured = 0;
  if (m_compareMode == CompareMode::IntVar) {
    if (m_intVariableReference == nullptr) return false;
    // Read again at each evaluation, so this threshold follows the other variable, while a
    // Constant stays as configured.
    configured = m_intVariableReference->Value();
  } else if (m_compareMode == CompareMode::Constant) {
    configured = m_constantValue;
  }
  // With a checked variable at 7, MoreThan and a configured 5, the test is 7 > 5 and holds.
  return AC_Utility::IsValidCondition(m_condition, m_intVariableToCheck->Value(), configured);
}

// Last action.

void AC_LastActionSO::Describe(Zelmor::Engine::FieldList<AC_LastActionSO>& p_fields) {
  p_fields.Field("m_gameHistory", &AC_LastActionSO::m_gameHistory);
  p_fields.Field("m_elementIDs", &AC_LastActionSO::m_elementIDs);
  p_fields.Field("m_gameAction", &AC_LastActionSO::m_gameAction);
  p_fields.Field("m_obelon", &AC_LastActionSO::m_obelon);
}

bool AC_LastActionSO::IsConditionMet() const {
  using Codes = TarvoNetworkActionsManager;
  if (m_gameHistory == nullptr) return false;
  const std::int32_t last = m_gameHistory->LastAction();
  // A code of 0 is refused before any decoding. Any other code must carry the configured action
  // and a true ParsePlayer.
  if (last == 0 || Codes::ParseAction(last) != m_gameAction || !Codes::ParsePlayer(last)) return false;
  // When BuildObelonAction is false or no monument is set, the match on the action is enough.
  // Otherwise the action's data must also name the configured monument.
  if (!BuildObelonAction() || m_obelon == nullptr) return true;
  std::uint8_t obelonId = 0;
  // The packed action carries an id and not a pointer, so the monument is translated through
  // m_elementIDs first; one without an id there cannot match.
  if (m_elementIDs == nullptr || !m_elementIDs->GetObelonID(m_obelon, obelonId)) return false;
  return Codes::ParseData(last) == obelonId;
}

// Military track.

void AC_MilitarySO::Describe(Zelmor::Engine::FieldList<AC_MilitarySO>& p_fields) {
  p_fields.Field("m_trackCondition", &AC_MilitarySO::m_trackCondition);
  p_fields.Field("m_militaryTrack", &AC_MilitarySO::m_militaryTrack);
  p_fields.Field("m_breakGoldEvent", &AC_MilitarySO::m_breakGoldEvent);
  p_fields.Field("m_ifCondition", &AC_MilitarySO::m_ifCondition);
  p_fields.Field("m_countValue", &AC_MilitarySO::m_countValue);
}

bool AC_MilitarySO::IsConditionMet() const {
  // SacageTokenLeft is the only mode with a test; with another value the condition is not met.
  if (m_trackCondition != MilitaryTrackCondition::SacageTokenLeft || m_militaryTrack == nullptr) return false;
  const auto& blocks = m_militaryTrack->Blocks();
  const auto left = std::count_if(blocks.begin(), blocks.end(), [&](const MilitaryBlock* p_block) {
    // Counts the blocks that would raise the configured event and have not launched it yet. Of
    // four such blocks with one already launched, three are left.
    return p_block != nullptr && p_block->EventToLaunch() == m_breakGoldEvent && !p_block->EventLaunch();
  });
  return AC_Utility::IsValidCondition(m_ifCondition, static_cast<std::int32_t>(left), m_countValue);
}

// Progress tokens.

void AC_ProgressSO::Describe(Zelmor::Engine::FieldList<AC_ProgressSO>& p_fields) {
  p_fields.Field("m_progressContainer", &AC_ProgressSO::m_progressContainer);
  p_fields.Field("m_progressCondition", &AC_ProgressSO::m_progressCondition);
  p_fields.Field("m_logicCondition", &AC_ProgressSO::m_logicCondition);
  p_fields.Field("m_countValue", &AC_ProgressSO::m_countValue);
  p_fields.Field("m_progress", &AC_ProgressSO::m_progress);
}

bool AC_ProgressSO::IsConditionMet() const {
  if (m_progressContainer == nullptr) return false;
  switch (m_progressCondition) {
    case ProgressCondition::Contains:
      // m_progress is checked here and not at the top because Count does not use it, so an asset
      // in that mode may leave it unset.
      return m_progress != nullptr && m_progressContainer->Contains(m_progress);
    case ProgressCondition::Count:
      return AC_Utility::IsValidCondition(m_logicCondition, m_progressContainer->Count(), m_countValue);
  }
  return false;
}

// Scientific symbols.

void AC_SymbolsSO::Describe(Zelmor::Engine::FieldList<AC_SymbolsSO>& p_fields) {
  p_fields.Field("m_symbolCondition", &AC_SymbolsSO::m_symbolCondition);
  p_fields.Field("m_varSymbol", &AC_SymbolsSO::m_varSymbol);
  p_fields.Field("m_symbol", &AC_SymbolsSO::m_symbol);
  p_fields.Field("m_symbols", &AC_SymbolsSO::m_symbols);
  p_fields.Field("m_condition", &AC_SymbolsSO::m_condition);
  p_fields.Field("m_value", &AC_SymbolsSO::m_value);
}

bool AC_SymbolsSO::IsConditionMet() const {
  // Each case checks only the reference it reads: m_varSymbol for the symbol just compared,
  // m_symbols for the count. The fields of the other mode may stay unset.
  switch (m_symbolCondition) {
    case SymbolCondition::SymbolMatch:
      return m_varSymbol != nullptr && m_varSymbol->Value() == m_symbol;
    case SymbolCondition::SymbolsCount:
      return m_symbols != nullptr && AC_Utility::IsValidCondition(m_condition, m_symbols->Count(), m_value);
  }
  return false;
}

// Outcome.

void AC_VictorySO::Describe(Zelmor::Engine::FieldList<AC_VictorySO>& p_fields) {
  p_fields.Field("m_gameOverSO", &AC_VictorySO::m_gameOverSO);
  p_fields.Field("m_victoryCondition", &AC_VictorySO::m_victoryCondition);
  p_fields.Field("m_victoriousPlayer", &AC_VictorySO::m_victoriousPlayer);
  p_fields.Field("m_victoryType", &AC_VictorySO::m_victoryType);
}

bool AC_VictorySO::IsConditionMet() const {
  if (m_gameOverSO == nullptr) return false;
  switch (m_victoryCondition) {
    case VictoryCondition::WinnerMatch:
      return m_gameOverSO->Winner == m_victoriousPlayer;
    case VictoryCondition::VictoryType:
      // Any one of the listed victory types is enough, and an empty list matches no outcome.
      return std::find(m_victoryType.begin(), m_victoryType.end(), m_gameOverSO->VictoryType) != m_victoryType.end();
  }
  return false;
}

// Monuments.

void AC_ObelonSO::Describe(Zelmor::Engine::FieldList<AC_ObelonSO>& p_fields) {
  p_fields.Field("m_obelonCondition", &AC_ObelonSO::m_obelonCondition);
  p_fields.Field("m_obelons", &AC_ObelonSO::m_obelons);
  p_fields.Field("m_obelon", &AC_ObelonSO::m_obelon);
}

bool AC_ObelonSO::IsConditionMet() const {
  if (m_obelonCondition != ObelonCondition::ObelonBuilt || m_obelons == nullptr || m_obelon == nullptr) return false;
  // Being in the container is not enough: a monument that is held but does not report IsBuild
  // fails.
  return m_obelons->Contains(m_obelon) && m_obelon->IsBuild();
}

}  // namespace Tarvo
