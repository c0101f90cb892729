/*
 * Drives the event-emitting action and the action sequence with an engine whose passes are stepped
 * by hand. Execute leaves a raise pending, Pass lets it happen, and OnRaised notes the first
 * argument in m_raised, which the cases compare.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "game/flow/setup/CommonActions.h"
#include "platform/engine/EngineHarness.h"
#include "threading/ZLMThread.h"

namespace {

using namespace Tarvo;

class RecordAction : public GameStepActionSO {
 public:
  explicit RecordAction(std::vector<std::string>& p_journal, bool p_throw = false)
      : m_journal(p_journal), m_throw(p_throw) {}
  void Execute(const Zelmor::Args& p_args) override {
    // Noted before the throw, so a failing action still appears in the journal.
    m_journal.push_back(Name() + ":" + std::to_string(p_args.size()));
    if (m_throw) throw std::runtime_error("boom");
  }

 private:
  std::vector<std::string>& m_journal;
  bool m_throw;
};

class CommonActionsTest : public ::testing::Test {
 protected:
  // Runs before the first fixture object, and so before its harness, is built; the reset in SetUp
  // comes after the members are constructed.
  static void SetUpTestSuite() { Zelmor::Threading::ZLMThread::ResetForTests(); }
  void SetUp() override {
    Zelmor::Threading::ZLMThread::ResetForTests();
    m_event.onRaise.Add(Zelmor::OnRaiseDelegate(this, &CommonActionsTest::OnRaised));
  }

  void OnRaised(Zelmor::Event&, const Zelmor::Args& p_args) {
    // Stays -1 when the event is raised without arguments.
    int value = -1;
    if (!p_args.empty()) p_args[0].TryGet(value);
    m_raised.push_back(value);
  }
  void Pass(float p_step = 1.0f / 60.0f) { m_harness.Step(p_step); }

  Zelmor::Engine::EngineHarness m_harness;
  // The dispatcher is made anew for each case (its class state is reset before the harness boots).
  Zelmor::Event m_event;
  std::vector<int> m_raised;
};

TEST_F(CommonActionsTest, EmitRaisesAtTheNextPassWithTheArgumentsOfItsOwnCall) {
  EmitGameEventAction emit;
  emit.m_event = &m_event;
  emit.Execute({1});
  emit.Execute({2});
  EXPECT_TRUE(m_raised.empty());
  Pass();
  EXPECT_EQ(m_raised, std::vector<int>({1, 2}));
  // The second call replaced the stored argument, yet 1 was still raised: a pending raise does not
  // read this field late.
  EXPECT_EQ(emit.m_args.size(), 1u);
}

TEST_F(CommonActionsTest, EmitWaitsForItsDelay) {
  EmitGameEventAction emit;
  emit.m_event = &m_event;
  emit.m_delay = 0.5f;
  emit.Execute({});
  Pass(0.3f);
  EXPECT_TRUE(m_raised.empty());
  // 0.3 s is short of the 0.5 s delay; 0.6 s in total is past it.
  Pass(0.3f);
  EXPECT_EQ(m_raised, std::vector<int>({-1}));
}

TEST_F(CommonActionsTest, MultipleActionsRunInOrderAndStopAtAFailure) {
  std::vector<std::string> journal;
  RecordAction a(journal), b(journal, true), c(journal);
  a.SetName("a");
  b.SetName("b");
  c.SetName("c");
  MultipleActionExecuterAction multi;
  multi.m_actionsToExecute = {&a, &b, &c};
  EXPECT_THROW(multi.Execute({1, 2}), std::runtime_error);
  EXPECT_EQ(journal, std::vector<std::string>({"a:2", "b:2"}));
}

}  // namespace
