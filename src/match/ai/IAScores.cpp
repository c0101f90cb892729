/*
 * Keeps six category scores for one candidate on its own copy of the simulated match, and
 * estimates how many cards, shields and symbols are still to come. The point of view decides which
 * side of the copy is being scored, and the side accessors all follow from it. Scores enter
 * through AddScore, are merged from another record by Add and are read through GetTotalScore; the
 * last two treat the largest value as a supremacy mark and keep it finite. The estimates change
 * nothing: they count what the copy shows, then add fixed figures chosen by the age.
 */
#include "match/ai/IAScores.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "common/variables/Variables.h"
#include "game/model/CardElement.h"
#include "game/model/ElementManager.h"
#include "game/model/GameAccessors.h"
#include "game/model/IPlayerController.h"
#include "game/model/ObelonElement.h"
#include "game/model/PowerContext.h"
#include "game/model/SOManagers.h"
#include "match/ai/BrainIA.h"
#include "match/ai/IAValues.h"

namespace Tarvo {

namespace {

// Serves both as the clamp bound of the total and as the mark IsMaximal looks for, so the two must
// stay the same value.
constexpr float k_largest = IAValues::SupremacyValue;

// A missing registry or counter reads as age 0, which the estimates treat as the time before the
// first age.
int AgeOf(const GameAccessors* p_accessors) {
  const Zelmor::IntVariable* age = p_accessors != nullptr ? p_accessors->AgeCounter() : nullptr;
  return age != nullptr ? age->Value() : 0;
}

// The column of the age tables: 0 or less, 1, 2, 3 or more.
std::size_t AgeColumn(int p_age) { return p_age <= 0 ? 0 : (p_age >= 3 ? 3 : static_cast<std::size_t>(p_age)); }

// A null value is never found, even in a list that holds null, so an element the manager lacks
// counts as absent.
template <class TList, class T>
bool Contains(const TList& p_list, const T* p_value) {
  return p_value != nullptr && std::find(p_list.begin(), p_list.end(), p_value) != p_list.end();
}

using SymbolSet = InlineList<const ScientificSymbol*, 16>;

}  // namespace

IAScores::IAScores(const IAPAradigm& p_paradigm, Element* p_element, Tarvo::BrainIA* p_brain, SimulationPov p_pov)
    : m_scoreElement(p_element), m_simulationTarget(p_pov), m_paradigm(p_paradigm), m_brainIA(p_brain) {}

IAPlayerParadigm& IAScores::CurrentTargetPlayerParadigm() {
  return m_simulationTarget == SimulationPov::Player ? m_paradigm.PlayerParadigm() : m_paradigm.OpponentParadigm();
}

const IAPlayerParadigm& IAScores::CurrentTargetPlayerParadigm() const {
  return m_simulationTarget == SimulationPov::Player ? m_paradigm.PlayerParadigm() : m_paradigm.OpponentParadigm();
}

// Follows the link held by the scored side, so with the Opponent point of view it leads back
// across the match. The link is dereferenced unchecked and must be set on both sides first.
IAPlayerParadigm& IAScores::CurrentTargetOpponentParadigm() {
  return *CurrentTargetPlayerParadigm().OpponentParadigm();
}

const IAPlayerParadigm& IAScores::CurrentTargetOpponentParadigm() const {
  return *CurrentTargetPlayerParadigm().OpponentParadigm();
}

IPlayerController* IAScores::PlayerController() const { return CurrentTargetPlayerParadigm().PlayerController(); }

PlayerSO* IAScores::PlayerSO() const {
  IPlayerController* controller = PlayerController();
  return controller != nullptr ? controller->Player() : nullptr;
}

GameAccessors* IAScores::GameAccessors() const { return m_brainIA != nullptr ? m_brainIA->GameAccessors() : nullptr; }

int IAScores::AgeCounter() const { return AgeOf(GameAccessors()); }

// Without a brain, the weights come from default settings. With a weight of 1.5, a score of 4 adds
// 6, or 4 when already pondered.
void IAScores::AddScore(ScoreCategory p_category, float p_score, bool p_alreadyPondered) {
  static const IASettings s_defaults;
  const IASettings& settings = m_brainIA != nullptr ? m_brainIA->BrainSettings() : s_defaults;
  float* score = nullptr;
  float weight = 1.0f;
  switch (p_category) {
    case ScoreCategory::MilitaryScore:
      score = &MilitaryScore;
      weight = settings.militaryAgressivity;
      break;
    case ScoreCategory::ScientificScore:
      score = &ScientificScore;
      weight = settings.scientificAgressivity;
      break;
    case ScoreCategory::VictoryPointScore:
      score = &VictoryPointScore;
      weight = settings.victoryPointsAgressivity;
      break;
    case ScoreCategory::ResourceScore:
      score = &ResourceScore;
      weight = settings.resourcesAgressivity;
      break;
    case ScoreCategory::EconomyScore:
      score = &EconomyScore;
      weight = settings.economyAgressivity;
      break;
    case ScoreCategory::TacticScore:
      score = &TacticScore;
      weight = settings.tacticAgressivity;
      break;
    default:
      // Leaves before the dereference below, since no score was selected.
      return;
  }
  *score += p_alreadyPondered ? p_score : weight * p_score;
}

float IAScores::GetTotalScore() const {
  // Two supremacy scores would overflow a float to infinity; a double holds the sum, and the clamp
  // brings it back to a value IsMaximal recognises.
  double sum = static_cast<double>(MilitaryScore);
  sum += static_cast<double>(ScientificScore);
  sum += static_cast<double>(VictoryPointScore);
  sum += static_cast<double>(ResourceScore);
  sum += static_cast<double>(EconomyScore);
  sum += static_cast<double>(TacticScore);
  if (sum >= static_cast<double>(k_largest)) {
    return k_largest;
  }
  if (sum <= -static_cast<double>(k_largest)) {
    return -k_largest;
  }
  return static_cast<float>(sum);
}

bool IAScores::IsMaximal(float p_score) {
  // The tolerance is about a millionth of the largest value, so a score that lost a little to
  // rounding still counts. Infinity does not: its tolerance is infinite too, and the strict
  // comparison fails.
  const float tolerance =
      std::max(1e-6f * std::max(std::fabs(p_score), k_largest), 8.0f * std::numeric_limits<float>::denorm_min());
  return std::fabs(k_largest - p_score) < tolerance;
}

void IAScores::Add(const IAScores& p_other) {
  // Both arrays must list the categories in the same order, as they are paired by index.
  float* const mine[] = {&MilitaryScore, &ScientificScore, &VictoryPointScore,
                         &ResourceScore, &EconomyScore,    &TacticScore};
  const float theirs[] = {p_other.MilitaryScore, p_other.ScientificScore, p_other.VictoryPointScore,
                          p_other.ResourceScore, p_other.EconomyScore,    p_other.TacticScore};
  for (std::size_t i = 0; i < 6; ++i) {
    // A maximal score is set, not summed: adding two would give infinity, and a large negative
    // score could pull one below the mark.
    if (IsMaximal(*mine[i]) || IsMaximal(theirs[i])) {
      *mine[i] = k_largest;
    } else {
      *mine[i] += theirs[i];
    }
  }
  // These flags are only ever raised here. HasReplayPower, CardToUse, OpenOpponentSupremacy and
  // CloseNextTurnSupremacy keep this record's own values.
  LeadToMilitarySupremacy = LeadToMilitarySupremacy || p_other.LeadToMilitarySupremacy;
  LeadToScientificySupremacy = LeadToScientificySupremacy || p_other.LeadToScientificySupremacy;
  AvoidMilitarySupremacy = AvoidMilitarySupremacy || p_other.AvoidMilitarySupremacy;
  AvoidScientificySupremacy = AvoidScientificySupremacy || p_other.AvoidScientificySupremacy;
}

// A coin is worth more to a poor side than to a rich one. Both limits belong to the middle band:
// with coinMin 3 and coinMax 10, holding 3 or 10 coins gives 0.875.
float IAScores::GetCoinValue(const IAPlayerParadigm& p_side, const Tarvo::BrainIA* p_brain) {
  static const IASettings s_defaults;
  const IASettings& settings = p_brain != nullptr ? p_brain->BrainSettings() : s_defaults;
  const int gold = p_side.Gold();
  if (gold < settings.coinMin) {
    return 1.75f;
  }
  if (gold > settings.coinMax) {
    return 0.35f;
  }
  return 0.875f;
}

int IAScores::GetPlayableCardElementLeft(const CardColor* p_color) const {
  const SimulatedCardsPyramid& layout = m_paradigm.CardsPyramid();
  int count = 0;
  for (std::size_t i = 0; i < layout.SlotCount(); ++i) {
    const CardElement* card = layout.SlotCard(i);
    // Colours are compared by identity, and a card counts whether or not it can be taken now.
    if (card != nullptr && card->m_color == p_color) {
      ++count;
    }
  }
  return count;
}

int IAScores::GetPlayableCardElementLeftEstimation(const CardColor* p_color) const {
  const int inLayout = GetPlayableCardElementLeft(p_color);
  const ElementManager* elements = PowerContext::Elements();
  // A null colour must leave here, or it could match a row whose own colour is null.
  if (elements == nullptr || p_color == nullptr) {
    return inLayout;
  }
  struct Row {
    const CardColor* color;
    int perAge[4];
  };
  // Each row gives the cards to add to the layout's count, by age column. Three red cards in the
  // layout at age 2 give 3 + 5 = 8; from age 3 on, the layout alone counts. The last row is the
  // sum of the grey and brown ones.
  const Row rows[] = {
      {elements->RedCard(), {14, 10, 5, 0}},   {elements->BlueCard(), {13, 10, 6, 0}},
      {elements->GreyCard(), {4, 2, 0, 0}},    {elements->BrownCard(), {9, 3, 0, 0}},
      {elements->GreenCard(), {12, 8, 4, 0}},  {elements->PurpleCard(), {3, 3, 3, 0}},
      {elements->YellowCard(), {13, 9, 5, 0}}, {elements->ResourceCard(), {13, 5, 0, 0}},
  };
  const std::size_t column = AgeColumn(AgeCounter());
  for (const Row& row : rows) {
    if (row.color == p_color) {
      return inLayout + row.perAge[column];
    }
  }
  return inLayout;
}

int IAScores::GetShieldLeftInPyramid(bool p_withStrategy) const {
  const ElementManager* elements = PowerContext::Elements();
  const CardColor* red = elements != nullptr ? elements->RedCard() : nullptr;
  if (red == nullptr) {
    return 0;
  }
  return m_paradigm.CardsPyramid().RedShieldsLeft(p_withStrategy ? 1 : 0);
}

int IAScores::GetPlayableShieldLeftEstimation(const IAPlayerParadigm& p_side) const {
  const ElementManager* elements = PowerContext::Elements();
  // The null check keeps a missing strategy token from counting as held.
  const bool strategy = elements != nullptr && p_side.HasProgress(elements->StrategyProgress()) &&
                        elements->StrategyProgress() != nullptr;
  int shields = GetShieldLeftInPyramid(strategy);
  const int age = AgeCounter();
  // Adds a fixed figure for later ages: 4 shields in the layout at age 1 give 24, or 34 if 4 was
  // counted with strategy. From age 3 on nothing is added.
  if (age <= 0) {
    shields += strategy ? 38 : 24;
  } else if (age == 1) {
    shields += strategy ? 30 : 20;
  } else if (age == 2) {
    shields += strategy ? 17 : 12;
  }
  // Once no more monuments can be built, the shields two of them could bring are left out.
  if (elements == nullptr || m_paradigm.BuildableObelonLeft() < 1) {
    return shields;
  }
  if (p_side.HasUnbuiltObelon(elements->TitanObelon())) {
    shields += 2;
  }
  if (p_side.HasUnbuiltObelon(elements->SepulchreObelon())) {
    // Just one discarded card is counted, the red one with the most shields. A best of 2 adds 2,
    // or 3 with strategy; a best of 0 adds nothing, not even the strategy shield.
    int best = 0;
    for (const CardElement* card : m_paradigm.DiscardCards()) {
      if (card != nullptr && card->m_color == elements->RedCard() && elements->RedCard() != nullptr) {
        best = std::max(best, static_cast<int>(card->DoGiveShield()));
      }
    }
    if (best > 0) {
      shields += best + (strategy ? 1 : 0);
    }
  }
  return shields;
}

int IAScores::GetNewSymbolsAvailableEstimation(const IAPlayerParadigm& p_side) const {
  const ElementManager* elements = PowerContext::Elements();
  const SOManagers* managers = SOManagers::Instance();
  // The age comes from the global managers here, not from the brain, so it may be known on a
  // record without one.
  const int age = AgeOf(managers != nullptr ? managers->GameAccessors() : nullptr);
  // Starts with the side's own symbols and grows with each new one found, so that no symbol is
  // counted twice.
  SymbolSet held;
  for (const auto& [symbol, count] : p_side.ScientificSymbols()) {
    held.push_back(symbol);
  }
  bool pair = false;
  int count = 0;
  // The symbols of green cards, read into the snapshot (null for any other card).
  auto passOverGreen = [&](const ScientificSymbol* p_symbol) {
    if (p_symbol == nullptr) {
      return;
    }
    const ScientificSymbol* symbol = p_symbol;
    // A symbol already in the set means a pair can be made, with one the side holds or one met
    // earlier. If the side holds A and the layout shows A, B, B at age 3, the count is 1 and pair
    // is true.
    if (Contains(held, static_cast<const ScientificSymbol*>(symbol))) {
      pair = true;
    } else {
      held.push_back(symbol);
      ++count;
    }
  };
  // Up to age 1 the layout is not read: a flat 6 is taken and a pair is assumed.
  if (age <= 1) {
    count = 6;
    pair = true;
  } else {
    const SimulatedCardsPyramid& layout = m_paradigm.CardsPyramid();
    // Visits the set bits from the lowest up, clearing one per turn: a mask of binary 10100 gives
    // slots 2 and 4.
    for (uint32_t slots = layout.GreenSymbolSlots(); slots != 0; slots &= slots - 1) {
      passOverGreen(layout.SlotGreenSymbol(static_cast<std::size_t>(std::countr_zero(slots))));
    }
    if (age < 3) {
      count += 2;
      pair = true;
    }
  }
  if (elements == nullptr) {
    return count;
  }
  const ScientificSymbol* balance = elements->BalanceScientificSymbol();
  const bool lawOnBoard = Contains(m_paradigm.BoardProgress(), elements->LawProgress());
  if (m_paradigm.BuildableObelonLeft() >= 1) {
    // Must run before the pair test at the end, since a discarded symbol can complete a pair.
    if (p_side.HasUnbuiltObelon(elements->SepulchreObelon())) {
      for (const ScientificSymbol* symbol : m_paradigm.Snapshot().discardGreenSymbols) {
        passOverGreen(symbol);
      }
    }
    // With the law token on the board, the balance symbol is left to the pair test below.
    if (p_side.HasUnbuiltObelon(elements->GrandArchiveObelon()) && !lawOnBoard && balance != nullptr &&
        !Contains(held, balance)) {
      held.push_back(balance);
      ++count;
    }
  }
  if (pair && lawOnBoard && balance != nullptr && !Contains(held, balance)) {
    held.push_back(balance);
    ++count;
  }
  return count;
}

}  // namespace Tarvo
