/*
 * Replaces the card evaluation of IAScores with a scripted one, so that a known set of totals and
 * flags goes in and the chosen candidate can be checked. Scripted looks its element up in g_script
 * and logs it in g_evaluated, which shows how far a choice went before it was settled.
 * SelectionWorld installs that hook, empties both globals and seeds the random generator, so it
 * has to exist before candidates are scripted or a choice is made; its destructor takes the hook
 * away again. The destruction tests at the end use no hook: they build real resource powers and
 * check which card is picked from them.
 */
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AiFixture.h"
#include "match/ai/IAHooks.h"
#include "match/ai/IAScores.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"

namespace Tarvo {
namespace {

using Testing::AiWorld;
using Pov = IAScores::SimulationPov;

// What the scripted hook makes of a candidate.
struct Outcome {
  // Brace lists in the tests fill these fields in order, so {1, false, true} is a total of 1 with
  // avoid set and {1, false, false, true} is a total of 1 with open set.
  float total = 0.0f;
  bool lead = false;
  bool avoid = false;
  // The case names call this freeing the other side's win; close is freeing our own win on their
  // turn.
  bool open = false;
  bool close = false;
};

// Keyed by address, so entries mean nothing once their world is gone; that is why SelectionWorld
// clears it on construction.
std::map<const Element*, Outcome> g_script;
// One entry per hook call, in call order; an element evaluated twice appears twice.
std::vector<const Element*> g_evaluated;

IAScores& Scripted(Element& p_element, IAScores& p_scores, bool) {
  g_evaluated.push_back(&p_element);
  // An element without a script entry gets a default one here: total 0 and no flags.
  const Outcome& outcome = g_script[&p_element];
  p_scores.VictoryPointScore = outcome.total;
  p_scores.LeadToMilitarySupremacy = outcome.lead;
  p_scores.AvoidScientificySupremacy = outcome.avoid;
  p_scores.OpenOpponentSupremacy = outcome.open;
  p_scores.CloseNextTurnSupremacy = outcome.close;
  return p_scores;
}

// Candidates whose evaluation is scripted, so that only the selection rules are under test.
class SelectionWorld : public AiWorld {
 public:
  SelectionWorld() {
    // The hook is shared state outside this object, so two of these worlds must not overlap in
    // time.
    IAHooks::SetElementHook<CardElement>(&Scripted);
    g_script.clear();
    g_evaluated.clear();
    // A fixed seed makes the draws among ties come out the same on each run.
    Zelmor::Engine::Random::InitState(7);
  }
  // Runs on early exits from a failed ASSERT as well, and also removes a hook that a test has put
  // in place of Scripted.
  ~SelectionWorld() { IAHooks::ResetHooks(); }

  // Keeps the order of the outcomes, so an index into the result is an index into the script. A
  // second call adds to the script and leaves earlier candidates valid, though card names start
  // again at k0.
  std::vector<CardElement*> Candidates(const std::vector<Outcome>& p_outcomes) {
    std::vector<CardElement*> cards;
    for (const Outcome& outcome : p_outcomes) {
      cards.push_back(MakeCard("k" + std::to_string(cards.size()), &blue));
      g_script[cards.back()] = outcome;
    }
    return cards;
  }
};

// Gives -1 for a null record as well as for an element outside the list, so a missing choice shows
// up as a failed comparison and not as a crash.
int IndexOf(const std::vector<CardElement*>& p_cards, const IAScores* p_record) {
  for (std::size_t i = 0; i < p_cards.size(); ++i) {
    if (p_record != nullptr && p_record->ScoreElement() == p_cards[i]) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

struct SelectionCase {
  const char* name;
  std::vector<Outcome> candidates;
  // False asks for the lowest total.
  bool selectBest;
  int chosen;
  // Candidates evaluated before the choice was made.
  std::size_t evaluated;
};

TEST(IAScoresSelectionTest, SelectionRules) {
  // Each value lies within a millionth of the one before, but nearNearOne is about 1.8 millionths
  // above 1. Measured against 1, nearOne ties and nearNearOne is plainly better, so index 2 wins
  // without a draw; measured against the latest tie, all three would be drawn among.
  const float nearOne = 1.0f + 9e-7f;
  const float nearNearOne = 1.0f + 1.8e-6f;
  // Flags outrank totals. With {5}, {1, true}, {100, true} the choice ends at index 1 despite its
  // lower total, and the third is never evaluated. Lead ends the choice only when the highest is
  // wanted, avoid in both directions. Among moves that all set open, totals are not compared: 1,
  // 50 and 100 leave index 0 in place.
  const std::vector<SelectionCase> cases = {
      {"the first win returns at once", {{5}, {1, true}, {100, true}}, true, 1, 2},
      {"a win is no reason to stop when the lowest is wanted", {{10, true}, {1}}, false, 1, 2},
      {"a defence returns at once after a better total", {{100}, {1, false, true}, {200}}, true, 1, 2},
      {"a defence returns at once when the lowest is wanted", {{-5}, {10, false, true}}, false, 1, 2},
      {"the highest total", {{3}, {1}, {7}, {2}}, true, 2, 4},
      {"the lowest total", {{3}, {1}, {2}}, false, 1, 3},
      {"freeing the other side's win: first in order when all do",
       {{1, false, false, true}, {50, false, false, true}, {100, false, false, true}},
       true,
       0,
       3},
      {"a sound move replaces one that frees the other side's win", {{100, false, false, true}, {1}}, true, 1, 2},
      {"a sound move replaces one that frees our win on their turn",
       {{100, false, false, false, true}, {2}},
       true,
       1,
       2},
      {"freeing moves are skipped once a sound move is held",
       {{1}, {100, false, false, true}, {100, false, false, false, true}},
       true,
       0,
       3},
      {"a freeing-our-win best gives way to one that only frees theirs",
       {{5, false, false, false, true}, {1, false, false, true}},
       true,
       1,
       2},
      {"ties are judged against the total that set the best", {{1.0f}, {nearOne}, {nearNearOne}}, true, 2, 3},
  };
  for (const SelectionCase& row : cases) {
    // A new world per row empties the script and the evaluation log, so the count below belongs to
    // this row alone.
    SelectionWorld world;
    const std::vector<CardElement*> cards = world.Candidates(row.candidates);
    const IAPAradigm live = world.Live();
    const auto best = IAScores::GetBestPlayable(live, cards, &world.brain, Pov::Player, row.selectBest, false);
    EXPECT_EQ(IndexOf(cards, best.get()), row.chosen) << row.name;
    EXPECT_EQ(g_evaluated.size(), row.evaluated) << row.name;
  }
}

TEST(IAScoresSelectionTest, NearEqualTotalsAreDrawnAmongAboutEvenly) {
  SelectionWorld world;
  // Apart by less than a millionth of their size.
  const std::vector<CardElement*> cards = world.Candidates({{1000.0f}, {1000.0005f}, {900.0f}});
  const IAPAradigm live = world.Live();
  int first = 0;
  int second = 0;
  for (int i = 0; i < 400; ++i) {
    const auto best = IAScores::GetBestPlayable(live, cards, &world.brain, Pov::Player, true, false);
    const int index = IndexOf(cards, best.get());
    // Rejects the 900 candidate and, through -1, a null result.
    ASSERT_TRUE(index == 0 || index == 1) << index;
    (index == 0 ? first : second) += 1;
  }
  // An even draw gives about 200 each with a standard deviation of 10, so 150 leaves five
  // deviations of room.
  EXPECT_GT(first, 150);
  EXPECT_GT(second, 150);
}

// The number of draws matters because a draw too many or too few shifts each later value of a
// seeded sequence.
TEST(IAScoresSelectionTest, OneRandomDrawPerChoiceEvenWithOneCandidateAndNoneForAnImmediateReturn) {
  SelectionWorld world;
  const IAPAradigm live = world.Live();
  const std::vector<CardElement*> single = world.Candidates({{4}});
  std::uint64_t before = Zelmor::Engine::Random::DrawCount();
  EXPECT_NE(IAScores::GetBestPlayable(live, single, &world.brain, Pov::Player, true, false), nullptr);
  EXPECT_EQ(Zelmor::Engine::Random::DrawCount() - before, 1u);

  // Built before the counter is read again, so that setup cannot add to the difference. The second
  // candidate wins despite its total of 0 and returns before the tie draw is reached.
  const std::vector<CardElement*> winning = world.Candidates({{4}, {0, true}});
  before = Zelmor::Engine::Random::DrawCount();
  EXPECT_NE(IAScores::GetBestPlayable(live, winning, &world.brain, Pov::Player, true, false), nullptr);
  EXPECT_EQ(Zelmor::Engine::Random::DrawCount() - before, 0u);

  // An empty list gives null from both entry points and leaves the random sequence untouched.
  const std::vector<CardElement*> none;
  before = Zelmor::Engine::Random::DrawCount();
  EXPECT_EQ(IAScores::GetBestPlayableForPlayer(live, Pov::Player, none, &world.brain, false), nullptr);
  EXPECT_EQ(IAScores::GetBestPlayable(live, none, &world.brain, Pov::Player, true, false), nullptr);
  EXPECT_EQ(Zelmor::Engine::Random::DrawCount() - before, 0u);
}

TEST(IAScoresSelectionTest, RecordsAreOneCopyDeeperForTheGivenSide) {
  SelectionWorld world;
  const std::vector<CardElement*> cards = world.Candidates({{1}, {3}});
  const IAPAradigm live = world.Live();
  const IAPAradigm threat(live);  // NOLINT(performance-unnecessary-copy-initialization): a copy is one level deeper
  // This entry point takes no highest-or-lowest argument; picking 3 over 1 shows that it wants the
  // highest. Depth adds up as live 0, threat 1, record 2.
  const auto best = IAScores::GetBestPlayableForPlayer(threat, Pov::Opponent, cards, &world.brain, false);
  ASSERT_NE(best, nullptr);
  EXPECT_EQ(best->ScoreElement(), cards[1]);
  EXPECT_EQ(best->SimulationTarget(), Pov::Opponent);
  EXPECT_EQ(best->Deepness(), 2);
  // A is the deciding side, so the opponent's point of view must resolve to B.
  EXPECT_EQ(best->PlayerSO(), &world.b.player);
}

TEST(IAScoresSelectionTest, NestingGuardStopsLookAheadAndLogsOncePerDecision) {
  SelectionWorld world;
  const std::vector<CardElement*> cards = world.Candidates({{1}});
  // Held by pointer because a vector of values could copy its elements while growing, and a copy
  // counts as one level deeper.
  std::vector<std::unique_ptr<IAPAradigm>> chain;
  chain.push_back(std::make_unique<IAPAradigm>(world.Snapshot()));
  while (chain.back()->SimulationDeepness() < IAScores::k_maxLookAheadDeepness) {
    chain.push_back(std::make_unique<IAPAradigm>(*chain.back()));
  }
  const IAPAradigm& deepest = *chain.back();
  // One level short of the limit, so its records land exactly on the limit and are still made.
  const IAPAradigm& allowed = *chain[chain.size() - 2];

  Zelmor::Engine::ScopedLogCapture log;
  // The hit count and the log-once state outlive a single test, so they are cleared before
  // anything is counted.
  IAScores::ResetLookAheadGuard();
  const auto last = IAScores::GetBestPlayable(allowed, cards, &world.brain, Pov::Player, true, false);
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->Deepness(), IAScores::k_maxLookAheadDeepness);
  EXPECT_EQ(IAScores::LookAheadGuardHits(), 0);

  // The permitted choice above has logged one evaluation; clearing it lets the empty check below
  // prove that refused calls evaluate nothing.
  g_evaluated.clear();
  EXPECT_EQ(IAScores::GetBestPlayable(deepest, cards, &world.brain, Pov::Player, true, false), nullptr);
  EXPECT_EQ(IAScores::GetBestPlayableForPlayer(deepest, Pov::Opponent, cards, &world.brain, true), nullptr);
  EXPECT_TRUE(g_evaluated.empty());
  // Both refusals are counted, while the error is logged for the first one only.
  EXPECT_EQ(IAScores::LookAheadGuardHits(), 2);
  EXPECT_EQ(log.Count(Zelmor::Engine::LogType::Error, "look-ahead"), 1);

  IAScores::ResetLookAheadGuard();
  EXPECT_EQ(IAScores::LookAheadGuardHits(), 0);
  EXPECT_EQ(IAScores::GetBestPlayable(deepest, cards, &world.brain, Pov::Player, true, false), nullptr);
  // The capture spans both decisions: one message from before the reset and one after it.
  EXPECT_EQ(log.Count(Zelmor::Engine::LogType::Error, "look-ahead"), 2);
}

// An evaluation that looks ahead at itself again, as content that grants what it already holds would.
std::vector<Element*> g_again;

// Each evaluation starts another choice from its own record's paradigm, one level deeper. At depth
// 32 the guard returns null and the record scores 1; depth 31 then scores 1 + 1 = 2, and so on up
// to 32 at depth 1.
IAScores& LookAgain(Element&, IAScores& p_scores, bool) {
  const auto best = IAScores::GetBestPlayable(p_scores.Paradigm(), g_again, p_scores.BrainIA(),
                                              p_scores.SimulationTarget(), true, false);
  p_scores.TacticScore += 1.0f + (best != nullptr ? best->TotalScore() : 0.0f);
  return p_scores;
}

TEST(IAScoresSelectionTest, EndlessLookAheadStopsAtTheGuard) {
  SelectionWorld world;
  // Has to follow the construction of world, which installs Scripted.
  IAHooks::SetElementHook<CardElement>(&LookAgain);
  // One candidate with a default outcome, which LookAgain does not read. A single candidate per
  // level keeps the recursion a single chain, hence exactly one guard hit.
  const std::vector<CardElement*> cards = world.Candidates({{}});
  g_again.assign(cards.begin(), cards.end());
  Zelmor::Engine::ScopedLogCapture log;
  IAScores::ResetLookAheadGuard();
  const auto best = IAScores::GetBestPlayable(world.Live(), cards, &world.brain, Pov::Player, true, false);
  ASSERT_NE(best, nullptr);
  // One point per level: records at depths 1 to 32.
  EXPECT_EQ(best->TotalScore(), static_cast<float>(IAScores::k_maxLookAheadDeepness));
  EXPECT_EQ(IAScores::LookAheadGuardHits(), 1);
  EXPECT_EQ(log.Count(Zelmor::Engine::LogType::Error, "look-ahead"), 1);
}

// Production of the cards offered for destruction.
class DestroyWorld : public AiWorld {
 public:
  Power* Gain(Element* p_element, int p_count) { return MakePower(&get, &self, p_element, p_count); }
};

TEST(IAScoresSelectionTest, ProducedResourceNeedsExactlyOneResourcePowerOnABrownOrGreyCard) {
  DestroyWorld world;
  struct Row {
    const char* name;
    CardElement* card;
    ResourceElement* resource;
    int count;
  };
  // Points powers are ignored in the count, a wildcard counts as a resource, and a second resource
  // power rules the card out.
  const Row rows[] = {
      {"brown, one resource power and a points power",
       world.MakeCard("b1", &world.brown, {}, 0, {world.Gain(&world.vp, 1), world.Gain(&world.clay, 2)}), &world.clay,
       2},
      {"grey, one resource power", world.MakeCard("g1", &world.grey, {}, 0, {world.Gain(&world.glass, 1)}),
       &world.glass, 1},
      {"brown, two resource powers",
       world.MakeCard("b2", &world.brown, {}, 0, {world.Gain(&world.wood, 1), world.Gain(&world.stone, 1)}), nullptr,
       0},
      {"brown, no power", world.MakeCard("b3", &world.brown), nullptr, 0},
      {"brown, a wildcard gain", world.MakeCard("b4", &world.brown, {}, 0, {world.Gain(&world.anyRaw, 1)}),
       &world.anyRaw, 1},
      {"red, one resource power", world.MakeCard("r1", &world.red, {}, 0, {world.Gain(&world.wood, 1)}), nullptr, 0},
      {"no card", nullptr, nullptr, 0},
  };
  for (const Row& row : rows) {
    // Starts at -1 so that the rows expecting 0 prove the count is written even when no resource
    // is returned.
    int count = -1;
    EXPECT_EQ(IAScores::GetProducedResource(row.card, count), row.resource) << row.name;
    EXPECT_EQ(count, row.count) << row.name;
  }
}

TEST(IAScoresSelectionTest, CardToDestroyIsTheOtherSidesDearestOrScarcestProduction) {
  DestroyWorld world;
  CardElement* wood = world.MakeCard("wood", &world.brown, {}, 0, {world.Gain(&world.wood, 1)});
  CardElement* clay = world.MakeCard("clay", &world.brown, {}, 0, {world.Gain(&world.clay, 1)});
  CardElement* stone2 = world.MakeCard("stone2", &world.brown, {}, 0, {world.Gain(&world.stone, 2)});
  CardElement* stone1 = world.MakeCard("stone1", &world.brown, {}, 0, {world.Gain(&world.stone, 1)});
  CardElement* blue = world.MakeCard("temple", &world.blue, {}, 0, {world.Gain(&world.vp, 3)});
  // A decides; B owns the cards. B makes wood 1, clay 1, stone 2; A makes clay 2, which B pays extra.
  world.b.player.AddResource(&world.wood);
  world.b.player.AddResource(&world.clay);
  world.b.player.AddResource(&world.stone);
  world.b.player.AddResource(&world.stone);
  // A's 2 clay raise B's clay price from 2 to 4, while wood and stone, which A does not make, stay
  // at 2.
  world.a.player.AddResource(&world.clay);
  world.a.player.AddResource(&world.clay);
  const IAPAradigm live = world.Live();
  ResourceElement* resource = nullptr;
  int count = 0;
  struct Row {
    const char* name;
    std::vector<CardElement*> cards;
    CardElement* chosen;
  };
  // Price decides first, then the fewest units left to B, then list order. In the full tie, wood
  // leaves 1 - 1 = 0 and stone2 leaves 2 - 2 = 0 at the same price of 2, so the earlier card
  // stays.
  const std::vector<Row> rows = {
      // Prices for B: wood 2, clay 4, stone 2.
      {"the dearest to buy back", {wood, clay}, clay},
      {"the dearest, whatever the order", {clay, wood}, clay},
      // Units B keeps: stone1 leaves 1, wood leaves 0.
      {"fewer units left at an equal price", {stone1, wood}, wood},
      {"a full tie keeps the first", {wood, stone2}, wood},
      // Of B's 2 stone, stone2 takes both away and stone1 one.
      {"the larger production leaves fewer units", {stone1, stone2}, stone2},
      {"only cards with a single production count", {blue, stone2}, stone2},
      {"none produces", {blue}, nullptr},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(IAScores::GetBestCardToDestroy(live, row.cards, resource, count), row.chosen) << row.name;
  }
  // Called afresh because the outputs still hold whatever the table's last row left in them.
  EXPECT_EQ(IAScores::GetBestCardToDestroy(live, std::vector<CardElement*>{wood, clay}, resource, count), clay);
  EXPECT_EQ(resource, &world.clay);
  EXPECT_EQ(count, 1);
}

TEST(IAScoresSelectionTest, DestroyDecisionFallsBackToARandomCandidate) {
  DestroyWorld world;
  CardElement* first =
      world.MakeCard("twoRaw", &world.brown, {}, 0, {world.Gain(&world.wood, 1), world.Gain(&world.clay, 1)});
  CardElement* second = world.MakeCard("bare", &world.grey);
  CardElement* producer = world.MakeCard("glass", &world.grey, {}, 0, {world.Gain(&world.glass, 1)});
  Zelmor::Engine::ScopedLogCapture log;
  // Neither card has a single production: the first has two resource powers, the second has none.
  const std::vector<CardElement*> unproductive = {first, second};
  int picked[2] = {0, 0};
  for (int i = 0; i < 60; ++i) {
    CardElement* card = IAScores::GetBestCardToDestroy(&world.ctrlA, unproductive);
    ASSERT_TRUE(card == first || card == second);
    ++picked[card == first ? 0 : 1];
  }
  // With an even draw, the chance that one of the two never turns up in 60 tries is 2 in 2^60, so
  // no particular seed is needed.
  EXPECT_GT(picked[0], 0);
  EXPECT_GT(picked[1], 0);
  // Unlike the look-ahead error, this warning is repeated on each fallback.
  EXPECT_EQ(log.Count(Zelmor::Engine::LogType::Warning, "at random"), 60);

  // One producing card is enough to avoid the draw, even when it is not first in the list.
  EXPECT_EQ(IAScores::GetBestCardToDestroy(&world.ctrlA, std::vector<CardElement*>{first, producer, second}), producer);
  EXPECT_EQ(IAScores::GetBestCardToDestroy(&world.ctrlA, std::vector<CardElement*>{}), nullptr);
}

}  // namespace
}  // namespace Tarvo
