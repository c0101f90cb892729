#include "ReferenceParadigm.h"

#include <algorithm>

#include "game/model/CardElement.h"
#include "game/model/ElementManager.h"
#include "game/model/IPlayerController.h"
#include "game/model/ObelonElement.h"
#include "game/model/PlayerSO.h"
#include "game/model/PowerContext.h"

namespace Tarvo::Reference {

namespace {

void FromLive(ReferencePlayerParadigm& o_side, IPlayerController* p_controller)
{
    o_side.PlayerController = p_controller;
    PlayerSO* player = p_controller->Player();
    o_side.Gold = player->Gold();
    o_side.ChainLinks = player->ChainLinks();
    o_side.ObelonCostReduction = player->ObelonCostReduction();
    o_side.CardCostReductions = player->CardCostReductions();
    o_side.HasProduction = player->Resources() != nullptr;
    o_side.Resources = player->ResourcesList();
    o_side.Cards = player->Cards();
    o_side.Progress = player->Progress();
    o_side.ScientificSymbols = player->ScientificSymbols();
    if (player->Resources() != nullptr) {
        o_side.FixedResourcesCost = player->Resources()->ResourcesCost();
    }
    o_side.Obelons = player->Obelons();
}

void CopySide(ReferencePlayerParadigm& o_side, const ReferencePlayerParadigm& p_source)
{
    o_side.PlayerController = p_source.PlayerController;
    o_side.Gold = p_source.Gold;
    o_side.ObelonCostReduction = p_source.ObelonCostReduction;
    o_side.ChainLinks = p_source.ChainLinks;
    o_side.CardCostReductions = p_source.CardCostReductions;
    o_side.HasProduction = p_source.HasProduction;
    o_side.Resources = p_source.Resources;
    o_side.Cards = p_source.Cards;
    o_side.Progress = p_source.Progress;
    o_side.ScientificSymbols = p_source.ScientificSymbols;
    o_side.FixedResourcesCost = p_source.FixedResourcesCost;
    o_side.Obelons = p_source.Obelons;
    o_side.SimulatedBuiltObelons = p_source.SimulatedBuiltObelons;
}

}  // namespace

std::vector<CardElement*> ReferencePlayerParadigm::PlayableCards() const
{
    std::vector<CardElement*> cards;
    for (CardElement* card : Owner->CardsPyramid->PlayableCards()) {
        if (CanPay(card)) {
            cards.push_back(card);
        }
    }
    return cards;
}

std::vector<ObelonElement*> ReferencePlayerParadigm::PlayableObelons() const
{
    std::vector<ObelonElement*> obelons;
    for (ObelonElement* obelon : Obelons) {
        if (!IsObelonBuiltInParadigm(obelon) && CanPay(obelon)) {
            obelons.push_back(obelon);
        }
    }
    return obelons;
}

std::vector<ObelonElement*> ReferencePlayerParadigm::UnbuiltObelons() const
{
    std::vector<ObelonElement*> obelons;
    for (ObelonElement* obelon : Obelons) {
        if (!IsObelonBuiltInParadigm(obelon)) {
            obelons.push_back(obelon);
        }
    }
    return obelons;
}

std::vector<ObelonElement*> ReferencePlayerParadigm::BuiltObelons() const
{
    std::vector<ObelonElement*> obelons;
    for (ObelonElement* obelon : Obelons) {
        if (IsObelonBuiltInParadigm(obelon)) {
            obelons.push_back(obelon);
        }
    }
    return obelons;
}

bool ReferencePlayerParadigm::CanPay(CardElement* p_card) const
{
    if (p_card == nullptr || !HasProduction) {
        return false;
    }
    if (HasChainLink(p_card->m_linkCost)) {
        return true;
    }
    return Gold >= ComputeCardCost(p_card).GetTotalGoldCost();
}

bool ReferencePlayerParadigm::CanPay(ObelonElement* p_obelon) const
{
    if (p_obelon == nullptr || !HasProduction) {
        return false;
    }
    return Gold >= ComputeObelonCost(p_obelon).GetTotalGoldCost();
}

bool ReferencePlayerParadigm::IsObelonBuiltInParadigm(ObelonElement* p_obelon) const
{
    return std::find(SimulatedBuiltObelons.begin(), SimulatedBuiltObelons.end(), p_obelon) !=
               SimulatedBuiltObelons.end() ||
           p_obelon->IsBuild();
}

bool ReferencePlayerParadigm::SimulateRemoveObelon(ObelonElement* p_obelon)
{
    const auto it = std::find(Obelons.begin(), Obelons.end(), p_obelon);
    if (it == Obelons.end()) {
        return false;
    }
    Obelons.erase(it);
    return true;
}

void ReferencePlayerParadigm::AddResource(ResourceElement* p_resource, int p_count)
{
    auto it = Resources.find(p_resource);
    if (it == Resources.end()) {
        Resources[p_resource] = p_count;
    } else {
        it.value() += p_count;
    }
}

bool ReferencePlayerParadigm::HasChainLink(const ChainLinkElement* p_link) const
{
    return p_link != nullptr && std::find(ChainLinks.begin(), ChainLinks.end(), p_link) != ChainLinks.end();
}

Purchase ReferencePlayerParadigm::ComputeCardCost(CardElement* p_card) const
{
    return PlayerResources::ComputeCost(p_card->m_ressourcesCost, p_card->m_goldCost, Resources,
                                        OpponentParadigm->Resources, FixedResourcesCost, 2, GetCostReduction(p_card));
}

Purchase ReferencePlayerParadigm::ComputeObelonCost(ObelonElement* p_obelon) const
{
    return PlayerResources::ComputeCost(p_obelon->m_ressourcesCost, p_obelon->m_goldCost, Resources,
                                        OpponentParadigm->Resources, FixedResourcesCost, 2,
                                        GetCostReduction(p_obelon));
}

int ReferencePlayerParadigm::GetCostReduction(Element* p_element) const
{
    if (dynamic_cast<ObelonElement*>(p_element) != nullptr) {
        return ObelonCostReduction;
    }
    if (auto* card = dynamic_cast<CardElement*>(p_element)) {
        if (card->m_color == nullptr) {
            return 0;
        }
        const auto it = CardCostReductions.find(card->m_color);
        return it != CardCostReductions.end() ? it->second : 0;
    }
    return 0;
}

int ReferencePlayerParadigm::GetResourceCost(ResourceElement* p_resource) const
{
    return PlayerResources::GetResourceCost(p_resource, OpponentParadigm->Resources, FixedResourcesCost, 2);
}

int ReferencePlayerParadigm::FreeTurnCount() const
{
    const ElementManager* elements = PowerContext::Elements();
    int count = 0;
    for (ObelonElement* obelon : UnbuiltObelons()) {
        for (Power* power : obelon->m_powers) {
            if (elements != nullptr && power == elements->ReplayPower()) {
                ++count;
            }
        }
    }
    return count;
}

ReferenceParadigm::ReferenceParadigm(IPlayerController* p_player, IPlayerController* p_opponent,
                                     const std::vector<ProgressElement*>& p_board,
                                     const std::vector<CardElement*>& p_discard, const Tarvo::CardsPyramid* p_layout,
                                     const Tarvo::MilitaryTrack* p_track)
    : BoardProgress(p_board),
      DiscardCards(p_discard),
      CardsPyramid(p_layout != nullptr ? p_layout->CloneSilent() : std::make_unique<Tarvo::CardsPyramid>()),
      MilitaryTrack(p_track != nullptr ? p_track->CloneTrack() : std::make_unique<Tarvo::MilitaryTrack>())
{
    FromLive(PlayerParadigm, p_player);
    FromLive(OpponentParadigm, p_opponent);
    Link();
}

ReferenceParadigm::ReferenceParadigm(const ReferenceParadigm& p_source)
    : BoardProgress(p_source.BoardProgress),
      DiscardCards(p_source.DiscardCards),
      CardsPyramid(p_source.CardsPyramid->CloneSilent()),
      SimulationDeepness(p_source.SimulationDeepness + 1),
      MilitaryTrack(p_source.MilitaryTrack->CloneTrack())
{
    CopySide(PlayerParadigm, p_source.PlayerParadigm);
    CopySide(OpponentParadigm, p_source.OpponentParadigm);
    Link();
}

void ReferenceParadigm::Link()
{
    PlayerParadigm.Owner = this;
    OpponentParadigm.Owner = this;
    PlayerParadigm.OpponentParadigm = &OpponentParadigm;
    OpponentParadigm.OpponentParadigm = &PlayerParadigm;
}

int ReferenceParadigm::BuiltObelonsCount() const
{
    return static_cast<int>(PlayerParadigm.BuiltObelons().size() + OpponentParadigm.BuiltObelons().size());
}

bool ReferenceParadigm::SimulateRemoveCard(CardElement* p_card, int& o_count, std::vector<CardElement*>& o_hidden,
                                           std::vector<CardElement*>& o_visible)
{
    return CardsPyramid->RemoveCard(p_card, o_count, o_hidden, o_visible, false);
}

}  // namespace Tarvo::Reference
