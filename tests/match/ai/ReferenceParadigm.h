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
}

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

}  // namespace Tarvo::Reference
