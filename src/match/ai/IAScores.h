#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <optional>
#include <vector>

#include "game/model/InlineList.h"
#include "match/ai/IABrainTracer.h"
#include "match/ai/IADecision.h"
#include "match/ai/IAPAradigm.h"

namespace Tarvo {

class BrainIA;
class CardColor;
class CardElement;
class ChainLinkElement;
class Element;
class GameAccessors;
class IPlayerController;
class ObelonElement;
class ProgressElement;
class PlayerSO;
class ResourceElement;
class ScientificSymbol;

// The evaluation of one candidate (a card, a monument or a progress token) from one side's point of view,
// on its own copy of the simulated match: six weighted category scores and the supremacy flags.
class IAScores {
 public:
  static constexpr const char* k_tag = "IAScores";
  static constexpr int32_t DefaultDeepness = 0;

  enum class SimulationPov : int32_t {
    Player = 0,
    Opponent = 1,
  };
  using ScoreCategory = IABrainTracer::ScoreCategory;

  // Copies p_paradigm (one level deeper) for this evaluation.
  IAScores(const IAPAradigm& p_paradigm, Element* p_element, BrainIA* p_brain, SimulationPov p_pov);
  IAScores(const IAScores&) = delete;
  IAScores& operator=(const IAScores&) = delete;

  Element* ScoreElement() const { return m_scoreElement; }
  SimulationPov SimulationTarget() const { return m_simulationTarget; }
  IAPAradigm& Paradigm() { return m_paradigm; }
  const IAPAradigm& Paradigm() const { return m_paradigm; }
  IAPlayerParadigm& CurrentTargetPlayerParadigm();
  const IAPlayerParadigm& CurrentTargetPlayerParadigm() const;
  IAPlayerParadigm& CurrentTargetOpponentParadigm();
  const IAPlayerParadigm& CurrentTargetOpponentParadigm() const;
  IPlayerController* PlayerController() const;
  Tarvo::PlayerSO* PlayerSO() const;
  Tarvo::BrainIA* BrainIA() const { return m_brainIA; }
  Tarvo::GameAccessors* GameAccessors() const;
  int32_t Deepness() const { return m_paradigm.SimulationDeepness(); }

  bool HasReplayPower = false;
  CardElement* CardToUse = nullptr;
  float MilitaryScore = 0.0f;
  float ScientificScore = 0.0f;
  float VictoryPointScore = 0.0f;
  float ResourceScore = 0.0f;
  float EconomyScore = 0.0f;
  float TacticScore = 0.0f;
  bool LeadToMilitarySupremacy = false;
  bool LeadToScientificySupremacy = false;
  bool AvoidMilitarySupremacy = false;
  bool AvoidScientificySupremacy = false;
  bool OpenOpponentSupremacy = false;
  bool CloseNextTurnSupremacy = false;

  bool LeadToSupremacy() const { return LeadToMilitarySupremacy || LeadToScientificySupremacy; }
  bool AvoidSupremacy() const { return AvoidMilitarySupremacy || AvoidScientificySupremacy; }

  // Adds to the category's score, times the brain's weight for it unless already pondered. Categories
  // other than the six scores change nothing.
  void AddScore(ScoreCategory p_category, float p_score, bool p_alreadyPondered);
  void AddScoreVariationEntry(ScoreCategory p_category, float p_score) { AddScore(p_category, p_score, false); }
  void AddPonderedScoreVariationEntry(ScoreCategory p_category, float p_score) { AddScore(p_category, p_score, true); }
  // The six scores summed in double precision, clamped to plus or minus the largest float.
  float GetTotalScore() const;
  float TotalScore() const { return GetTotalScore(); }
  // Adds another record's (already weighted) scores; a supremacy score on either side stays one.
  void Add(const IAScores& p_other);

  static float GetCoinValue(const IAPlayerParadigm& p_side, const Tarvo::BrainIA* p_brain);
  float GetCoinValue(const IAPlayerParadigm& p_side) const { return GetCoinValue(p_side, m_brainIA); }

  // Layout slots holding a card of that colour.
  int GetPlayableCardElementLeft(const CardColor* p_color) const;
  // Cards of that colour still to come in this age and the next ones.
  int GetPlayableCardElementLeftEstimation(const CardColor* p_color) const;
  int GetShieldLeftInPyramid(bool p_withStrategy) const;
  int GetPlayableShieldLeftEstimation(const IAPlayerParadigm& p_side) const;
  int GetNewSymbolsAvailableEstimation(const IAPlayerParadigm& p_side) const;

  // Feature scores: what a move brings, added to the categories. Those that change the match apply the
  // change to this record's copy, so the features called after them see the match as the move leaves it.
  void AddShield(int p_count);
  void AddScientificSymbol(ScientificSymbol* p_symbol, int p_count);
  void AddVictoryPoints(int p_count);
  void AddCoins(int p_count);
  void AddResource(ResourceElement* p_resource, int p_count);
  void AddDebt(int p_count);
  void AddDestroyCard(CardColor* p_color, int p_count);
  void AddChainLink(ChainLinkElement* p_link);
  void AddEconomy();
  void AddCostReduction(Element* p_target, int p_reduction);
  void AddFixResourceCost(ResourceElement* p_resource, int p_price);
  void AddPickOneBoxProgress();
  void AddPlayFromDiscard();
  void AddPlayFreeTurn();
  void AddPlayLastObelon();
  void PlayYellowCard();
  void SubstractCardDiscoveryCost(CardElement* p_card);
  void SubstractActionCost(int p_cost);
  void AddLawProgress();
  void AddStrategyProgress();
  void AddMathematicsProgress();
  void AddArchitectureProgress();
  void AddMasonryProgress();
  // The point of view of the other side of this record.
  SimulationPov OtherPov() const;

  // |F - x| < max(1e-6 * max(|x|, F), 8 * smallest positive float), F the largest float.
  static bool IsMaximal(float p_score);
  // The age counter of the brain's match registry; 0 without one.
  int AgeCounter() const;

  // Move choice: each candidate is scored by its evaluation hook on a record of its own (one more copy of
  // the paradigm). Nothing survives a call but the draws from the engine's random source.
  //
  // The record to take among p_elements: the first that wins at once (when p_selectBest) or stops the
  // other side's win; otherwise the best total (the lowest when not p_selectBest), a candidate that frees a
  // winning card for the other side (or one of its own on the other side's turn) only when all do; totals
  // equal within a millionth of their size are drawn among at random, even when only one is left. Null
  // when no candidate is kept, or when the paradigm is already k_maxLookAheadDeepness copies deep.
  template <class TList>
  static std::unique_ptr<IAScores> GetBestPlayable(const IAPAradigm& p_paradigm, const TList& p_elements,
                                                   Tarvo::BrainIA* p_brain, SimulationPov p_pov, bool p_selectBest,
                                                   bool p_skipPayement) {
    CandidateList candidates;
    for (auto* element : p_elements) {
      candidates.push_back(element);
    }
    return GetBestPlayableOf(p_paradigm, {candidates.begin(), candidates.size()}, p_brain, p_pov, p_selectBest,
                             p_skipPayement);
  }
  // The best for that side among the list, null for an empty list.
  template <class TList>
  static std::unique_ptr<IAScores> GetBestPlayableForPlayer(const IAPAradigm& p_paradigm, SimulationPov p_pov,
                                                            const TList& p_elements, Tarvo::BrainIA* p_brain,
                                                            bool p_skipPayement) {
    if (p_elements.empty()) {
      return nullptr;
    }
    return GetBestPlayable(p_paradigm, p_elements, p_brain, p_pov, true, p_skipPayement);
  }
  // The card of the other player to destroy, on the simulated match of p_controller. When no offered card
  // produces a single resource, a random one of them, so that the brain's answer is never refused. Null
  // for an empty list.
  static CardElement* GetBestCardToDestroy(IPlayerController* p_controller, std::span<CardElement* const> p_cards);
  // The card whose single production the other side (of p_paradigm) would most miss: the dearest for it
  // to buy, or the one that leaves it the fewest units. Null when no card produces a single resource.
  static CardElement* GetBestCardToDestroy(const IAPAradigm& p_paradigm, std::span<CardElement* const> p_cards,
                                           ResourceElement*& o_resource, int& o_count);
  // The resource of a brown or grey card exactly one of whose powers gains a resource, and that count.
  static ResourceElement* GetProducedResource(const CardElement* p_card, int& o_count);

  // Records of the move choice come from a per-thread free list: a decision makes thousands of them and
  // keeps a few tens alive, so once the list is warm no record allocates.
  static void* operator new(std::size_t p_size);
  static void operator delete(void* p_record, std::size_t p_size) noexcept;

  // Look-ahead stops this many copies deep, far beyond any depth valid content reaches, so content that
  // would recurse without end cannot overflow the stack; once it has stopped there, the rest of the
  // decision looks ahead no further than its own lists.
  static constexpr int32_t k_maxLookAheadDeepness = 32;
  // Call at the start of each decision: the guard logs once per decision and then opens again.
  static void ResetLookAheadGuard();
  // Look-aheads the guard stopped since the last reset.
  static int LookAheadGuardHits();

  // The scoring brain's decisions. Those given a controller first take a simulated match of the live
  // model from its side; those given a simulated match decide on it. Nothing survives a call.
  //
  // What a sale brings the side: its coin value times the coins its live player gets for a sale.
  static float GetSellValue(const IAPlayerParadigm& p_side, Tarvo::BrainIA* p_brain);
  // The card of the list on the layout that the other side values most; null when none lies there.
  static CardElement* GetBestCardToSellForPlayer(const IAPAradigm& p_paradigm, const std::vector<CardElement*>& p_cards,
                                                 Tarvo::BrainIA* p_brain);
  // The build-or-sell move for the order's cards; none when nothing can be decided.
  static std::optional<IADecision> GetBestActionForPlayer(const IAPAradigm& p_paradigm,
                                                          const std::vector<CardElement*>& p_cards,
                                                          Tarvo::BrainIA* p_brain);
  static std::optional<IADecision> GetBestActionForPlayer(IPlayerController* p_player,
                                                          const std::vector<CardElement*>& p_cards,
                                                          Tarvo::BrainIA* p_brain);
  static ObelonElement* GetBestObelonToPick(IPlayerController* p_player, const std::vector<ObelonElement*>& p_obelons,
                                            Tarvo::BrainIA* p_brain);
  static ObelonElement* GetBestObelonToPick(const IAPAradigm& p_paradigm, const std::vector<ObelonElement*>& p_obelons,
                                            Tarvo::BrainIA* p_brain);
  // The build from the discard is free: payment is skipped.
  static CardElement* GetBestDiscardedCardToPlay(IPlayerController* p_player, const std::vector<CardElement*>& p_cards,
                                                 Tarvo::BrainIA* p_brain);
  static CardElement* GetBestDiscardedCardToPlay(const IAPAradigm& p_paradigm, const std::vector<CardElement*>& p_cards,
                                                 Tarvo::BrainIA* p_brain);
  static ProgressElement* GetBestProgressForPlayer(IPlayerController* p_player,
                                                   const std::vector<ProgressElement*>& p_progress,
                                                   Tarvo::BrainIA* p_brain);
  static ProgressElement* GetBestProgressForPlayer(const IAPAradigm& p_paradigm,
                                                   const std::vector<ProgressElement*>& p_progress,
                                                   Tarvo::BrainIA* p_brain);
  // The live player to start the next age.
  static Tarvo::PlayerSO* GetBestPlayerToStart(IPlayerController* p_player, Tarvo::BrainIA* p_brain);
  static Tarvo::PlayerSO* GetBestPlayerToStart(const IAPAradigm& p_paradigm, Tarvo::BrainIA* p_brain);

 private:
  using CandidateList = InlineList<Element*, 48>;
  static std::unique_ptr<IAScores> GetBestPlayableOf(const IAPAradigm& p_paradigm, std::span<Element* const> p_elements,
                                                     Tarvo::BrainIA* p_brain, SimulationPov p_pov, bool p_selectBest,
                                                     bool p_skipPayement);

  Element* m_scoreElement = nullptr;
  SimulationPov m_simulationTarget = SimulationPov::Player;
  IAPAradigm m_paradigm;
  Tarvo::BrainIA* m_brainIA = nullptr;
};

}  // namespace Tarvo
