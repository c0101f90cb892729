/*
 * Reads the live match into a flat, pointer-light record that simulated matches then share.
 * FromLive finds the live parts through the registries and hands them to FromParts, which picks a
 * record to refill and runs the Read helpers on it. Cards and slots refer to each other by small
 * indices into the record's own lists, so ReadLayout has to build the card table before
 * ReadCardGains fills the lists that run parallel to it. Records are kept per thread and refilled
 * only when nothing else holds them, so each helper must overwrite whatever the previous decision
 * left behind.
 */
#include "match/ai/IAParadigmSnapshot.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

#include "game/model/BoardCardsContainer.h"
#include "game/model/CardElement.h"
#include "game/model/CardsContainer.h"
#include "game/model/CardsPyramid.h"
#include "game/model/ElementManager.h"
#include "game/model/GameAccessors.h"
#include "game/model/IPlayerController.h"
#include "game/model/MilitaryTrack.h"
#include "game/model/ObelonElement.h"
#include "game/model/PowerContext.h"
#include "game/model/ProgressContainer.h"
#include "game/model/SOManagers.h"

namespace Tarvo {

namespace {

// Does not return. Callers test their counts with it before they narrow an index to eight bits or
// shift a mask by it.
void TooLarge(const char* p_what, std::size_t p_count, std::size_t p_limit) {
  throw std::length_error(std::string("The move evaluator takes at most ") + std::to_string(p_limit) + " " + p_what +
                          ", not " + std::to_string(p_count));
}

// The target may still hold an earlier decision, so both paths set every field. Lists filled by
// appending are cleared first, while assigned lists simply replace their contents. Without a
// player the side reads as empty and without production, which makes CanPay refuse everything.
void ReadSide(IAParadigmSnapshot::Side& o_side, IPlayerController* p_controller) {
  o_side.controller = p_controller;
  PlayerSO* player = p_controller != nullptr ? p_controller->Player() : nullptr;
  o_side.player = player;
  o_side.scientificSymbols.clear();
  o_side.dynamicVictoryPointPowers.clear();
  o_side.resources.clear();
  if (player == nullptr) {
    o_side.hasProduction = false;
    o_side.gold = 0;
    o_side.cards.clear();
    o_side.progress.clear();
    o_side.powerProcs.clear();
    o_side.obelons.clear();
    o_side.builtObelons = 0;
    o_side.chainLinks.clear();
    o_side.obelonCostReduction = 0;
    o_side.cardCostReductions.clear();
    o_side.fixedResourcesCost.clear();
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
    // Keeps the address of the live record, not a copy, so the records must stay in place for as
    // long as the snapshot is in use.
    o_side.dynamicVictoryPointPowers.push_back(&record);
  }
  o_side.powerProcs = player->PowerProcs();
  o_side.obelons = player->Obelons();
  // Tested before the loop below, because each position becomes one bit of a 32-bit mask.
  if (o_side.obelons.size() > IAParadigmSnapshot::k_maxObelons) {
    TooLarge("monuments per side", o_side.obelons.size(), IAParadigmSnapshot::k_maxObelons);
  }
  o_side.builtObelons = 0;
  for (std::size_t i = 0; i < o_side.obelons.size(); ++i) {
    if (o_side.obelons[i] != nullptr && o_side.obelons[i]->IsBuild()) {
      // Monuments built at positions 0 and 2 give 1 + 4 = 5. A null entry keeps its position but
      // its bit stays clear.
      o_side.builtObelons |= uint32_t{1} << i;
    }
  }
  o_side.chainLinks = player->ChainLinks();
  for (const auto& [resource, count] : player->ResourcesList()) {
    o_side.resources.emplace_back(resource, count);
  }
  o_side.obelonCostReduction = player->ObelonCostReduction();
  o_side.cardCostReductions.Assign(player->CardCostReductions());
  if (const PlayerResources* resources = player->Resources()) {
    o_side.fixedResourcesCost.Assign(resources->ResourcesCost());
  } else {
    o_side.fixedResourcesCost.clear();
  }
}

// Gives a card its position in layoutCards and appends it on first sight, so a card met on a slot
// and again in the playable list gets the same index. The limit of 64 keeps real indices within 0
// to 63, well clear of k_noCard, which is 255 and stands for an empty slot.
uint8_t CardIndex(IAParadigmSnapshot& o_snapshot, CardElement* p_card) {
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

// Null unless the card has the green colour and reports a symbol. A missing green colour also
// gives null, so colourless cards do not match it by accident.
ScientificSymbol* GreenSymbol(const CardElement* p_card, const CardColor* p_green) {
  ScientificSymbol* symbol = nullptr;
  if (p_card == nullptr || p_green == nullptr || p_card->m_color != p_green ||
      !p_card->DoGiveScientificSymbols(symbol)) {
    return nullptr;
  }
  return symbol;
}

// Needs layoutCards and discardCards already filled. The two layout lists get one entry per layout
// card, so one index serves all three: a red card with 2 shields followed by a green card gives
// shields 2, 0 and symbols null, symbol. The discard list keeps only the symbols found, so its
// positions do not match discardCards.
void ReadCardGains(IAParadigmSnapshot& o_snapshot) {
  const ElementManager* elements = PowerContext::Elements();
  const CardColor* red = elements != nullptr ? elements->RedCard() : nullptr;
  const CardColor* green = elements != nullptr ? elements->GreenCard() : nullptr;
  o_snapshot.layoutRedShields.clear();
  o_snapshot.layoutGreenSymbols.clear();
  for (const CardElement* card : o_snapshot.layoutCards) {
    o_snapshot.layoutRedShields.push_back(
        red != nullptr && card != nullptr && card->m_color == red ? card->DoGiveShield() : 0);
    o_snapshot.layoutGreenSymbols.push_back(GreenSymbol(card, green));
  }
  o_snapshot.discardGreenSymbols.clear();
  for (const CardElement* card : o_snapshot.discardCards) {
    if (ScientificSymbol* symbol = GreenSymbol(card, green)) {
      o_snapshot.discardGreenSymbols.push_back(symbol);
    }
  }
}

// Turns the live slots' pointers to cards and neighbours into indices. A null layout leaves the
// cards, slots and playable list empty.
void ReadLayout(IAParadigmSnapshot& o_snapshot, const CardsPyramid* p_layout) {
  o_snapshot.layoutCards.clear();
  o_snapshot.playable.clear();
  if (p_layout == nullptr) {
    o_snapshot.slots.clear();
    return;
  }
  const std::vector<CardSlot*>& slots = p_layout->Slots();
  if (slots.size() > IAParadigmSnapshot::k_maxSlots) {
    TooLarge("layout slots", slots.size(), IAParadigmSnapshot::k_maxSlots);
  }
  // The position in the live slot list is also the position in the snapshot's list, so the result
  // can be stored as a neighbour directly. It is -1 for a slot the layout does not list.
  auto indexOf = [&](const CardSlot* p_slot) {
    const auto it = std::find(slots.begin(), slots.end(), p_slot);
    return it != slots.end() ? static_cast<int>(it - slots.begin()) : -1;
  };
  o_snapshot.slots.resize(slots.size());
  for (std::size_t i = 0; i < slots.size(); ++i) {
    const CardSlot* live = slots[i];
    IAParadigmSnapshot::Slot& slot = o_snapshot.slots[i];
    // resize keeps the old elements of a refilled snapshot, so without this reset the neighbours
    // pushed below would pile up on those of the last decision.
    slot = IAParadigmSnapshot::Slot{};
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
  // Keeps the live order. A playable card that lies on no slot joins layoutCards here, which is
  // why the card gains are read only after this.
  for (CardElement* card : p_layout->PlayableCards()) {
    o_snapshot.playable.push_back(CardIndex(o_snapshot, card));
  }
  // CardIndex limits the distinct cards only. A list that repeats a card could still grow longer
  // than the table, so its length is tested separately.
  if (o_snapshot.playable.size() > IAParadigmSnapshot::k_maxLayoutCards) {
    TooLarge("playable cards", o_snapshot.playable.size(), IAParadigmSnapshot::k_maxLayoutCards);
  }
}

// The defaults are written first, so a null track leaves no positions, no current position and
// both frontlines at 9.
void ReadTrack(IAParadigmSnapshot& o_snapshot, const MilitaryTrack* p_track) {
  o_snapshot.trackPlayer = nullptr;
  o_snapshot.trackOpponent = nullptr;
  o_snapshot.startFrontline = IAParadigmSnapshot::k_noTrackFrontline;
  o_snapshot.frontline = IAParadigmSnapshot::k_noTrackFrontline;
  o_snapshot.currentPosition = -1;
  o_snapshot.positions.clear();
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
    position = IAParadigmSnapshot::TrackPosition{};
    if (block == nullptr) {
      // The entry stays in place with hasBlock false, so later positions keep the same index as on
      // the live track.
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
      // No break, so the last match wins: if positions 3 and 4 hold the same current block, the
      // result is 4.
      o_snapshot.currentPosition = static_cast<int32_t>(i);
    }
  }
}

// Room for a whole match, so that refilling a snapshot does not grow its lists.
std::shared_ptr<IAParadigmSnapshot> MakeRoomy() {
  constexpr std::size_t k_cards = 80;
  constexpr std::size_t k_few = 24;
  auto snapshot = std::make_shared<IAParadigmSnapshot>();
  for (IAParadigmSnapshot::Side& side : snapshot->sides) {
    side.cards.reserve(k_cards);
    side.progress.reserve(k_few);
    side.scientificSymbols.reserve(k_few);
    side.dynamicVictoryPointPowers.reserve(k_few);
    side.powerProcs.reserve(k_few);
    side.obelons.reserve(IAParadigmSnapshot::k_maxObelons);
    side.chainLinks.reserve(k_few);
    side.resources.reserve(k_few);
    side.cardCostReductions.reserve(k_few);
    side.fixedResourcesCost.reserve(k_few);
  }
  snapshot->boardProgress.reserve(k_few);
  snapshot->discardCards.reserve(k_cards);
  snapshot->layoutCards.reserve(IAParadigmSnapshot::k_maxLayoutCards);
  snapshot->layoutRedShields.reserve(IAParadigmSnapshot::k_maxLayoutCards);
  snapshot->layoutGreenSymbols.reserve(IAParadigmSnapshot::k_maxLayoutCards);
  snapshot->discardGreenSymbols.reserve(k_cards);
  snapshot->slots.reserve(IAParadigmSnapshot::k_maxSlots);
  snapshot->playable.reserve(IAParadigmSnapshot::k_maxLayoutCards);
  snapshot->positions.reserve(IAParadigmSnapshot::k_maxTrackPositions);
  return snapshot;
}

// The snapshot to fill for a decision of p_player's side: the one this thread last filled for that side,
// else an unused one, once no copy of an earlier decision holds it (each side's lists and maps then keep
// their size from one decision to the next).
std::shared_ptr<IAParadigmSnapshot> Reusable(const IPlayerController* p_player) {
  thread_local std::array<std::shared_ptr<IAParadigmSnapshot>, 2> t_kept;
  // A count of 1 means only t_kept holds it. Refilling one that a simulated match still shares
  // would change that match's data under it.
  auto free = [](const std::shared_ptr<IAParadigmSnapshot>& p_kept) { return p_kept.use_count() == 1; };
  for (auto& kept : t_kept) {
    if (kept && free(kept) && kept->sides[0].controller == p_player) {
      return kept;
    }
  }
  for (auto& kept : t_kept) {
    if (!kept) {
      kept = MakeRoomy();
      return kept;
    }
  }
  // Both entries exist but no free one belongs to this player, so a free one is taken over, with
  // its lists' room.
  for (auto& kept : t_kept) {
    if (free(kept)) {
      return kept;
    }
  }
  // Both kept snapshots are still held. This one is not kept for later, and its lists start
  // without reserved room.
  return std::make_shared<IAParadigmSnapshot>();
}

}  // namespace

std::shared_ptr<const IAParadigmSnapshot> IAParadigmSnapshot::FromParts(
    IPlayerController* p_player, IPlayerController* p_opponent, const std::vector<ProgressElement*>& p_boardProgress,
    const std::vector<CardElement*>& p_discard, const CardsPyramid* p_layout, const MilitaryTrack* p_track) {
  const std::shared_ptr<IAParadigmSnapshot> snapshot = Reusable(p_player);
  snapshot->boardProgress = p_boardProgress;
  snapshot->discardCards = p_discard;
  // The layout and the discard have to be in place before ReadCardGains walks them.
  ReadLayout(*snapshot, p_layout);
  ReadCardGains(*snapshot);
  ReadTrack(*snapshot, p_track);
  // The asking player goes to index 0, which IAPAradigm takes as its own side and Reusable
  // compares on the next decision.
  ReadSide(snapshot->sides[0], p_player);
  ReadSide(snapshot->sides[1], p_opponent);
  return snapshot;
}

// Each registry may be missing: the chain of tests passes null or an empty list on, and FromParts
// reads that as an absent part. The static lists give it something to refer to in that case.
std::shared_ptr<const IAParadigmSnapshot> IAParadigmSnapshot::FromLive(IPlayerController* p_player) {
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
