/*
 * Checks simulated copies of a game position: what a copy takes over from its source, how its own
 * changes behave, and that the source and the live model stay as they were. Each test sets up an
 * AiWorld, mostly wraps it with world.Live() at depth 0, and builds further paradigms from that,
 * each copy one level deeper. The earlier tests compare with values worked out by hand. The last
 * two draw random positions from seeds 1 to 200 and take their expected answers from the live
 * players and from a reference paradigm that receives the same changes step by step.
 */
#include <gtest/gtest.h>

#include <random>

#include "AiFixture.h"
#include "ReferenceParadigm.h"
#include "game/model/ObelonElement.h"
#include "match/ai/IAScores.h"

namespace Tarvo {
namespace {

using Testing::AiWorld;

// Turns the simulation's list type into a std::vector, so that EXPECT_EQ can hold it against a
// literal list. The comparison is by pointer and by position, so order counts too.
std::vector<CardElement*> ToVector(const SimulatedCardsPyramid::CardList& p_list) {
  return std::vector<CardElement*>(p_list.begin(), p_list.end());
}

// The same conversion for the other list types the sides and the pyramid return; it needs just
// value_type, begin() and end().
template <class TList>
std::vector<typename TList::value_type> AsVector(const TList& p_list) {
  return std::vector<typename TList::value_type>(p_list.begin(), p_list.end());
}

// Keeps the order of AvailableCards(), so the tests that use this pin the order of the playable
// cards as well as which ones they are.
std::vector<CardElement*> Playable(const IAPAradigm& p_paradigm) {
  std::vector<CardElement*> cards;
  for (CardElement* card : p_paradigm.AvailableCards()) {
    cards.push_back(card);
  }
  return cards;
}

TEST(IAPAradigmTest, DepthCountsCopiesAndCopiesKeepSimulatedBuilds) {
  AiWorld world;
  ObelonElement* obelon = world.MakeObelon("Colossus");
  world.a.player.AddObelon(obelon);
  IAPAradigm live = world.Live();
  EXPECT_EQ(live.SimulationDeepness(), 0);
  EXPECT_TRUE(live.PlayerParadigm().SimulatedBuiltObelons().empty());
  // Done on the depth 0 paradigm, so the two copies below can know of this build solely by
  // inheriting it, the second one through the first.
  live.PlayerParadigm().SimulateBuildObelon(obelon);

  IAPAradigm copy(live);
  EXPECT_EQ(copy.SimulationDeepness(), 1);
  EXPECT_TRUE(copy.PlayerParadigm().IsObelonBuiltInParadigm(obelon));
  IAPAradigm deeper(copy);
  EXPECT_EQ(deeper.SimulationDeepness(), 2);
  EXPECT_EQ(deeper.BuiltObelonsCount(), 1);
  // One monument counts as built and 6 are left, so the two figures add up to 7.
  EXPECT_EQ(deeper.BuildableObelonLeft(), 6);
  // Sides stay linked inside each copy, never across copies.
  EXPECT_EQ(deeper.PlayerParadigm().OpponentParadigm(), &deeper.OpponentParadigm());
  EXPECT_EQ(deeper.OpponentParadigm().OpponentParadigm(), &deeper.PlayerParadigm());
  EXPECT_EQ(deeper.PlayerParadigm().Paradigm(), &deeper);
  EXPECT_EQ(&deeper.GetCurerntPlayerTargetParadigm(true), &deeper.OpponentParadigm());
}

// The three monuments stand for the three states: built on the live player, built in the
// simulation alone, and open. Both kinds of build must drop out of the playable and unbuilt lists,
// and both must enter the built count: 1 live + 1 simulated = 2.
TEST(IAPAradigmTest, MonumentsBuiltLiveOrSimulatedAreNeitherPlayableNorUnbuilt) {
  AiWorld world;
  ObelonElement* liveBuilt = world.MakeObelon("Built");
  ObelonElement* simulated = world.MakeObelon("Simulated");
  ObelonElement* open = world.MakeObelon("Open");
  for (ObelonElement* obelon : {liveBuilt, simulated, open}) {
    world.a.player.AddObelon(obelon);
  }
  world.a.player.BuildObelon(liveBuilt, world.MakeCard("tucked", &world.blue));
  // Guards the setup: without a real live build the checks below would not cover that state.
  ASSERT_TRUE(liveBuilt->IsBuild());
  IAPAradigm live = world.Live();
  live.PlayerParadigm().SimulateBuildObelon(simulated);
  IAPAradigm copy(live);
  const std::vector<ObelonElement*> expectedOpen{open};
  EXPECT_EQ(AsVector(copy.PlayerParadigm().PlayableObelons()), expectedOpen);
  EXPECT_EQ(AsVector(copy.PlayerParadigm().UnbuiltObelons()), expectedOpen);
  EXPECT_EQ(copy.PlayerParadigm().BuiltObelonsCount(), 2);

  // A monument taken off the side in a copy is gone from that copy only.
  EXPECT_TRUE(copy.PlayerParadigm().SimulateRemoveObelon(open));
  // The result tells whether something was removed, so a second removal of the same monument gives
  // false.
  EXPECT_FALSE(copy.PlayerParadigm().SimulateRemoveObelon(open));
  EXPECT_TRUE(copy.PlayerParadigm().UnbuiltObelons().empty());
  EXPECT_EQ(live.PlayerParadigm().UnbuiltObelons().size(), 1u);
}

TEST(IAPAradigmTest, ChainLinkMakesACardPayableWhateverItsPrice) {
  AiWorld world;
  CardElement* linked =
      world.MakeCard("Linked", &world.blue, {&world.stone, &world.stone, &world.glass}, 7, {}, nullptr, &world.moon);
  world.a.player.AddChainLink(&world.moon);
  // Adding the negative of the current balance brings the player to 0 gold, so the link alone can
  // account for the card with its price of 7 being payable.
  world.a.player.AddGold(-world.a.player.Gold());
  IAPAradigm live = world.Live();
  EXPECT_TRUE(live.PlayerParadigm().CanPay(linked));
  // This fails just when the opponent, to whom the test gave no link, can pay with less than 10
  // gold. With 10 or more either answer passes.
  EXPECT_FALSE(live.OpponentParadigm().CanPay(linked) && world.b.player.Gold() < 10);
  // A link gained in the simulation counts as well.
  CardElement* sunLinked = world.MakeCard("SunLinked", &world.blue, {}, 9, {}, nullptr, &world.sun);
  EXPECT_FALSE(live.PlayerParadigm().CanPay(sunLinked));
  live.PlayerParadigm().AddChainLink(&world.sun);
  EXPECT_TRUE(live.PlayerParadigm().CanPay(sunLinked));
  // The link went into the simulated side; the live player must not gain it.
  EXPECT_FALSE(world.a.player.HasChainLink(&world.sun));
  // CanPay also takes an ObelonElement, so the cast picks the card overload; a bare nullptr would
  // be ambiguous. A null card counts as not payable.
  EXPECT_FALSE(live.PlayerParadigm().CanPay(static_cast<CardElement*>(nullptr)));
}

// The rule pinned here: a removal frees a slot if the removed card is the sole one covering it on
// the live layout. Cards the copy removed earlier still count as covering. So after c0 and c1 are
// both gone from the copy, c3 is still not playable.
TEST(IAPAradigmTest, LayoutRemovalIsJudgedOnTheLiveSlots) {
  AiWorld world;
  const auto& c = world.layoutCards;
  IAPAradigm live = world.Live();
  IAPAradigm copy(live);
  // Starts at a value that is not a valid number of freed cards, so the 1 expected below must have
  // been written by the call.
  int count = -1;
  SimulatedCardsPyramid::CardList hidden, visible;

  // c0 frees c2 (face down, covered only by c0); c3 stays covered by c1.
  ASSERT_TRUE(copy.SimulateRemoveCard(c[0], count, hidden, visible));
  EXPECT_EQ(count, 1);
  EXPECT_EQ(ToVector(hidden), (std::vector<CardElement*>{c[2]}));
  EXPECT_TRUE(visible.empty());
  EXPECT_EQ(Playable(copy), (std::vector<CardElement*>{c[1], c[2]}));
  // Being freed does not turn the card over: c2 is playable now, yet its slot still reads as
  // hidden.
  EXPECT_TRUE(copy.CardsPyramid().SlotHidden(2));

  // c1 frees c4 only: c3 is still covered by c0 on the live layout, which this copy alone removed.
  ASSERT_TRUE(copy.SimulateRemoveCard(c[1], count, hidden, visible));
  EXPECT_EQ(count, 1);
  // The list holds c4 and no longer c2, so each removal replaces what the lists held instead of
  // adding to it.
  EXPECT_EQ(ToVector(hidden), (std::vector<CardElement*>{c[4]}));
  EXPECT_EQ(Playable(copy), (std::vector<CardElement*>{c[2], c[4]}));

  // A deeper copy sees the same rule: c2 does not free c5 (c3 lies on it on the live layout).
  IAPAradigm deeper(copy);
  ASSERT_TRUE(deeper.SimulateRemoveCard(c[2], count, hidden, visible));
  EXPECT_EQ(count, 0);
  EXPECT_EQ(Playable(deeper), (std::vector<CardElement*>{c[4]}));
  // Three of the seven cards are gone by now, two inherited from the source copy and one removed
  // here: 7 - 3 = 4.
  EXPECT_EQ(deeper.CardsPyramid().Count(), 4);

  // A card that is not on the copy's layout changes nothing.
  EXPECT_FALSE(deeper.SimulateRemoveCard(c[0], count, hidden, visible));
  EXPECT_EQ(count, 0);
  EXPECT_TRUE(hidden.empty() && visible.empty());
  EXPECT_EQ(Playable(deeper), (std::vector<CardElement*>{c[4]}));

  // Sources are untouched.
  EXPECT_EQ(Playable(copy), (std::vector<CardElement*>{c[2], c[4]}));
  EXPECT_EQ(Playable(live), (std::vector<CardElement*>{c[0], c[1]}));
  EXPECT_EQ(world.layout->Count(), 7);
}

TEST(IAPAradigmTest, FaceUpFreedCardsAreListedApart) {
  AiWorld world;
  const auto& c = world.layoutCards;
  // Slot 3 lies face up: once c0 is gone from the live layout, a copy's removal of c1 frees it face up.
  world.layout->Slots()[0]->SetCard(nullptr);
  // The slot was emptied directly, so the live list of playable cards is set by hand to fit: c0 is
  // out, and c2, which it alone covered, is in.
  world.layout->m_playableCards = {c[1], c[2]};
  IAPAradigm copy(world.Live());
  int count = 0;
  SimulatedCardsPyramid::CardList hidden, visible;
  ASSERT_TRUE(copy.SimulateRemoveCard(c[1], count, hidden, visible));
  // The count covers both lists: c3 face up plus c4 face down makes 2.
  EXPECT_EQ(count, 2);
  EXPECT_EQ(ToVector(visible), (std::vector<CardElement*>{c[3]}));
  EXPECT_EQ(ToVector(hidden), (std::vector<CardElement*>{c[4]}));
  EXPECT_EQ(Playable(copy), (std::vector<CardElement*>{c[2], c[3], c[4]}));
  // c2 and c4 are playable but lie face down, so they are absent here, while c5 and c6 are visible
  // without being playable.
  EXPECT_EQ(AsVector(copy.CardsPyramid().AllVisibleCards()), (std::vector<CardElement*>{c[3], c[5], c[6]}));
}

// The frontline starts at 9 and the ends lie at 0 and 18, so a push of 9 either way reaches an
// end. Such a push raises the flag and leaves the frontline where it was, which is why the second
// push can start from 9 again.
TEST(IAPAradigmTest, TrackCopyReportsSupremacyAtBothEndsWithoutMoving) {
  AiWorld world;
  IAPAradigm copy(world.Live());
  // Set to -1 so that the 0 expected below shows that the call writes the debt even when the push
  // ends in supremacy.
  int debt = -1;
  bool supremacy = false;
  copy.MilitaryTrack().SimulateMoveBattleLine(&world.a.player, 9, debt, supremacy);
  EXPECT_TRUE(supremacy);
  EXPECT_EQ(debt, 0);
  EXPECT_EQ(copy.MilitaryTrack().Frontline(), 9);
  copy.MilitaryTrack().SimulateMoveBattleLine(&world.b.player, 9, debt, supremacy);
  EXPECT_TRUE(supremacy);
  EXPECT_EQ(copy.MilitaryTrack().Frontline(), 9);
  // One short of an end moves.
  copy.MilitaryTrack().SimulateMoveBattleLine(&world.b.player, 8, debt, supremacy);
  // The flag was true from the push before, so a plain move has to set it back to false. The
  // frontline goes from 9 to 9 - 8 = 1.
  EXPECT_FALSE(supremacy);
  EXPECT_EQ(copy.MilitaryTrack().Frontline(), 1);
  // A player of neither side moves nothing.
  PlayerSO stranger;
  copy.MilitaryTrack().SimulateMoveBattleLine(&stranger, 8, debt, supremacy);
  EXPECT_FALSE(supremacy);
  EXPECT_EQ(copy.MilitaryTrack().Frontline(), 1);
}

TEST(IAPAradigmTest, TrackCopyChargesEachUnfiredGoldPositionOnce) {
  AiWorld world;
  IAPAradigm live = world.Live();
  IAPAradigm copy(live);
  int debt = 0;
  bool supremacy = false;
  auto& track = copy.MilitaryTrack();
  // Up to 13: no gold.
  track.SimulateMoveBattleLine(&world.a.player, 4, debt, supremacy);
  EXPECT_EQ(debt, 0);
  EXPECT_EQ(track.GetVPForPlayer(&world.a.player), 2);
  EXPECT_EQ(track.GetVPForPlayer(&world.b.player), 0);
  // From 13 it is 18 - 13 = 5 steps to the end.
  EXPECT_EQ(track.ShieldNeededForSupremacy(), 5);
  // 14 (gold 2), then 15 and 16 of the zone: every position of a copy has a block of its own.
  track.SimulateMoveBattleLine(&world.a.player, 3, debt, supremacy);
  // The debt is the sum over the positions passed in this one call, not just the one where the
  // frontline stops.
  EXPECT_EQ(debt, 2 + 5 + 5);
  EXPECT_EQ(track.Frontline(), 16);
  EXPECT_EQ(track.GetVPForPlayer(&world.a.player), 10);
  // Back and forth: fired positions never charge again, in this copy and in copies of it.
  track.SimulateMoveBattleLine(&world.b.player, 3, debt, supremacy);
  // The way back from 16 to 13 passes 15 and 14 again, both already fired.
  EXPECT_EQ(debt, 0);
  IAPAradigm deeper(copy);
  deeper.MilitaryTrack().SimulateMoveBattleLine(&world.a.player, 4, debt, supremacy);
  // From 13 to 17 the push passes 14, 15 and 16, whose fired state came over with the copy; 17 is
  // the one new position, so 5 is due once.
  EXPECT_EQ(debt, 5);
  EXPECT_EQ(deeper.MilitaryTrack().Frontline(), 17);
  // The source copy and the live track are unchanged.
  EXPECT_EQ(live.MilitaryTrack().Frontline(), 9);
  live.MilitaryTrack().SimulateMoveBattleLine(&world.a.player, 5, debt, supremacy);
  // The source still stands at 9 and passes 14 on its way, so it charges the 2 there although the
  // copy has already done so.
  EXPECT_EQ(debt, 2);
  // Even the depth 0 paradigm keeps its fired flags and frontline to itself: the world's own block
  // and track do not change.
  EXPECT_FALSE(world.goldB.EventLaunch());
  EXPECT_EQ(world.liveTrack.Frontline(), 9);
}

// Frontline and current block are separate values here: the frontline is 15 while the current
// position reads 17, and a push of 1 leads to 16.
TEST(IAPAradigmTest, TrackCopyStartsInsideAZoneOnItsLastPosition) {
  AiWorld world;
  // Live frontline at 15, in the zone 15-17 whose block is current: a copy's current block is the copy at
  // 17, so stepping to 16 enters a new block and charges the zone again.
  world.liveTrack.m_frontline = 15;
  world.liveTrack.m_currentBlock = &world.zoneB;
  world.zoneB.SetEventLaunch(true);
  world.goldB.SetEventLaunch(true);
  IAPAradigm copy(world.Live());
  EXPECT_EQ(copy.MilitaryTrack().CurrentPosition(), 17);
  int debt = 0;
  bool supremacy = false;
  copy.MilitaryTrack().SimulateMoveBattleLine(&world.a.player, 1, debt, supremacy);
  // The live zone has fired: every copied position of it keeps that flag.
  EXPECT_EQ(debt, 0);
  EXPECT_EQ(copy.MilitaryTrack().CurrentPosition(), 16);
  // Clearing the zone's flag is enough to bring the charge of 5 back, although goldB keeps its own
  // flag set. A new paradigm is built for this, since the first one has already moved to 16.
  world.zoneB.SetEventLaunch(false);
  IAPAradigm fresh(world.Live());
  fresh.MilitaryTrack().SimulateMoveBattleLine(&world.a.player, 1, debt, supremacy);
  EXPECT_EQ(debt, 5);
}

// A score record reports one level more than the paradigm it is made on: 1 + 1 = 2 for the threat
// copy, 0 + 1 = 1 for the live one. Both records are made without a card.
TEST(IAPAradigmTest, ThreatCopyIsOneLevelDeeperAndEqual) {
  AiWorld world;
  IAPAradigm live = world.Live();
  IAPAradigm threat(live);
  EXPECT_EQ(threat.SimulationDeepness(), 1);
  EXPECT_EQ(Playable(threat), Playable(live));
  EXPECT_EQ(threat.PlayerParadigm().Gold(), live.PlayerParadigm().Gold());
  // A record made on the threat copy scores at depth 2; one made on the live paradigm at depth 1.
  IAScores onThreat(threat, nullptr, &world.brain, IAScores::SimulationPov::Opponent);
  IAScores mine(live, nullptr, &world.brain, IAScores::SimulationPov::Player);
  EXPECT_EQ(onThreat.Deepness(), 2);
  EXPECT_EQ(mine.Deepness(), 1);
}

// A paradigm without a layout must answer as one with no cards: counts of 0, empty lists, and
// false for a removal. It must also survive being copied, so the checks run on the copy.
TEST(IAPAradigmTest, NoCurrentLayoutReadsAsAnEmptyLayout) {
  AiWorld world;
  auto snapshot = IAParadigmSnapshot::FromParts(&world.ctrlA, &world.ctrlB, {}, {}, nullptr, nullptr);
  IAPAradigm draft(snapshot);
  IAPAradigm copy(draft);
  EXPECT_EQ(copy.CardsPyramid().Count(), 0);
  EXPECT_TRUE(copy.AvailableCards().empty());
  EXPECT_TRUE(copy.PlayerParadigm().PlayableCards().empty());
  int count = 0;
  SimulatedCardsPyramid::CardList hidden, visible;
  // The card exists in the world but not on this paradigm's layout, so there is nothing to remove.
  EXPECT_FALSE(copy.SimulateRemoveCard(world.layoutCards[0], count, hidden, visible));
  int debt = 0;
  bool supremacy = false;
  copy.MilitaryTrack().SimulateMoveBattleLine(&world.a.player, 1, debt, supremacy);
  EXPECT_FALSE(supremacy);
  // Through the scene's registries, with a board container that has no layout yet.
  IAPAradigm fromScene(&world.ctrlA);
  EXPECT_EQ(fromScene.CardsPyramid().Count(), 0);
  EXPECT_EQ(fromScene.PlayerParadigm().Player(), &world.a.player);
  EXPECT_EQ(fromScene.OpponentParadigm().Player(), &world.b.player);
}

TEST(IAPAradigmTest, MutatingCopiesAtDepthsOneToThreeLeavesTheLiveModelAlone) {
  AiWorld world;
  ObelonElement* obelon = world.MakeObelon("Colossus", {&world.stone});
  world.a.player.AddObelon(obelon);
  world.a.player.AddResource(&world.wood);
  // Taken once the setup is complete, so a different hash at the end can come from the simulation
  // alone.
  const uint64_t before = Testing::LiveHash(world);
  IAPAradigm live = world.Live();
  // The copies are held by pointer because source keeps pointing at the latest one while the
  // vector grows, and because the sides of a paradigm point back at it and at each other.
  std::vector<std::unique_ptr<IAPAradigm>> copies;
  int count = 0;
  int debt = 0;
  bool supremacy = false;
  SimulatedCardsPyramid::CardList hidden, visible;
  const IAPAradigm* source = &live;
  for (int depth = 1; depth <= 3; ++depth) {
    copies.push_back(std::make_unique<IAPAradigm>(*source));
    IAPAradigm* copy = copies.back().get();
    ASSERT_EQ(copy->SimulationDeepness(), depth);
    for (IAPlayerParadigm* side : {&copy->PlayerParadigm(), &copy->OpponentParadigm()}) {
      side->SetGold(side->Gold() + 5);
      side->AddResource(&world.wood, 2);
      side->AddResource(&world.glass, 1);
      side->AddChainLink(&world.moon);
      side->SimulateBuildObelon(obelon);
      // Building and then removing the same monument runs both paths on each side, including the
      // opponent, who was never given it. The results are not checked, as from depth 2 on it may
      // already be gone.
      side->SimulateRemoveObelon(obelon);
    }
    // Index 0 needs a playable card, and there is one at each depth: c0 goes first and leaves c1
    // and c2, then c1 goes and leaves c2 and c4, then c2 goes.
    copy->SimulateRemoveCard(copy->AvailableCards()[0], count, hidden, visible);
    copy->MilitaryTrack().SimulateMoveBattleLine(&world.a.player, 3, debt, supremacy);
    source = copy;
  }
  EXPECT_EQ(Testing::LiveHash(world), before);
  // Each copy took its source's changes and added its own.
  EXPECT_EQ(live.PlayerParadigm().GetRessourceCount(&world.wood), 1);
  // The live player has 1 wood and each depth adds 2, giving 3, 5 and 7. Gold grows by 5 a depth,
  // so the second copy is 10 ahead.
  EXPECT_EQ(copies[0]->PlayerParadigm().GetRessourceCount(&world.wood), 3);
  EXPECT_EQ(copies[2]->PlayerParadigm().GetRessourceCount(&world.wood), 7);
  EXPECT_EQ(copies[1]->PlayerParadigm().Gold(), world.a.player.Gold() + 10);
  // 9, 12, 15; the third push would reach the end, so it reports supremacy and stays.
  EXPECT_EQ(copies[2]->MilitaryTrack().Frontline(), 15);
  EXPECT_TRUE(supremacy);
  EXPECT_EQ(Playable(live).size(), 2u);
}

// Random positions: production, wildcards, fixed prices, reductions, links and coins on both sides.
struct Position {
  // Loose cards for asking prices; they are not placed on the layout.
  std::vector<CardElement*> cards;
  // Index decides the owner: 0 and 2 belong to side a, 1 and 3 to side b.
  std::vector<ObelonElement*> obelons;
};

// Changes both live players of p_world in place, so callers run it before they wrap the world in a
// paradigm. What is drawn depends on the sequence of draws from p_random, so adding or moving a
// pick changes the positions of existing seeds.
Position RandomPosition(AiWorld& p_world, std::mt19937& p_random) {
  // Both bounds are included: pick(4) indexes a list of five and pick(1) is a coin toss.
  auto pick = [&](int p_max) { return std::uniform_int_distribution<int>(0, p_max)(p_random); };
  std::vector<ResourceElement*> kinds{&p_world.wood, &p_world.clay, &p_world.stone, &p_world.glass, &p_world.papyrus};
  // The two wildcards can be produced but not demanded: costs are drawn from kinds. With them this
  // list has 7 entries, which pick(6) relies on.
  std::vector<ResourceElement*> producible = kinds;
  producible.push_back(&p_world.anyRaw);
  producible.push_back(&p_world.anyManufactured);
  std::vector<CardColor*> colors{&p_world.red, &p_world.blue, &p_world.green, &p_world.yellow, &p_world.grey};
  for (Testing::Side* side : {&p_world.a, &p_world.b}) {
    PlayerSO& player = side->player;
    // Adds the difference to the drawn value, so the balance ends at 0 to 12 whatever the player
    // started with.
    player.AddGold(pick(12) - player.Gold());
    // The number of rounds is drawn once, in the initializer; 0 is possible, and the same resource
    // may come up again.
    for (int i = pick(6); i > 0; --i) {
      player.AddResource(producible[static_cast<std::size_t>(pick(6))]);
    }
    for (int i = pick(2); i > 0; --i) {
      // The fixed price is 1 or 2, and a later round may hit the same resource again.
      player.SetResourceCost(kinds[static_cast<std::size_t>(pick(4))], pick(1) + 1, pick(1) == 1);
    }
    if (pick(2) == 0) {
      player.AddCostReduction(colors[static_cast<std::size_t>(pick(4))], pick(2));
    }
    if (pick(2) == 0) {
      player.AddChainLink(pick(1) == 0 ? &p_world.moon : &p_world.sun);
    }
  }
  Position position;
  // A kind that is needed twice appears twice in the list, and an empty list, a card free of
  // resources, can come up too.
  auto randomCost = [&] {
    std::vector<ResourceElement*> cost;
    for (int i = pick(5); i > 0; --i) {
      cost.push_back(kinds[static_cast<std::size_t>(pick(4))]);
    }
    return cost;
  };
  for (int i = 0; i < 8; ++i) {
    // One card in four has a link, so that both ways to pay are met often.
    ChainLinkElement* link = pick(3) == 0 ? (pick(1) == 0 ? &p_world.moon : &p_world.sun) : nullptr;
    position.cards.push_back(p_world.MakeCard("r" + std::to_string(i), colors[static_cast<std::size_t>(pick(4))],
                                              randomCost(), pick(3), {}, nullptr, link));
  }
  for (int i = 0; i < 4; ++i) {
    ObelonElement* obelon = p_world.MakeObelon("m" + std::to_string(i), randomCost());
    obelon->m_goldCost = pick(2);
    position.obelons.push_back(obelon);
    (i % 2 == 0 ? p_world.a : p_world.b).player.AddObelon(obelon);
    if (i % 2 == 0) {
      p_world.a.player.AddCostReduction(obelon, 0);
    }
  }
  // In half the positions side b gets a reduction on its own first monument; its other one, at
  // index 3, gets none.
  if (pick(1) == 0) {
    p_world.b.player.AddCostReduction(position.obelons[1], 1);
  }
  return position;
}

// The live player's own answer is the expected value, so no price is written down here. A copy is
// asked rather than the depth 0 paradigm, which means the data has to survive being wrapped and
// then copied.
TEST(IAPAradigmTest, PayabilityAndCostsMatchTheLivePlayersOver200Positions) {
  for (uint32_t seed = 1; seed <= 200; ++seed) {
    AiWorld world;
    std::mt19937 random(seed);
    const Position position = RandomPosition(world, random);
    IAPAradigm live = world.Live();
    IAPAradigm copy(live);
    // This array and the next run in parallel: index 0 is side a, index 1 side b.
    const IAPlayerParadigm* sides[] = {&copy.PlayerParadigm(), &copy.OpponentParadigm()};
    const PlayerSO* players[] = {&world.a.player, &world.b.player};
    for (int s = 0; s < 2; ++s) {
      for (CardElement* card : position.cards) {
        ASSERT_EQ(sides[s]->CanPay(card), players[s]->CanPay(card)) << "seed " << seed << " " << card->Name();
        ASSERT_EQ(sides[s]->ComputeCardCost(card), players[s]->ComputeCardCost(card)) << "seed " << seed;
      }
      // Each side is asked about the four monuments, so also about those that belong to the other
      // player.
      for (ObelonElement* obelon : position.obelons) {
        ASSERT_EQ(sides[s]->CanPay(obelon), players[s]->CanPay(obelon)) << "seed " << seed;
        ASSERT_EQ(sides[s]->ComputeObelonCost(obelon), players[s]->ComputeObelonCost(obelon)) << "seed " << seed;
      }
      // The casts give the two entries one type, which the loop needs to deduce the braced list.
      for (ResourceElement* resource :
           {static_cast<ResourceElement*>(&world.wood), static_cast<ResourceElement*>(&world.glass)}) {
        // The array holds const pointers, so const is cast away for this call.
        ASSERT_EQ(sides[s]->GetResourceCost(resource), const_cast<PlayerSO*>(players[s])->GetResourceCost(resource));
      }
    }
  }
}

// The compact copy against the literal one: the same random mutations on both, the same answers.
TEST(IAPAradigmTest, CompactCopyMatchesTheLiteralCopyUnderRandomMutations) {
  for (uint32_t seed = 1; seed <= 200; ++seed) {
    AiWorld world;
    std::mt19937 random(seed);
    auto pick = [&](int p_max) { return std::uniform_int_distribution<int>(0, p_max)(random); };
    const Position position = RandomPosition(world, random);
    std::vector<CardElement*> cards = position.cards;
    // The layout cards join the 8 random ones, so prices are compared for 15 cards.
    cards.insert(cards.end(), world.layoutCards.begin(), world.layoutCards.end());

    IAPAradigm compactLive = world.Live();
    Reference::ReferenceParadigm literalLive(&world.ctrlA, &world.ctrlB, world.board, world.discard, world.layout.get(),
                                             &world.liveTrack);
    std::vector<std::unique_ptr<IAPAradigm>> compact;
    std::vector<std::unique_ptr<Reference::ReferenceParadigm>> literal;
    // The stacks begin with a copy, so the changes start at depth 1 and not on the two live
    // versions.
    compact.push_back(std::make_unique<IAPAradigm>(compactLive));
    literal.push_back(std::make_unique<Reference::ReferenceParadigm>(literalLive));
    ResourceElement* resources[] = {&world.wood,  &world.clay,    &world.stone,
                                    &world.glass, &world.papyrus, &world.anyRaw};
    for (int step = 0; step < 30; ++step) {
      // The objects sit behind unique_ptr, so c and r stay valid when the default case makes the
      // vectors grow.
      IAPAradigm& c = *compact.back();
      Reference::ReferenceParadigm& r = *literal.back();
      const bool other = pick(1) == 1;
      IAPlayerParadigm& cs = other ? c.OpponentParadigm() : c.PlayerParadigm();
      Reference::ReferencePlayerParadigm& rs = other ? r.OpponentParadigm : r.PlayerParadigm;
      // Seven outcomes: six kinds of change, and the default, which puts a new copy on both
      // stacks.
      switch (pick(6)) {
        case 0: {
          // From -4 to 4. The reference adds it with no lower bound, so the compact side has to
          // accept a balance below zero too.
          const int delta = pick(8) - 4;
          cs.SetGold(cs.Gold() + delta);
          rs.Gold += delta;
          break;
        }
        case 1: {
          ResourceElement* resource = resources[pick(5)];
          const int n = pick(2) + 1;
          cs.AddResource(resource, n);
          rs.AddResource(resource, n);
          break;
        }
        case 2: {
          ChainLinkElement* link = pick(1) == 0 ? &world.moon : &world.sun;
          cs.AddChainLink(link);
          // The reference list takes the same link more than once; this must not make the answers
          // differ.
          rs.ChainLinks.push_back(link);
          break;
        }
        case 3: {
          int cCount = 0;
          int rCount = 0;
          SimulatedCardsPyramid::CardList cHidden, cVisible;
          std::vector<CardElement*> rHidden, rVisible;
          // The card may be covered or already removed; then both versions have to agree on the
          // refusal and on the outputs as well.
          CardElement* card = world.layoutCards[static_cast<std::size_t>(pick(6))];
          ASSERT_EQ(c.SimulateRemoveCard(card, cCount, cHidden, cVisible),
                    r.SimulateRemoveCard(card, rCount, rHidden, rVisible));
          ASSERT_EQ(cCount, rCount);
          ASSERT_EQ(ToVector(cHidden), rHidden);
          ASSERT_EQ(ToVector(cVisible), rVisible);
          break;
        }
        case 4: {
          PlayerSO* mover = pick(1) == 0 ? &world.a.player : &world.b.player;
          // 0 is among the values, so a push that goes nowhere is compared as well.
          const int value = pick(6);
          int cDebt = 0, rDebt = 0;
          bool cSup = false, rSup = false;
          c.MilitaryTrack().SimulateMoveBattleLine(mover, value, cDebt, cSup);
          r.MilitaryTrack->SimulateMoveBattleLine(mover, value, rDebt, rSup);
          ASSERT_EQ(cDebt, rDebt) << "seed " << seed;
          ASSERT_EQ(cSup, rSup);
          break;
        }
        case 5: {
          // The monument may belong to the other side or be built already; the two versions must
          // treat these cases alike.
          ObelonElement* obelon = position.obelons[static_cast<std::size_t>(pick(3))];
          if (pick(1) == 0) {
            cs.SimulateBuildObelon(obelon);
            rs.SimulateBuildObelon(obelon);
          } else {
            ASSERT_EQ(cs.SimulateRemoveObelon(obelon), rs.SimulateRemoveObelon(obelon));
          }
          break;
        }
        default:
          compact.push_back(std::make_unique<IAPAradigm>(c));
          literal.push_back(std::make_unique<Reference::ReferenceParadigm>(r));
          break;
      }
      // Fetched again because the default case may have put a new pair on top. The comparison
      // after each step covers the whole state, so a change that spills into another part shows up
      // at the step that caused it.
      IAPAradigm& cn = *compact.back();
      Reference::ReferenceParadigm& rn = *literal.back();
      ASSERT_EQ(cn.SimulationDeepness(), rn.SimulationDeepness);
      ASSERT_EQ(Playable(cn), rn.CardsPyramid->PlayableCards()) << "seed " << seed;
      ASSERT_EQ(cn.CardsPyramid().Count(), rn.CardsPyramid->Count());
      ASSERT_EQ(cn.MilitaryTrack().Frontline(), rn.MilitaryTrack->Frontline());
      ASSERT_EQ(cn.MilitaryTrack().ShieldNeededForSupremacy(), rn.MilitaryTrack->ShieldNeededForSupremacy());
      ASSERT_EQ(cn.MilitaryTrack().GetVPForPlayer(&world.a.player), rn.MilitaryTrack->GetVPForPlayer(&world.a.player));
      ASSERT_EQ(cn.BuildableObelonLeft(), rn.BuildableObelonLeft());
      const IAPlayerParadigm* cSides[] = {&cn.PlayerParadigm(), &cn.OpponentParadigm()};
      const Reference::ReferencePlayerParadigm* rSides[] = {&rn.PlayerParadigm, &rn.OpponentParadigm};
      for (int s = 0; s < 2; ++s) {
        ASSERT_EQ(cSides[s]->Gold(), rSides[s]->Gold);
        // Compared as ordered lists, so the compact form must also return its cards and monuments
        // in the reference's order.
        ASSERT_EQ(AsVector(cSides[s]->PlayableCards()), rSides[s]->PlayableCards()) << "seed " << seed;
        ASSERT_EQ(AsVector(cSides[s]->PlayableObelons()), rSides[s]->PlayableObelons());
        ASSERT_EQ(AsVector(cSides[s]->UnbuiltObelons()), rSides[s]->UnbuiltObelons());
        ASSERT_EQ(cSides[s]->FreeTurnCount(), rSides[s]->FreeTurnCount());
        for (CardElement* card : cards) {
          ASSERT_EQ(cSides[s]->CanPay(card), rSides[s]->CanPay(card)) << "seed " << seed;
          ASSERT_EQ(cSides[s]->ComputeCardCost(card), rSides[s]->ComputeCardCost(card));
        }
        for (ObelonElement* obelon : position.obelons) {
          ASSERT_EQ(cSides[s]->CanPay(obelon), rSides[s]->CanPay(obelon));
          ASSERT_EQ(cSides[s]->ComputeObelonCost(obelon), rSides[s]->ComputeObelonCost(obelon));
        }
        for (ResourceElement* resource : resources) {
          ASSERT_EQ(cSides[s]->GetResourceCost(resource), rSides[s]->GetResourceCost(resource));
          // The reference exposes its resources as a plain member, so they are counted through the
          // static helper here.
          ASSERT_EQ(cSides[s]->GetRessourceCount(resource),
                    PlayerResources::GetRessourceCount(resource, rSides[s]->Resources));
        }
      }
    }
  }
}

}  // namespace
}  // namespace Tarvo
