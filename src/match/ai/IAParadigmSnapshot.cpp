#include "match/ai/IAParadigmSnapshot.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "game/model/BoardCardsContainer.h"
#include "game/model/CardElement.h"
#include "game/model/CardsContainer.h"
#include "game/model/CardsPyramid.h"
#include "game/model/GameAccessors.h"
#include "game/model/IPlayerController.h"
#include "game/model/MilitaryTrack.h"
#include "game/model/ProgressContainer.h"
#include "game/model/SOManagers.h"

namespace Tarvo {

namespace {

void TooLarge(const char* p_what, std::size_t p_count, std::size_t p_limit)
{
    throw std::length_error(std::string("The move evaluator takes at most ") + std::to_string(p_limit) + " " +
                            p_what + ", not " + std::to_string(p_count));
}

void ReadSide(IAParadigmSnapshot::Side& o_side, IPlayerController* p_controller)
{
    o_side.controller = p_controller;
    PlayerSO* player = p_controller != nullptr ? p_controller->Player() : nullptr;
    o_side.player = player;
    if (player == nullptr) {
        return;
    }
    o_side.hasProduction = player->Resources() != nullptr;
    o_side.gold = player->Gold();
    o_side.cards = player->Cards();
    o_side.progress = player->Progress();
    for (const auto& [symbol, count] : player->ScientificSymbols()) {
        o_side.scientificSymbols.emplace_back(symbol, count);
    }
    for (PlayerSO::DynamicVPPower& record : player->DynamicVictoryPointPowers()) {
        o_side.dynamicVictoryPointPowers.push_back(&record);
    }
    o_side.powerProcs = player->PowerProcs();
    o_side.obelons = player->Obelons();
    if (o_side.obelons.size() > IAParadigmSnapshot::k_maxObelons) {
        TooLarge("monuments per side", o_side.obelons.size(), IAParadigmSnapshot::k_maxObelons);
    }
    o_side.chainLinks = player->ChainLinks();
    for (const auto& [resource, count] : player->ResourcesList()) {
        o_side.resources.emplace_back(resource, count);
    }
    o_side.obelonCostReduction = player->ObelonCostReduction();
    o_side.cardCostReductions = player->CardCostReductions();
    if (const PlayerResources* resources = player->Resources()) {
        o_side.fixedResourcesCost = resources->ResourcesCost();
    }
}

uint8_t CardIndex(IAParadigmSnapshot& o_snapshot, CardElement* p_card)
{
    if (p_card == nullptr) {
        return IAParadigmSnapshot::k_noCard;
    }
    auto& table = o_snapshot.layoutCards;
    const auto it = std::find(table.begin(), table.end(), p_card);
    if (it != table.end()) {
        return static_cast<uint8_t>(it - table.begin());
    }
    if (table.size() >= IAParadigmSnapshot::k_maxLayoutCards) {
        TooLarge("layout cards", table.size() + 1, IAParadigmSnapshot::k_maxLayoutCards);
    }
    table.push_back(p_card);
    return static_cast<uint8_t>(table.size() - 1);
}

void ReadLayout(IAParadigmSnapshot& o_snapshot, const CardsPyramid* p_layout)
{
    if (p_layout == nullptr) {
        return;
    }
    const std::vector<CardSlot*>& slots = p_layout->Slots();
    if (slots.size() > IAParadigmSnapshot::k_maxSlots) {
        TooLarge("layout slots", slots.size(), IAParadigmSnapshot::k_maxSlots);
    }
    auto indexOf = [&](const CardSlot* p_slot) {
        const auto it = std::find(slots.begin(), slots.end(), p_slot);
        return it != slots.end() ? static_cast<int>(it - slots.begin()) : -1;
    };
    o_snapshot.slots.resize(slots.size());
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const CardSlot* live = slots[i];
        IAParadigmSnapshot::Slot& slot = o_snapshot.slots[i];
        slot.card = CardIndex(o_snapshot, live->Card());
        slot.hidden = !live->CardVisible();
        // A neighbour outside the layout's own list cannot be read back from a copy; none is made so.
        for (const CardSlot* covered : live->Recouvre()) {
            const int index = indexOf(covered);
            if (index >= 0) {
                slot.recouvre.push_back(static_cast<uint8_t>(index));
            }
        }
        for (const CardSlot* covering : live->EstRecouvertePar()) {
            const int index = indexOf(covering);
            if (index >= 0) {
                slot.estRecouvertePar.push_back(static_cast<uint8_t>(index));
            }
        }
    }
    for (CardElement* card : p_layout->PlayableCards()) {
        o_snapshot.playable.push_back(CardIndex(o_snapshot, card));
    }
    if (o_snapshot.playable.size() > IAParadigmSnapshot::k_maxLayoutCards) {
        TooLarge("playable cards", o_snapshot.playable.size(), IAParadigmSnapshot::k_maxLayoutCards);
    }
}

void ReadTrack(IAParadigmSnapshot& o_snapshot, const MilitaryTrack* p_track)
{
    if (p_track == nullptr) {
        return;
    }
    const std::vector<MilitaryBlock*>& blocks = p_track->Blocks();
    if (blocks.size() > IAParadigmSnapshot::k_maxTrackPositions) {
        TooLarge("track positions", blocks.size(), IAParadigmSnapshot::k_maxTrackPositions);
    }
    o_snapshot.trackPlayer = p_track->Player();
    o_snapshot.trackOpponent = p_track->Opponent();
    o_snapshot.startFrontline = p_track->StartFrontline();
    o_snapshot.frontline = p_track->Frontline();
    o_snapshot.currentPosition = -1;
    o_snapshot.positions.resize(blocks.size());
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const MilitaryBlock* block = blocks[i];
        IAParadigmSnapshot::TrackPosition& position = o_snapshot.positions[i];
        if (block == nullptr) {
            continue;
        }
        position.hasBlock = true;
        position.victoryPoint = block->VictoryPoint();
        position.launched = block->EventLaunch();
        if (const MilitaryGoldBlock* gold = block->AsGoldBlock()) {
            position.isGold = true;
            position.goldLoose = gold->GoldLoose();
        }
        // Every position gets its own block in a copy; the current one is the last that held the live one.
        if (block == p_track->CurrentBlock()) {
            o_snapshot.currentPosition = static_cast<int32_t>(i);
        }
    }
}

}  // namespace

std::shared_ptr<const IAParadigmSnapshot> IAParadigmSnapshot::FromParts(
    IPlayerController* p_player, IPlayerController* p_opponent, const std::vector<ProgressElement*>& p_boardProgress,
    const std::vector<CardElement*>& p_discard, const CardsPyramid* p_layout, const MilitaryTrack* p_track)
{
    auto snapshot = std::make_shared<IAParadigmSnapshot>();
    snapshot->boardProgress = p_boardProgress;
    snapshot->discardCards = p_discard;
    ReadLayout(*snapshot, p_layout);
    ReadTrack(*snapshot, p_track);
    ReadSide(snapshot->sides[0], p_player);
    ReadSide(snapshot->sides[1], p_opponent);
    return snapshot;
}

std::shared_ptr<const IAParadigmSnapshot> IAParadigmSnapshot::FromLive(IPlayerController* p_player)
{
    static const std::vector<ProgressElement*> s_noProgress;
    static const std::vector<CardElement*> s_noCards;
    const SOManagers* managers = SOManagers::Instance();
    const GameAccessors* accessors = managers != nullptr ? managers->GameAccessors() : nullptr;
    const ProgressContainer* board = accessors != nullptr ? accessors->BoardProgress() : nullptr;
    const CardsContainer* discard = accessors != nullptr ? accessors->Discard() : nullptr;
    const BoardCardsContainer* boardCards = accessors != nullptr ? accessors->BoardCards() : nullptr;
    return FromParts(p_player, p_player != nullptr ? p_player->OpponentCtrl() : nullptr,
                     board != nullptr ? board->Objects() : s_noProgress,
                     discard != nullptr ? discard->Objects() : s_noCards,
                     boardCards != nullptr ? boardCards->CardsPyramid() : nullptr,
                     accessors != nullptr ? accessors->MilitaryTrack() : nullptr);
}

}  // namespace Tarvo
