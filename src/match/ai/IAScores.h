#pragma once

#include <cstdint>

#include "match/ai/IABrainTracer.h"
#include "match/ai/IAPAradigm.h"

namespace Tarvo {

class BrainIA;
class CardColor;
class CardElement;
class ChainLinkElement;
class Element;
class GameAccessors;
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
    void AddPonderedScoreVariationEntry(ScoreCategory p_category, float p_score)
    {
        AddScore(p_category, p_score, true);
    }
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

    // |F - x| < max(1e-6 * max(|x|, F), 8 * smallest positive float), F the largest float.
    static bool IsMaximal(float p_score);
    // The age counter of the brain's match registry; 0 without one.
    int AgeCounter() const;

private:
    Element* m_scoreElement = nullptr;
    SimulationPov m_simulationTarget = SimulationPov::Player;
    IAPAradigm m_paradigm;
    Tarvo::BrainIA* m_brainIA = nullptr;
};

}  // namespace Tarvo
