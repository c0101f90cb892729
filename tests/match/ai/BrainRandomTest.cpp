/*
 * Checks the random brain by seeding the engine's generator and reading which try the controller
 * raised. RandomPlayCard is called directly, so its choice is recorded by the time it returns; the
 * brains' own PlayCard is tested where it must neither post nor raise anything. Looping over
 * twenty seeds turns a random choice into a rule that has to hold for each of those draws.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/flow/status/PlayerAction.h"
#include "game/model/RulesFixture.h"
#include "match/ai/BrainRandom.h"
#include "match/control/PlayerController.h"
#include "platform/engine/Random.h"
#include "threading/ZLMThread.h"

namespace Tarvo {
namespace {

using Testing::RulesWorld;

struct Seat {
  RulesWorld world;
  PlayerController ctrl;
  PlayerAction sell, build, buildObelon;
  Testing::Recorder recorder;
  Seat() {
    world.InitPlayers();
    ctrl.SetPlayer(&world.a.player);
    ctrl.m_tryToSellCard = &sell;
    ctrl.m_tryToBuildCard = &build;
    ctrl.m_tryToBuildObelon = &buildObelon;
    recorder.Listen(sell);
    recorder.Listen(build);
    recorder.Listen(buildObelon);
  }
};

TEST(BrainRandomTest, APlayerWhoCanPayNothingSellsACandidate) {
  Seat s;
  // Prices of 40 and 50 coins are beyond the starting purse, so a sale is the one move left,
  // whichever card the seed picks.
  std::vector<CardElement*> cards{s.world.MakeCard("dear", &s.world.blue, {}, 40),
                                  s.world.MakeCard("dearer", &s.world.blue, {}, 50)};
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    Zelmor::Engine::Random::InitState(seed);
    s.recorder.Clear();
    BrainRandom::RandomPlayCard(&s.ctrl, cards);
    ASSERT_EQ(s.recorder.calls.size(), 1u);
    EXPECT_EQ(s.recorder.calls[0].event, &s.sell);
  }
}

TEST(BrainRandomTest, ABuiltMonumentIsNeverACandidate) {
  Seat s;
  s.world.a.player.m_forceOperations = true;
  ObelonElement* built = s.world.MakeObelon("built");
  ObelonElement* open = s.world.MakeObelon("open");
  s.world.a.player.AddObelon(built);
  s.world.a.player.AddObelon(open);
  // Building it with a tucked card has to take it off the choices. The card costs 40, so the other
  // monument is the single payable move for each seed.
  s.world.a.player.BuildObelon(built, s.world.MakeCard("tucked", &s.world.blue));
  std::vector<CardElement*> cards{s.world.MakeCard("dear", &s.world.blue, {}, 40)};
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    Zelmor::Engine::Random::InitState(seed);
    s.recorder.Clear();
    BrainRandom::RandomPlayCard(&s.ctrl, cards);
    ASSERT_EQ(s.recorder.calls.size(), 1u);
    ASSERT_EQ(s.recorder.calls[0].event, &s.buildObelon) << "the open monument is the only payable choice";
    EXPECT_EQ(Testing::ArgAs<ObelonElement*>(s.recorder.calls[0].args, 1), open);
    EXPECT_EQ(Testing::ArgAs<CardElement*>(s.recorder.calls[0].args, 2), cards[0]);
  }
}

TEST(BrainRandomTest, ASwitchedOffDecisionAndTheSemiRandomPlayAnswerNothing) {
  Seat s;
  std::vector<CardElement*> cards{s.world.MakeCard("cheap", &s.world.blue)};
  BrainRandom brain;
  brain.m_playCard = false;
  brain.PlayCard(&s.ctrl, cards);
  BrainSemiRandom semi;
  semi.PlayCard(&s.ctrl, cards);
  std::vector<ProgressElement*> tokens;
  semi.PickProgress(&s.ctrl, tokens);
  // A brain that answers later would leave the recorder empty too, so the count of posted calls is
  // checked as well.
  EXPECT_EQ(Zelmor::Threading::ZLMThread::Reset(false), 0u) << "nothing was posted";
  EXPECT_TRUE(s.recorder.calls.empty());
  EXPECT_EQ(brain.CtrlType(), ControllerType::IA);
}

}  // namespace
}  // namespace Tarvo
