/*
 * Builds the small game world the AI tests share, wraps its live parts in a snapshot, and hashes
 * the live model. A test can take the hash before and after a simulated match to see whether the
 * simulation touched the live objects. The world is wired with pointers to its own members, so it
 * must stay where it was constructed.
 */
#include "AiFixture.h"

#include <functional>

#include "game/model/ObelonElement.h"
#include "match/ai/IAScores.h"

namespace Tarvo::Testing {

// The players are initialised before the controllers, track and brain are tied to them.
AiWorld::AiWorld() {
  // A fresh world is a fresh decision: a look-ahead guard tripped by an earlier case would cut this one's.
  IAScores::ResetLookAheadGuard();
  InitPlayers();
  ctrlA.SetPlayer(&a.player);
  ctrlB.SetPlayer(&b.player);
  ctrlA.SetOpponentCtrl(&ctrlB);
  ctrlB.SetOpponentCtrl(&ctrlA);

  // The first list gives the slots that each slot covers, the second which slots are face down.
  // Both are indexed by slot number and must keep the same length.
  layout = TestSupport::MakeLayout({{2, 3}, {3, 4}, {5}, {5, 6}, {6}, {}, {}},
                                   {false, false, true, false, true, false, false});
  for (int i = 0; i < 7; ++i) {
    CardElement* card = MakeCard("c" + std::to_string(i), i % 2 == 0 ? &red : &green);
    layoutCards.push_back(card);
  }
  // Cards beneath first, so the playable list ends as it would in a dealt age.
  for (int i = 6; i >= 0; --i) {
    layout->Slots()[static_cast<std::size_t>(i)]->SetCard(layoutCards[static_cast<std::size_t>(i)]);
  }
  // Set directly, so the playable cards and their order are fixed whatever the calls above left in
  // the list.
  layout->m_playableCards = {layoutCards[0], layoutCards[1]};

  zoneA.m_goldLoose = 5;
  zoneB.m_goldLoose = 5;
  goldA.m_goldLoose = 2;
  goldB.m_goldLoose = 2;
  nearA.m_victoryPoint = 2;
  nearB.m_victoryPoint = 2;
  goldA.m_victoryPoint = 5;
  goldB.m_victoryPoint = 5;
  zoneA.m_victoryPoint = 10;
  zoneB.m_victoryPoint = 10;
  // A zone is one block entered at several positions, so its state is shared: an event launched on
  // zoneA counts for positions 1 to 3. Index 9 is &start, and the frontline and current block set
  // below must agree with it.
  liveTrack.m_blocks = {&endA,  &zoneA, &zoneA, &zoneA, &goldA, &nearA, &nearA, &nearA, &nearA, &start,
                        &nearB, &nearB, &nearB, &nearB, &goldB, &zoneB, &zoneB, &zoneB, &endB};
  liveTrack.m_startFrontline = 9;
  liveTrack.m_frontline = 9;
  liveTrack.m_currentBlock = &start;
  liveTrack.m_player = &a.player;
  liveTrack.m_opponent = &b.player;

  accessors.m_ageCounter = &age;
  brain.SetName("TestBrain");
  brain.m_gameAccessors = &accessors;
}

std::shared_ptr<const IAParadigmSnapshot> AiWorld::Snapshot() const {
  // FromParts takes controllers that are not const, hence the casts in this const method. A comes
  // first, which makes it the side the snapshot is seen from.
  return IAParadigmSnapshot::FromParts(const_cast<TestController*>(&ctrlA), const_cast<TestController*>(&ctrlB), board,
                                       discard, layout.get(), &liveTrack);
}

// Pointers are hashed by address, so two results can be compared within one run and for the same
// world, not between runs or between worlds.
uint64_t LiveHash(const AiWorld& p_world) {
  uint64_t hash = 1469598103934665603ull;
  // Every step depends on the hash so far, so the order of the values counts: two cards that trade
  // places change the result.
  auto mix = [&](uint64_t p_value) { hash ^= p_value + 0x9e3779b97f4a7c15ull + (hash << 6) + (hash >> 2); };
  auto mixPointer = [&](const void* p_pointer) { mix(reinterpret_cast<uintptr_t>(p_pointer)); };
  for (const Side* side : {&p_world.a, &p_world.b}) {
    const PlayerSO& player = side->player;
    mix(static_cast<uint64_t>(player.Gold()));
    mix(static_cast<uint64_t>(player.Shields()));
    for (const auto& [resource, count] : player.ResourcesList()) {
      mixPointer(resource);
      mix(static_cast<uint64_t>(count));
    }
    for (const ChainLinkElement* link : player.ChainLinks()) {
      mixPointer(link);
    }
    for (const ObelonElement* obelon : player.Obelons()) {
      mixPointer(obelon);
      mix(obelon->IsBuild() ? 1 : 0);
    }
    for (const CardElement* card : player.Cards()) {
      mixPointer(card);
    }
    // A player may have no resource object; its costs are then left out.
    if (player.Resources() != nullptr) {
      for (const auto& [resource, cost] : player.Resources()->ResourcesCost()) {
        mixPointer(resource);
        // Doubling leaves the lowest bit free for the flag: a cost of 3 gives 7 when fixed and 6
        // when not, and a cost of 4 starts at 8.
        mix(static_cast<uint64_t>(cost.BaseCost) * 2 + (cost.Fixed ? 1 : 0));
      }
    }
  }
  for (const CardSlot* slot : p_world.layout->Slots()) {
    mixPointer(slot->Card());
    // Mixed apart from the card, so turning a card over changes the hash even though it stays in
    // its slot.
    mix(slot->CardVisible() ? 1 : 0);
  }
  for (const CardElement* card : p_world.layout->PlayableCards()) {
    mixPointer(card);
  }
  mix(static_cast<uint64_t>(p_world.liveTrack.Frontline()));
  mixPointer(p_world.liveTrack.CurrentBlock());
  for (const MilitaryBlock* block : p_world.liveTrack.Blocks()) {
    mix(block->EventLaunch() ? 1 : 0);
  }
  for (const CardElement* card : p_world.discard) {
    mixPointer(card);
  }
  for (const ProgressElement* token : p_world.board) {
    mixPointer(token);
  }
  return hash;
}

}  // namespace Tarvo::Testing
