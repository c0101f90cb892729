#pragma once

#include <map>
#include <memory>
#include <vector>

#include <tsl/ordered_map.h>

#include "game/model/CardsPyramid.h"
#include "game/model/MilitaryTrack.h"
#include "game/model/PlayerResources.h"
#include "game/model/Purchase.h"

namespace Tarvo {
class IPlayerController;
class CardColor;
class ObelonElement;
class ProgressElement;
class ScientificSymbol;
class ChainLinkElement;
class CardElement;
class ResourceElement;
class Element;
class BrainIA;
class Power;
}  // namespace Tarvo

namespace Tarvo::Reference {

class ReferenceParadigm;

// The simulated side written plainly: every list and map its own container, copied whole.
class ReferencePlayerParadigm {
 public:
  ReferenceParadigm* Owner = nullptr;
  ReferencePlayerParadigm* OpponentParadigm = nullptr;
  IPlayerController* PlayerController = nullptr;
  std::vector<CardElement*> Cards;
  std::vector<ProgressElement*> Progress;
  tsl::ordered_map<ScientificSymbol*, int32_t> ScientificSymbols;
  std::vector<ObelonElement*> Obelons;
  std::vector<ObelonElement*> SimulatedBuiltObelons;
  std::vector<ChainLinkElement*> ChainLinks;
  int Gold = 0;
  int ObelonCostReduction = 0;
  std::map<CardColor*, int> CardCostReductions;
  bool HasProduction = false;
  tsl::ordered_map<ResourceElement*, int32_t> Resources;
  PlayerResources::CostMap FixedResourcesCost;

  std::vector<CardElement*> PlayableCards() const;
  std::vector<ObelonElement*> PlayableObelons() const;
  std::vector<ObelonElement*> UnbuiltObelons() const;
  std::vector<ObelonElement*> BuiltObelons() const;
  bool CanPay(CardElement* p_card) const;
  bool CanPay(ObelonElement* p_obelon) const;
  bool IsObelonBuiltInParadigm(ObelonElement* p_obelon) const;
  void SimulateBuildObelon(ObelonElement* p_obelon) { SimulatedBuiltObelons.push_back(p_obelon); }
  bool SimulateRemoveObelon(ObelonElement* p_obelon);
  void AddResource(ResourceElement* p_resource, int p_count);
  bool HasChainLink(const ChainLinkElement* p_link) const;
  Purchase ComputeCardCost(CardElement* p_card) const;
  Purchase ComputeObelonCost(ObelonElement* p_obelon) const;
  int GetCostReduction(Element* p_element) const;
  int GetResourceCost(ResourceElement* p_resource) const;
  int FreeTurnCount() const;
};

class ReferenceParadigm {
 public:
  // From the live parts, depth 0.
  ReferenceParadigm(IPlayerController* p_player, IPlayerController* p_opponent,
                    const std::vector<ProgressElement*>& p_board, const std::vector<CardElement*>& p_discard,
                    const CardsPyramid* p_layout, const MilitaryTrack* p_track);
  // A copy, depth + 1.
  explicit ReferenceParadigm(const ReferenceParadigm& p_source);
  ReferenceParadigm& operator=(const ReferenceParadigm&) = delete;

  ReferencePlayerParadigm PlayerParadigm;
  ReferencePlayerParadigm OpponentParadigm;
  std::vector<ProgressElement*> BoardProgress;
  std::vector<CardElement*> DiscardCards;
  std::unique_ptr<Tarvo::CardsPyramid> CardsPyramid;
  int SimulationDeepness = 0;
  std::unique_ptr<Tarvo::MilitaryTrack> MilitaryTrack;

  int BuiltObelonsCount() const;
  int BuildableObelonLeft() const { return 7 - BuiltObelonsCount(); }
  bool SimulateRemoveCard(CardElement* p_card, int& o_count, std::vector<CardElement*>& o_hidden,
                          std::vector<CardElement*>& o_visible);

 private:
  void Link();
};

// The feature scores written plainly over the literal copy: six scores, the same weights and the same
// double-precision total as the evaluator's record, and the look-ahead through a plain selection of its own.
class ReferenceScores {
 public:
  ReferenceScores(const ReferenceParadigm& p_paradigm, BrainIA* p_brain, bool p_opponentPov);

  ReferenceParadigm Paradigm;
  BrainIA* Brain = nullptr;
  bool OpponentPov = false;
  Element* ScoreElement = nullptr;
  CardElement* CardToUse = nullptr;
  bool HasReplayPower = false;
  float MilitaryScore = 0, ScientificScore = 0, VictoryPointScore = 0, ResourceScore = 0, EconomyScore = 0,
        TacticScore = 0;
  bool LeadToMilitarySupremacy = false;
  bool LeadToScientificySupremacy = false;
  bool AvoidMilitarySupremacy = false;
  bool AvoidScientificySupremacy = false;
  bool OpenOpponentSupremacy = false;
  bool CloseNextTurnSupremacy = false;
  // Set when a removal frees a face-up card, which starts a look-ahead.
  bool FreedFaceUpCard = false;

  bool LeadToSupremacy() const { return LeadToMilitarySupremacy || LeadToScientificySupremacy; }
  bool AvoidSupremacy() const { return AvoidMilitarySupremacy || AvoidScientificySupremacy; }
  void Add(const ReferenceScores& p_other);
  // The record chosen among the elements, scored on records of their own (the move choice written plainly,
  // drawing its ties from the engine's random source); null for an empty list.
  static std::unique_ptr<ReferenceScores> Best(const ReferenceParadigm& p_paradigm,
                                               const std::vector<Element*>& p_elements, BrainIA* p_brain,
                                               bool p_opponentPov, bool p_skipPayment);
  template <class T>
  static std::unique_ptr<ReferenceScores> BestOf(const ReferenceParadigm& p_paradigm, const std::vector<T*>& p_list,
                                                 BrainIA* p_brain, bool p_opponentPov, bool p_skipPayment) {
    return Best(p_paradigm, std::vector<Element*>(p_list.begin(), p_list.end()), p_brain, p_opponentPov, p_skipPayment);
  }
  int NewSymbolsLeft(const ReferencePlayerParadigm& p_side) const;
  void AddScientificSymbol(ScientificSymbol* p_symbol);
  void AddLawProgress();
  void AddPickOneBoxProgress();
  void AddPlayFromDiscard();
  void AddPlayFreeTurn();
  // A card, monument or token: each through its own evaluation.
  void Evaluate(Element* p_element, bool p_skipPayment);
  void EvaluateProgress(ProgressElement* p_progress);

  ReferencePlayerParadigm& Side() { return OpponentPov ? Paradigm.OpponentParadigm : Paradigm.PlayerParadigm; }
  ReferencePlayerParadigm& Other() { return OpponentPov ? Paradigm.PlayerParadigm : Paradigm.OpponentParadigm; }
  int Age() const;
  // Category 3 military to 8 tactic, times the brain's weight.
  void AddScore(int p_category, float p_value);
  float Total() const;
  float CoinValue(const ReferencePlayerParadigm& p_side) const;
  int CardsLeft(CardColor* p_color) const;
  int ShieldsLeft(ReferencePlayerParadigm& p_side) const;

  void AddShield(int p_count);
  void AddVictoryPoints(int p_count);
  void AddCoins(int p_count);
  void AddDebt(int p_count);
  void AddResource(ResourceElement* p_resource, int p_count);
  void AddChainLink(ChainLinkElement* p_link);
  void AddEconomy();
  void AddCostReduction(Element* p_target, int p_reduction);
  void AddFixResourceCost(ResourceElement* p_resource);
  void AddPlayLastObelon();
  void PlayYellowCard();
  void SubstractActionCost(int p_cost);
  void SubstractCardDiscoveryCost(CardElement* p_card);
  void AddStrategyProgress();
  void AddMathematicsProgress();
  void AddArchitectureProgress();
  void AddMasonryProgress();

  // A whole card or monument whose powers are plain gains, symbols, fixed prices, coin losses, the economy
  // effect, cost reductions, the discard, the box or the play-again power, scored in the evaluation order of
  // the move evaluator. Destroying, triggered powers and recomputed points are left out.
  void EvaluateCard(CardElement* p_card, bool p_skipPayment);
  void EvaluateObelon(ObelonElement* p_obelon, bool p_skipPayment);

 private:
  void ScorePower(Power* p_power);
};

}  // namespace Tarvo::Reference
