/*
 * Plays seeded matches on the real content and, at sampled moves, scores the content's elements on
 * the live position to check that each total is finite. RunMatches calls back after moves with the
 * asset database; EvaluatePosition reads the match from it and adds its findings to one Sweep
 * shared by both seat kinds. Nothing is asserted on the totals until the matches are over, so a
 * single run reports how many faults there were.
 */
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MatchRunner.h"
#include "game/model/GameAccessors.h"
#include "game/model/GameConfigSO.h"
#include "game/model/PlayersControllerSO.h"
#include "match/ai/BrainIA.h"
#include "match/ai/IAHooks.h"
#include "match/ai/IAPAradigm.h"
#include "match/ai/IAScores.h"
#include "platform/engine/AssetDatabase.h"
#include "platform/engine/Engine.h"

namespace Tarvo {
namespace {

using Pov = IAScores::SimulationPov;

constexpr int k_positions = 300;
// The sampled moves are those with a remainder of 1, that is 1, 4, 7 and so on.
constexpr int k_everyMoves = 3;

struct Sweep {
  int positions = 0;
  int evaluations = 0;
  int guardHits = 0;
  std::vector<std::string> faults;
};

// NaN compares false with any number, so one such total would upset a ranking without an error.
bool Sound(const IAScores& p_scores) {
  const float total = p_scores.TotalScore();
  return !std::isnan(total) && !std::isinf(total);
}

// Every card, monument and token of the content, scored for both sides, with and without payment, on the
// live position; then each side's own choice among what it can play.
void EvaluatePosition(Zelmor::Engine::AssetDatabase& p_db, int p_move, Sweep& o_sweep) {
  auto* players = p_db.Get<PlayersControllerSO>("players/controller");
  auto* accessors = p_db.Get<GameAccessors>("model/accessors");
  auto* config = p_db.Get<GameConfigSO>("content/standard");
  auto* brain = p_db.Get<BrainIA>("brains/ia.default");
  // ASSERT leaves this function and not the test: the matches go on, but the test is marked as
  // failed.
  ASSERT_TRUE(players != nullptr && accessors != nullptr && config != nullptr && brain != nullptr);
  IPlayerController* controller = players->CurrentPlayerCtrl();
  if (controller == nullptr) {
    // With no side to move the position is not counted, and a later move fills its place in the
    // quota.
    return;
  }
  // The preset may be a seat's brain too: lend it the registry and give back what it had.
  GameAccessors* const lent = brain->m_gameAccessors;
  // The old registry is put back at the end, so nothing added in between may return early.
  brain->m_gameAccessors = accessors;
  std::vector<Element*> elements;
  for (const auto* list :
       {&config->CardsAgeI(), &config->CardsAgeII(), &config->CardsAgeIII(), &config->CardsGuilds()}) {
    elements.insert(elements.end(), list->begin(), list->end());
  }
  elements.insert(elements.end(), config->Obelons().begin(), config->Obelons().end());
  elements.insert(elements.end(), config->Progress().begin(), config->Progress().end());

  // Clears the static count, so that the hits added below belong to this position alone.
  IAScores::ResetLookAheadGuard();
  const IAPAradigm live(controller);
  for (Element* element : elements) {
    for (Pov pov : {Pov::Player, Pov::Opponent}) {
      for (bool skip : {false, true}) {
        IAScores scores(live, element, brain, pov);
        IAHooks::GetIAScores(element, scores, skip);
        ++o_sweep.evaluations;
        if (!Sound(scores)) {
          o_sweep.faults.push_back("move " + std::to_string(p_move) + ": " + element->Name() + " total " +
                                   std::to_string(scores.TotalScore()));
        }
      }
    }
  }
  for (Pov pov : {Pov::Player, Pov::Opponent}) {
    const IAPlayerParadigm& side = pov == Pov::Player ? live.PlayerParadigm() : live.OpponentParadigm();
    const auto best = IAScores::GetBestPlayableForPlayer(live, pov, side.PlayableElements(), brain, false);
    if (best != nullptr && !Sound(*best)) {
      o_sweep.faults.push_back("move " + std::to_string(p_move) + ": best choice total " +
                               std::to_string(best->TotalScore()));
    }
  }
  o_sweep.guardHits += IAScores::LookAheadGuardHits();
  ++o_sweep.positions;
  brain->m_gameAccessors = lent;
}

// Seeded matches over the content, between random seats and between a scoring and a random seat; every
// third move is a position to evaluate.
TEST(IAContentSweepTest, EveryElementScoresToAFiniteTotalWithoutReachingTheNestingGuard) {
  Zelmor::Engine::Engine::Boot(Zelmor::Engine::EngineConfig::Headless("tarvo_ai_content_sweep"),
                               std::vector<std::string>{});
  Sweep sweep;
  int wanted = 0;
  for (const char* seat : {"random", "scoring"}) {
    // The quota is cumulative because positions is never reset: 150 after the random seats, 300
    // after the scoring ones. Once it is met, the remaining games are played without sampling.
    wanted += k_positions / 2;
    MatchOptions options;
    options.roots = {ZLM_CONTENT_DIR};
    options.scene = std::string(ZLM_SOURCE_DIR) + "/apps/tarvo_match/match.json";
    options.quiet = true;
    options.games = 40;
    options.seed = 4200;
    options.seat1 = seat;
    std::ostringstream out, err;
    const int code = RunMatches(
        options, out, err, [] { Zelmor::Engine::Engine::RunFrame(); }, nullptr,
        [&](int p_move, Zelmor::Engine::AssetDatabase& p_db) {
          if (sweep.positions < wanted && p_move % k_everyMoves == 1) {
            EvaluatePosition(p_db, p_move, sweep);
          }
        });
    ASSERT_EQ(code, k_exitOk) << seat << ": " << err.str();
  }
  Zelmor::Engine::Engine::Shutdown();
  EXPECT_EQ(sweep.positions, k_positions);
  // Guards against a sweep that passes because the content was empty. At four evaluations per
  // element, more than 30000 over 300 positions means over 25 elements on average.
  EXPECT_GT(sweep.evaluations, k_positions * 100);
  EXPECT_EQ(sweep.guardHits, 0);
  // The message is built only on failure, when faults has a first entry to read.
  EXPECT_TRUE(sweep.faults.empty()) << sweep.faults.size() << " unsound totals, first: " << sweep.faults.front();
}

}  // namespace
}  // namespace Tarvo
