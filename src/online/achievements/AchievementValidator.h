/*
 * Ties match events to shared counters for the local player. Input arrives two ways: as typed
 * overrides of GameEventsHandler callbacks, and as raw argument lists for the Handle methods,
 * whose events are extra to the base class. The model pointers are the values to read, the
 * statistics pointers are the variables to write, and IsLocal tells whether a player reference is
 * the local one. All these links are raw pointers that start null, so they have to be filled in
 * before they are dereferenced.
 */
#pragma once

#include <cstdint>

#include "common/events/Event.h"
#include "common/variables/Variables.h"
#include "match/control/GameEventsHandler.h"
#include "online/achievements/AchievementTypes.h"
#include "platform/engine/FieldList.h"

namespace Tarvo {

// Only pointers to these types appear below, so declarations are enough here; code that
// dereferences them needs their full headers. PlayerSO, ObelonElement, Purchase and SyncSymbolSO
// are not declared here and have to come in through the includes.
class AchievementsSO;
class CardElement;
class ElementManager;
class MilitaryTrack;
class NetworkStateSO;
class ObelonsContainer;
class ScientificSymbolsContainer;

// Keeps the local player's statistics of one match in shared variables, for the achievement conditions
// to compare, and at game over, when an account is logged in, raises the progress event with each
// newly validated achievement's id mapped to 1.
class AchievementValidator : public GameEventsHandler {
 public:
  static constexpr const char* k_tag = "AchievementValidator";

  // Catalogue and output.
  AchievementsSO* m_achievementsData = nullptr;
  // [IntIntMap]
  Zelmor::Event* m_progressAchievementEvent = nullptr;

  // Model read.
  ElementManager* m_elementManager = nullptr;
  // The identity IsLocal compares against. While it is null, no player counts as local.
  PlayerSO* m_player = nullptr;
  Zelmor::IntVariable* m_playerShields = nullptr;
  Zelmor::IntVariable* m_playerGold = nullptr;
  Zelmor::IntVariable* m_oppGold = nullptr;
  ScientificSymbolsContainer* m_playerSymbols = nullptr;
  ScientificSymbolsContainer* m_oppSymbols = nullptr;
  MilitaryTrack* m_militaryTrack = nullptr;
  Zelmor::IntVariable* m_currentAge = nullptr;
  Zelmor::IntVariable* m_playerScore = nullptr;
  Zelmor::IntVariable* m_oppScore = nullptr;
  ObelonsContainer* m_playerObelons = nullptr;

  // Extra events: [PlayerSO, CardElement, ChainLinkElement], [int age], [PlayerSO, ...],
  // [PlayerSO, Purchase], [ScientificSymbolsContainer, ScientificSymbol, PlayerSO].
  Zelmor::Event* m_chainEvent = nullptr;
  // Its single int has the shape of OnAgeEnd's parameter, while the other four events of this
  // group have a Handle method below that takes raw arguments.
  Zelmor::Event* m_ageEnd = nullptr;
  Zelmor::Event* m_onNewTurn = nullptr;
  Zelmor::Event* m_onPurchaseEvent = nullptr;
  Zelmor::Event* m_symbolEarned = nullptr;

  // Statistics written.
  Zelmor::IntVariable* m_chainedCard = nullptr;
  Zelmor::IntVariable* m_cardResourceBuiltAtAgeIII = nullptr;
  // The four missed counters are separate variables, one for each colour CountMissed tells apart.
  Zelmor::IntVariable* m_blueCardMissed = nullptr;
  Zelmor::IntVariable* m_brownCardMissed = nullptr;
  Zelmor::IntVariable* m_greyCardMissed = nullptr;
  Zelmor::IntVariable* m_yellowCardMissed = nullptr;
  // The variables with an age in their name hold one figure per age, so a later age need not
  // overwrite what an earlier one left. Not every statistic has all three: shields have only Age
  // I.
  Zelmor::IntVariable* m_shieldsAgeI = nullptr;
  Zelmor::IntVariable* m_militaryTrackPositionAgeI = nullptr;
  Zelmor::IntVariable* m_militaryTrackPositionAgeII = nullptr;
  Zelmor::IntVariable* m_militaryTrackPositionAgeIII = nullptr;
  Zelmor::IntVariable* m_playerSymbolsAgeI = nullptr;
  Zelmor::IntVariable* m_playerSymbolsAgeII = nullptr;
  Zelmor::IntVariable* m_playerSymbolsAgeIII = nullptr;
  Zelmor::IntVariable* m_oppSymbolsAgeI = nullptr;
  Zelmor::IntVariable* m_oppSymbolsAgeII = nullptr;
  Zelmor::IntVariable* m_oppSymbolsAgeIII = nullptr;
  Zelmor::IntVariable* m_playerVictoryPointsAgeI = nullptr;
  Zelmor::IntVariable* m_playerVictoryPointsAgeII = nullptr;
  Zelmor::IntVariable* m_opponentVictoryPointsAgeI = nullptr;
  Zelmor::IntVariable* m_opponentVictoryPointsAgeII = nullptr;
  Zelmor::IntVariable* m_destroyedCards_Brown = nullptr;
  Zelmor::IntVariable* m_destroyedCards_Grey = nullptr;
  Zelmor::IntVariable* m_playerObelonsBuilt_AgeI = nullptr;
  Zelmor::IntVariable* m_playerObelonsBuilt_AgeIII = nullptr;
  // The shared counterpart of the private m_currentPlayerTurnInARow, which other code can read
  // only through the getter.
  Zelmor::IntVariable* m_playerTurnInARow = nullptr;
  Zelmor::IntVariable* m_playerTotalObelonGoldCost = nullptr;
  Zelmor::IntVariable* m_playerTotalResourceBought = nullptr;
  Zelmor::IntVariable* m_playerEconomyMax = nullptr;
  Zelmor::IntVariable* m_oppResourceCostMax = nullptr;
  Zelmor::IntVariable* m_playerGold_AgeI = nullptr;
  Zelmor::IntVariable* m_playerGold_AgeII = nullptr;
  Zelmor::IntVariable* m_oppGold_AgeI = nullptr;
  Zelmor::IntVariable* m_oppGold_AgeII = nullptr;
  // A match-wide count beside the three per-age ones, so a reset has four discard variables to
  // cover.
  Zelmor::IntVariable* m_playerDiscardCount = nullptr;
  Zelmor::IntVariable* m_playerDiscardCount_AgeI = nullptr;
  Zelmor::IntVariable* m_playerDiscardCount_AgeII = nullptr;
  Zelmor::IntVariable* m_playerDiscardCount_AgeIII = nullptr;
  SyncSymbolSO* m_playerLastSymbolEarned = nullptr;

  // Account state.
  NetworkStateSO* m_networkState = nullptr;

  static void Describe(Zelmor::Engine::FieldList<AchievementValidator>& p_fields);

  // The running count of the local player's consecutive turns.
  std::int32_t CurrentPlayerTurnInARow() const { return m_currentPlayerTurnInARow; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

  void OnCardBuilt(PlayerSO* p_player, CardElement* p_card) override;
  void OnCardSold(PlayerSO* p_player, CardElement* p_card) override;
  // Two players arrive here, so which one is tested with IsLocal decides whose destruction is
  // counted.
  void OnCardDestroyed(PlayerSO* p_player, PlayerSO* p_target, CardElement* p_card) override;
  void OnCardBuiltFromDiscard(PlayerSO* p_player, CardElement* p_card) override;
  void OnObelonBuilt(PlayerSO* p_player, ObelonElement* p_obelon, CardElement* p_card,
                     const Purchase& p_purchase) override;
  void OnAgeEnd(int p_age) override;
  void OnGameOver() override;

  // The Handle methods get untyped arguments, so each must read them in the order its event lists
  // them; the compiler cannot catch a mismatch.
  void HandleChainEvent(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  void HandleNewTurn(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  void HandlePurchase(Zelmor::Event& p_event, const Zelmor::Args& p_args);
  void HandleScientificSymbolAdded(Zelmor::Event& p_event, const Zelmor::Args& p_args);

 private:
  void ResetStatistics();
  // One flag selects linking or unlinking, which lets both directions share a single list of
  // events.
  void SubscribeOwn(bool p_subscribe);
  // The missed counter of the card's colour (blue, brown, grey, yellow), moved by p_step.
  void CountMissed(const CardElement* p_card, int p_step);
  void CountResourceCardAtAgeIII(const PlayerSO* p_player, const CardElement* p_card);
  // Compares addresses, not contents, so another object describing the same player is not local.
  // The null test comes first because two null pointers would otherwise compare equal, and an
  // event without a player would count as local while m_player is unset.
  bool IsLocal(const PlayerSO* p_player) const { return p_player != nullptr && p_player == m_player; }

  std::int32_t m_currentPlayerTurnInARow = 0;
};

}  // namespace Tarvo
