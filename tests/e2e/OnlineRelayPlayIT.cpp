// A whole online quick match between two tarvo_client players, every in-match byte through the relay;
// also run under ThreadSanitizer with the instrumented programs.
#include <string>

#include "e2e/OnlineHarness.h"

// Inside the harness's namespace: its process and line helpers need no qualification.
namespace ZlmTest {
namespace {

using namespace std::chrono_literals;

class OnlinePlayIT : public OnlineHarness {
 protected:
  static Match Action(const std::string& p_direction) {
    return [p_direction](const Json& j) { return j.value("ev", "") == "action" && j.value("dir", "") == p_direction; };
  }
  static Match EngineLog(const std::string& p_text) {
    return [p_text](const Json& j) {
      return j.value("ev", "") == "engineLog" && j.value("text", "").find(p_text) != std::string::npos;
    };
  }
};

// A quick match played to its end by two random seats with 2 s turns. The guest leaves one of its
// orders unanswered: the host's timer sells for it and the sale is relayed; a stale 506 the guest
// sends meanwhile is dropped. The guest's model changes only with what it receives.
TEST_F(OnlinePlayIT, AQuickMatchIsPlayedToItsEndThroughTheRelay) {
  ClientProcess& alice = Player("alice", Seat(7));
  ClientProcess& bob = Player("bob", Seat(8, {"--stall-turn", "3"}));
  const Json lobby = QuickMatch("alice", "bob");
  ASSERT_TRUE(lobby.is_object());

  std::size_t stalledAt = 0;
  Wait(bob, EngineLog("build-or-sell order 3 left unanswered"), 0, "the guest's stalled order", 90s, &stalledAt);
  const std::size_t hostBefore = alice.LineCount();
  ASSERT_TRUE(bob.Run("match send-action 130", "SendAction"));
  Wait(alice, EngineLog("dropped 506 130"), hostBefore, "the host dropped the stale 506", 10s);
  std::size_t elapsedAt = 0;
  Wait(
      alice, [](const Json& j) { return j.value("ev", "") == "timer"; }, hostBefore, "the host's timer", 10s,
      &elapsedAt);
  const Json forced = Wait(alice, Action("sent"), elapsedAt, "the forced move relayed", 5s);
  EXPECT_EQ(forced.value("action", ""), "SellCard") << forced.dump();
  EXPECT_FALSE(forced.value("own", true)) << "the sale is the guest's";
  Wait(
      bob, [&](const Json& j) { return Action("received")(j) && j.value("code", 0) == forced.value("code", -1); },
      stalledAt, "the guest received the sale", 10s);
  EXPECT_TRUE(From(bob, 0, [](const Json& j) { return j.value("ev", "") == "timer"; }).empty())
      << "the guest's timer decides nothing";

  const Ending ending = PlayedToTheEnd(alice, bob);
  ASSERT_FALSE(HasFailure());
  // One 506 per accepted move reached the guest, and its history holds those only.
  const std::size_t moves = ending.host.value("moves", 0u);
  EXPECT_GT(moves, 20u);
  EXPECT_EQ(Count(alice, Action("sent")), moves);
  EXPECT_EQ(Count(bob, Action("received")), moves);
  EXPECT_EQ(ending.guest.value("moves", 0u), moves);
  // The guest's own moves reached the host, and the stale one injected besides.
  EXPECT_EQ(Count(alice, Action("received")), Count(bob, Action("sent")) + 1);
  // Every one of them went through the relay, both ways.
  for (const Json& player : lobby["players"]) {
    const Json allocation = Allocation(player.value("allocationId", ""));
    EXPECT_GT(allocation.value("forwarded", 0), static_cast<int>(moves) / 2) << allocation.dump();
  }
}

}  // namespace
}  // namespace ZlmTest
