/*
 * Turns the events of a match into statistics held in shared variables and, at game over, reports
 * the achievements that have been earned. OnEnable clears the statistics before linking the
 * handlers, so counting starts from known values. During play the handlers add to totals, raise
 * running maxima or, at the end of an age, copy current values into variables for that age.
 * IsLocal() decides whether an event counts for the local player or the opponent. OnGameOver then
 * asks the uncompleted achievements whether they are validated and raises one event with the
 * result. The helpers skip a variable that is not set, so its statistic goes unrecorded.
 */
#include "online/achievements/AchievementValidator.h"

#include <algorithm>

#include "game/model/CardElement.h"
#include "game/model/ChainLinkElement.h"
#include "game/model/ElementManager.h"
#include "game/model/MilitaryTrack.h"
#include "game/model/ObelonElement.h"
#include "game/model/ObelonsContainer.h"
#include "game/model/PlayerSO.h"
#include "game/model/Purchase.h"
#include "game/model/ResourcesContainer.h"
#include "common/events/EventExtensions.h"
#include "io/SerializationExtensions.h"
#include "online/NetworkStateSO.h"
#include "online/achievements/AchievementsSO.h"

namespace Tarvo {

using Zelmor::ArgReaders;
using Zelmor::IntVariable;

namespace {

void Set(IntVariable* p_variable, std::int32_t p_value) {
  if (p_variable != nullptr) p_variable->Value(p_value);
}

// Reads and writes the shared variable itself, so the running total lives there and not in this
// class. A negative step takes a count back.
void Add(IntVariable* p_variable, std::int32_t p_step) {
  if (p_variable != nullptr) p_variable->Value(p_variable->Value() + p_step);
}

// Keeps a running maximum. A value equal to the current one is not written again, and since
// ResetStatistics() starts the maxima at 0, values of 0 or less leave no mark.
void RaiseTo(IntVariable* p_variable, std::int32_t p_value) {
  if (p_variable != nullptr && p_value > p_variable->Value()) p_variable->Value(p_value);
}

// A missing variable reads as 0. For the age this means "no age", which matches none of the cases
// 1 to 3.
std::int32_t ValueOf(const IntVariable* p_variable) { return p_variable != nullptr ? p_variable->Value() : 0; }

// Each item read at its position as exactly its type; false when one is missing or of another type.
template <class... T>
bool ReadExact(const Zelmor::Args& p_args, T&... o_values) {
  // The fold over && runs left to right, so the index follows the order of the parameters: the
  // first output is read at position 0, the second at 1. It stops at the first failure, and
  // outputs after that keep the values the caller gave them.
  int index = 0;
  return (ArgReaders::TryFindArgsAt(o_values, index++, p_args) && ...);
}

std::int32_t DistinctSymbols(const ScientificSymbolsContainer* p_symbols) {
  return p_symbols != nullptr ? p_symbols->Count() : 0;
}

}  // namespace

// The base class lists its fields first. m_currentPlayerTurnInARow is left out because it is
// working state, cleared by ResetStatistics().
void AchievementValidator::Describe(Zelmor::Engine::FieldList<AchievementValidator>& p_fields) {
  using V = AchievementValidator;
  p_fields.Base<GameEventsHandler>();
  p_fields.Field("m_achievementsData", &V::m_achievementsData);
  p_fields.Field("m_progressAchievementEvent", &V::m_progressAchievementEvent);
  p_fields.Field("m_elementManager", &V::m_elementManager);
  p_fields.Field("m_player", &V::m_player);
  p_fields.Field("m_playerShields", &V::m_playerShields);
  p_fields.Field("m_playerGold", &V::m_playerGold);
  p_fields.Field("m_oppGold", &V::m_oppGold);
  p_fields.Field("m_playerSymbols", &V::m_playerSymbols);
  p_fields.Field("m_oppSymbols", &V::m_oppSymbols);
  p_fields.Field("m_militaryTrack", &V::m_militaryTrack);
  p_fields.Field("m_currentAge", &V::m_currentAge);
  p_fields.Field("m_playerScore", &V::m_playerScore);
  p_fields.Field("m_oppScore", &V::m_oppScore);
  p_fields.Field("m_playerObelons", &V::m_playerObelons);
  p_fields.Field("m_chainEvent", &V::m_chainEvent);
  p_fields.Field("m_ageEnd", &V::m_ageEnd);
  p_fields.Field("m_onNewTurn", &V::m_onNewTurn);
  p_fields.Field("m_onPurchaseEvent", &V::m_onPurchaseEvent);
  p_fields.Field("m_symbolEarned", &V::m_symbolEarned);
  p_fields.Field("m_chainedCard", &V::m_chainedCard);
  p_fields.Field("m_cardResourceBuiltAtAgeIII", &V::m_cardResourceBuiltAtAgeIII);
  p_fields.Field("m_blueCardMissed", &V::m_blueCardMissed);
  p_fields.Field("m_brownCardMissed", &V::m_brownCardMissed);
  p_fields.Field("m_greyCardMissed", &V::m_greyCardMissed);
  p_fields.Field("m_yellowCardMissed", &V::m_yellowCardMissed);
  p_fields.Field("m_shieldsAgeI", &V::m_shieldsAgeI);
  p_fields.Field("m_militaryTrackPositionAgeI", &V::m_militaryTrackPositionAgeI);
  p_fields.Field("m_militaryTrackPositionAgeII", &V::m_militaryTrackPositionAgeII);
  p_fields.Field("m_militaryTrackPositionAgeIII", &V::m_militaryTrackPositionAgeIII);
  p_fields.Field("m_playerSymbolsAgeI", &V::m_playerSymbolsAgeI);
  p_fields.Field("m_playerSymbolsAgeII", &V::m_playerSymbolsAgeII);
  p_fields.Field("m_playerSymbolsAgeIII", &V::m_playerSymbolsAgeIII);
  p_fields.Field("m_oppSymbolsAgeI", &V::m_oppSymbolsAgeI);
  p_fields.Field("m_oppSymbolsAgeII", &V::m_oppSymbolsAgeII);
  p_fields.Field("m_oppSymbolsAgeIII", &V::m_oppSymbolsAgeIII);
  p_fields.Field("m_playerVictoryPointsAgeI", &V::m_playerVictoryPointsAgeI);
  p_fields.Field("m_playerVictoryPointsAgeII", &V::m_playerVictoryPointsAgeII);
  p_fields.Field("m_opponentVictoryPointsAgeI", &V::m_opponentVictoryPointsAgeI);
  p_fields.Field("m_opponentVictoryPointsAgeII", &V::m_opponentVictoryPointsAgeII);
  p_fields.Field("m_destroyedCards_Brown", &V::m_destroyedCards_Brown);
  p_fields.Field("m_destroyedCards_Grey", &V::m_destroyedCards_Grey);
  p_fields.Field("m_playerObelonsBuilt_AgeI", &V::m_playerObelonsBuilt_AgeI);
  p_fields.Field("m_playerObelonsBuilt_AgeIII", &V::m_playerObelonsBuilt_AgeIII);
  p_fields.Field("m_playerTurnInARow", &V::m_playerTurnInARow);
  p_fields.Field("m_playerTotalObelonGoldCost", &V::m_playerTotalObelonGoldCost);
  p_fields.Field("m_playerTotalResourceBought", &V::m_playerTotalResourceBought);
  p_fields.Field("m_playerEconomyMax", &V::m_playerEconomyMax);
  p_fields.Field("m_oppResourceCostMax", &V::m_oppResourceCostMax);
  p_fields.Field("m_playerGold_AgeI", &V::m_playerGold_AgeI);
  p_fields.Field("m_playerGold_AgeII", &V::m_playerGold_AgeII);
  p_fields.Field("m_oppGold_AgeI", &V::m_oppGold_AgeI);
  p_fields.Field("m_oppGold_AgeII", &V::m_oppGold_AgeII);
  p_fields.Field("m_playerDiscardCount", &V::m_playerDiscardCount);
  p_fields.Field("m_playerDiscardCount_AgeI", &V::m_playerDiscardCount_AgeI);
  p_fields.Field("m_playerDiscardCount_AgeII", &V::m_playerDiscardCount_AgeII);
  p_fields.Field("m_playerDiscardCount_AgeIII", &V::m_playerDiscardCount_AgeIII);
  p_fields.Field("m_playerLastSymbolEarned", &V::m_playerLastSymbolEarned);
  p_fields.Field("m_networkState", &V::m_networkState);
}

// Brings the statistics back to their starting values. A new counter has to be added here as well,
// or it carries its value over from one match to the next.
void AchievementValidator::ResetStatistics() {
  for (IntVariable* statistic : {m_chainedCard,
                                 m_cardResourceBuiltAtAgeIII,
                                 m_blueCardMissed,
                                 m_brownCardMissed,
                                 m_greyCardMissed,
                                 m_yellowCardMissed,
                                 m_shieldsAgeI,
                                 m_militaryTrackPositionAgeI,
                                 m_militaryTrackPositionAgeII,
                                 m_militaryTrackPositionAgeIII,
                                 m_playerSymbolsAgeI,
                                 m_playerSymbolsAgeII,
                                 m_playerSymbolsAgeIII,
                                 m_oppSymbolsAgeI,
                                 m_oppSymbolsAgeII,
                                 m_oppSymbolsAgeIII,
                                 m_playerVictoryPointsAgeI,
                                 m_playerVictoryPointsAgeII,
                                 m_opponentVictoryPointsAgeI,
                                 m_opponentVictoryPointsAgeII,
                                 m_destroyedCards_Brown,
                                 m_destroyedCards_Grey,
                                 m_playerTurnInARow,
                                 m_playerTotalObelonGoldCost,
                                 m_playerTotalResourceBought,
                                 m_playerEconomyMax,
                                 m_oppResourceCostMax,
                                 m_playerGold_AgeI,
                                 m_playerGold_AgeII,
                                 m_oppGold_AgeI,
                                 m_oppGold_AgeII,
                                 m_playerDiscardCount,
                                 m_playerDiscardCount_AgeI,
                                 m_playerDiscardCount_AgeII,
                                 m_playerDiscardCount_AgeIII})
    Set(statistic, 0);
  // -1: that age has not ended.
  Set(m_playerObelonsBuilt_AgeI, -1);
  // The distinction matters to comparisons: "equal to 0" holds only when the age ended with
  // nothing built, whereas "less than 1" also holds for -1, before the age has ended.
  Set(m_playerObelonsBuilt_AgeIII, -1);
  // The current streak is kept apart from its recorded maximum, so both have to be cleared.
  m_currentPlayerTurnInARow = 0;
  if (m_playerLastSymbolEarned != nullptr) m_playerLastSymbolEarned->Value(nullptr);
}

// Links or unlinks the five events this class handles beyond those of its base. Using one list for
// both directions keeps them in step.
void AchievementValidator::SubscribeOwn(bool p_subscribe) {
  using Zelmor::EventExtensions;
  EventExtensions::Link(p_subscribe, m_chainEvent, this, &AchievementValidator::HandleChainEvent);
  // The listener is passed as the base class here, unlike in the other four links. Linking and
  // unlinking share this call, so both use the same listener type.
  EventExtensions::Link(p_subscribe, m_ageEnd, static_cast<GameEventsHandler*>(this),
                        &AchievementValidator::HandleAgeEnd);
  EventExtensions::Link(p_subscribe, m_onNewTurn, this, &AchievementValidator::HandleNewTurn);
  EventExtensions::Link(p_subscribe, m_onPurchaseEvent, this, &AchievementValidator::HandlePurchase);
  EventExtensions::Link(p_subscribe, m_symbolEarned, this, &AchievementValidator::HandleScientificSymbolAdded);
}

void AchievementValidator::OnEnable() {
  // Comes before the links, so no event is counted and then wiped by the reset.
  ResetStatistics();
  GameEventsHandler::OnEnable();
  SubscribeOwn(true);
}

void AchievementValidator::OnDisable() {
  GameEventsHandler::OnDisable();
  SubscribeOwn(false);
}

// Moves the missed counter of the card's colour by p_step: 1 when the card is lost to the local
// player, -1 when it is recovered. Colours are compared by identity with the four held by the
// element manager, and a card of another colour changes nothing.
void AchievementValidator::CountMissed(const CardElement* p_card, int p_step) {
  if (p_card == nullptr || m_elementManager == nullptr) return;
  const CardColor* color = p_card->CardColor();
  if (color == nullptr) return;
  if (color == m_elementManager->BlueCard())
    Add(m_blueCardMissed, p_step);
  else if (color == m_elementManager->BrownCard())
    Add(m_brownCardMissed, p_step);
  else if (color == m_elementManager->GreyCard())
    Add(m_greyCardMissed, p_step);
  else if (color == m_elementManager->YellowCard())
    Add(m_yellowCardMissed, p_step);
}

// Shared by the normal build and the build from the discard, so a resource card counts either way
// as long as the local player builds it in age 3.
void AchievementValidator::CountResourceCardAtAgeIII(const PlayerSO* p_player, const CardElement* p_card) {
  if (!IsLocal(p_player) || m_elementManager == nullptr || ValueOf(m_currentAge) != 3) return;
  if (m_elementManager->IsResourceCard(p_card)) Add(m_cardResourceBuiltAtAgeIII, 1);
}

void AchievementValidator::OnCardBuilt(PlayerSO* p_player, CardElement* p_card) {
  if (p_player == nullptr) return;
  CountResourceCardAtAgeIII(p_player, p_card);
  // A card built by the opponent is out of the local player's reach, so it counts as missed.
  if (!IsLocal(p_player)) CountMissed(p_card, 1);
}

// A sold card counts as missed whoever sold it, while the discard counters follow the local player
// alone. If the local player sells a blue card in age 2, m_blueCardMissed, m_playerDiscardCount
// and m_playerDiscardCount_AgeII each rise by 1.
void AchievementValidator::OnCardSold(PlayerSO* p_player, CardElement* p_card) {
  if (p_player == nullptr) return;
  CountMissed(p_card, 1);
  if (!IsLocal(p_player)) return;
  Add(m_playerDiscardCount, 1);
  switch (ValueOf(m_currentAge)) {
    case 1:
      Add(m_playerDiscardCount_AgeI, 1);
      break;
    case 2:
      Add(m_playerDiscardCount_AgeII, 1);
      break;
    case 3:
      Add(m_playerDiscardCount_AgeIII, 1);
      break;
    // Outside ages 1 to 3 the sale is still in the overall count but in none of the counts by age.
    default:
      break;
  }
}

// The missed count depends on whose card was destroyed, the grey and brown counts do not: they
// rise for either target, and the player who caused the loss is not looked at.
void AchievementValidator::OnCardDestroyed(PlayerSO* /*p_player*/, PlayerSO* p_target, CardElement* p_card) {
  if (p_target == nullptr) return;
  if (!IsLocal(p_target)) CountMissed(p_card, 1);
  if (p_card == nullptr || m_elementManager == nullptr) return;
  if (p_card->CardColor() == m_elementManager->GreyCard())
    Add(m_destroyedCards_Grey, 1);
  else if (p_card->CardColor() == m_elementManager->BrownCard())
    Add(m_destroyedCards_Brown, 1);
}

void AchievementValidator::OnCardBuiltFromDiscard(PlayerSO* p_player, CardElement* p_card) {
  CountResourceCardAtAgeIII(p_player, p_card);
  // Undoes the 1 that OnCardSold() added when the card went to the discard. A card the opponent
  // takes from there stays missed, so nothing changes for it.
  if (IsLocal(p_player)) CountMissed(p_card, -1);
}

// The local player's obelon adds its total gold cost. The opponent's uses up a card the local
// player can no longer get, so that card counts as missed.
void AchievementValidator::OnObelonBuilt(PlayerSO* p_player, ObelonElement* /*p_obelon*/, CardElement* p_card,
                                         const Purchase& p_purchase) {
  if (p_player == nullptr) return;
  if (IsLocal(p_player))
    Add(m_playerTotalObelonGoldCost, p_purchase.GetTotalGoldCost());
  else
    CountMissed(p_card, 1);
}

void AchievementValidator::OnAgeEnd(int p_age) {
  const std::int32_t frontline = m_militaryTrack != nullptr ? m_militaryTrack->Frontline() : 0;
  // Counts the local player's obelons that are built, skipping null entries. It is a lambda so
  // that the count runs only for an age that records it.
  const auto builtObelons = [this] {
    if (m_playerObelons == nullptr) return 0;
    const auto& obelons = m_playerObelons->Objects();
    return static_cast<std::int32_t>(std::count_if(obelons.begin(), obelons.end(), [](const ObelonElement* p_obelon) {
      return p_obelon != nullptr && p_obelon->IsBuild();
    }));
  };
  // What each age's end records; an empty entry records nothing.
  struct Snapshot {
    // The rows below are filled by position and these members share one type, so swapping two of
    // them would still compile but write values into the wrong statistics.
    IntVariable *position, *playerSymbols, *oppSymbols, *playerPoints, *oppPoints, *playerGold, *oppGold, *obelons;
  };
  const Snapshot snapshots[] = {
      {m_militaryTrackPositionAgeI, m_playerSymbolsAgeI, m_oppSymbolsAgeI, m_playerVictoryPointsAgeI,
       m_opponentVictoryPointsAgeI, m_playerGold_AgeI, m_oppGold_AgeI, m_playerObelonsBuilt_AgeI},
      {m_militaryTrackPositionAgeII, m_playerSymbolsAgeII, m_oppSymbolsAgeII, m_playerVictoryPointsAgeII,
       m_opponentVictoryPointsAgeII, m_playerGold_AgeII, m_oppGold_AgeII, nullptr},
      {m_militaryTrackPositionAgeIII, m_playerSymbolsAgeIII, m_oppSymbolsAgeIII, nullptr, nullptr, nullptr, nullptr,
       m_playerObelonsBuilt_AgeIII},
  };
  // Guards the table lookup: age 1 maps to index 0 and age 3 to index 2, and other values record
  // nothing.
  if (p_age < 1 || p_age > 3) return;
  const Snapshot& at = snapshots[p_age - 1];
  // Shields are recorded for the first age alone, so they have no column in the table.
  if (p_age == 1) Set(m_shieldsAgeI, ValueOf(m_playerShields));
  Set(at.position, frontline);
  Set(at.playerSymbols, DistinctSymbols(m_playerSymbols));
  Set(at.oppSymbols, DistinctSymbols(m_oppSymbols));
  Set(at.playerPoints, ValueOf(m_playerScore));
  Set(at.oppPoints, ValueOf(m_oppScore));
  Set(at.playerGold, ValueOf(m_playerGold));
  Set(at.oppGold, ValueOf(m_oppGold));
  // Replaces the -1 set at the start, so a result of 0 now means the age ended with no obelon
  // built. The null check spares the count in age II; the other columns leave null to Set().
  if (at.obelons != nullptr) Set(at.obelons, builtObelons());
}

// Collects the newly earned achievements in a map from achievement ID to 1 and sends them in a
// single event. When nothing was earned, no event is raised.
void AchievementValidator::OnGameOver() {
  // Logged out: the match's achievements are not kept for later.
  if (m_networkState == nullptr || !m_networkState->IsLogged() || m_achievementsData == nullptr) return;
  Zelmor::IO::IntIntMap validated;
  for (const Achievement* achievement : m_achievementsData->Achievements()) {
    // Achievements already completed are passed over, so they are not reported again after later
    // matches.
    if (achievement == nullptr || achievement->IsCompleted()) continue;
    if (achievement->IsValidated()) validated[achievement->ID()] = 1;
  }
  if (!validated.empty() && m_progressAchievementEvent != nullptr) m_progressAchievementEvent->Raise({validated});
}

// Expects player, card and link in that order. Card and link are not used afterwards, but reading
// them confirms that the arguments have the expected shape before the chain is counted.
void AchievementValidator::HandleChainEvent(Zelmor::Event&, const Zelmor::Args& p_args) {
  PlayerSO* player = nullptr;
  CardElement* card = nullptr;
  ChainLinkElement* link = nullptr;
  if (ReadExact(p_args, player, card, link) && IsLocal(player)) Add(m_chainedCard, 1);
}

void AchievementValidator::HandleNewTurn(Zelmor::Event&, const Zelmor::Args& p_args) {
  PlayerSO* player = nullptr;
  if (!ReadExact(p_args, player) || player == nullptr) return;
  // The opponent's turn ends the streak. Turns of local, local, opponent, local give 1, 2, 0, 1,
  // and the recorded maximum stays at 2. Arguments without a player leave the streak untouched.
  m_currentPlayerTurnInARow = IsLocal(player) ? m_currentPlayerTurnInARow + 1 : 0;
  RaiseTo(m_playerTurnInARow, m_currentPlayerTurnInARow);
}

// For the local player this counts how many resources were bought, not what they cost: two entries
// add 2. For the opponent it keeps the highest price paid for a single resource: prices of 2 and 5
// after an earlier maximum of 3 give 5.
void AchievementValidator::HandlePurchase(Zelmor::Event&, const Zelmor::Args& p_args) {
  PlayerSO* payer = nullptr;
  Purchase purchase;
  if (!ReadExact(p_args, payer, purchase) || payer == nullptr) return;
  if (IsLocal(payer)) {
    Add(m_playerTotalResourceBought, static_cast<std::int32_t>(purchase.ResourcesToBuy().size()));
    return;
  }
  // Looked up once for the whole purchase. Without a player set, the opponent's maximum is still
  // kept but m_playerEconomyMax is not.
  const bool economy = m_player != nullptr && m_player->HasEconomy();
  for (const Purchase::RscAndCost& bought : purchase.ResourcesToBuy()) {
    RaiseTo(m_oppResourceCostMax, bought.Cost);
    if (economy) RaiseTo(m_playerEconomyMax, bought.Cost);
  }
}

// Expects container, symbol and player in that order. Each symbol the local player earns replaces
// the one before, so at game over the variable holds the latest; the opponent's symbols leave it
// unchanged.
void AchievementValidator::HandleScientificSymbolAdded(Zelmor::Event&, const Zelmor::Args& p_args) {
  ScientificSymbolsContainer* container = nullptr;
  ScientificSymbol* symbol = nullptr;
  PlayerSO* player = nullptr;
  if (!ReadExact(p_args, container, symbol, player)) return;
  if (IsLocal(player) && m_playerLastSymbolEarned != nullptr) m_playerLastSymbolEarned->Value(symbol);
}

}  // namespace Tarvo
