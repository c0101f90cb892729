/*
 * Leaves client requests unanswered and checks that their completions arrive once and on the main
 * thread, and that a queued completion outlives a scene unload. The fixture shortens the
 * process-wide PeerBase time-out to one second, then starts and connects the client. Completions
 * raised on other threads wait in a queue, so the tests must step the engine themselves before
 * they can expect a callback.
 */
#include <gtest/gtest.h>

#include <thread>

#include "client/ClientFixture.h"
#include "client/UnansweredRequests.h"
#include "networking/PeerBase.h"

namespace ZlmClientTest {
namespace {

class ClientTimeoutTest : public ClientFixture {
 protected:
  void SetUp() override {
    ClientFixture::SetUp();
    m_savedTimeout = PeerBase::DefaultTimeoutSecs.load();
    // Lowered before StartClient and Connect, so the whole connection lives under the one-second
    // limit.
    PeerBase::DefaultTimeoutSecs = 1;
    StartClient();
    Connect();
  }
  void TearDown() override {
    ClientFixture::TearDown();
    // The time-out is static and outlives this fixture, so it is put back once the client is down;
    // otherwise later tests in the process would inherit one second.
    PeerBase::DefaultTimeoutSecs = m_savedTimeout;
  }
  std::int32_t m_savedTimeout = 3;
};

TEST_F(ClientTimeoutTest, EveryUnansweredRequestTimesOutOnceOnTheMainThread) {
  UnansweredRun run;
  run.Run(*m_engine, *auth, 500, std::chrono::seconds(30));
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.offMainThread.load(), 0);
  EXPECT_EQ(run.timedOut, 500u);
  for (std::size_t i = 0; i < run.count; ++i) ASSERT_EQ(run.Calls(i), 1) << "request " << i;
}

// A log-out answered by the time-out thread still counts as done, and the account is dropped on the
// main thread, where its readers are.
class MainThreadProbe {
 public:
  std::atomic<int> offMain{0};
  std::atomic<int> calls{0};
  void OnLoggedOut() {
    calls.fetch_add(1);
    if (!Engine::Application::IsMainThread()) offMain.fetch_add(1);
  }
};

TEST_F(ClientTimeoutTest, ALogOutAnsweredByTheTimeOutThreadEndsOnTheMainThread) {
  auth->LogIn("alice@x.io", "pw", nullptr);
  Pump();
  LastRequest()->Respond(Account("alice").ToBytes(), ResultCallback(), ResponseStatus::Success);
  Pump();
  ASSERT_TRUE(auth->IsLoggedIn());

  MainThreadProbe probe;
  auth->PlayerLoggedOut += {&probe, &MainThreadProbe::OnLoggedOut};
  std::atomic<int> calls{0};
  ResponseStatus status = ResponseStatus::Default;
  AuthOperationResult result = AuthOperationResult::UnknownError;
  auth->LogOut([&](ResponseStatus s, NetworkError e, AuthOperationResult r) {
    EXPECT_TRUE(Engine::Application::IsMainThread());
    EXPECT_EQ(e, NetworkError::Timeout);
    status = s;
    result = r;
    calls.fetch_add(1);
  });
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (calls.load() == 0 && std::chrono::steady_clock::now() < giveUp) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    m_engine->Step();
  }
  // One extra step gives a wrongly repeated completion the chance to run, so the count of 1 below
  // means exactly once.
  m_engine->Step();
  EXPECT_EQ(calls.load(), 1);
  EXPECT_EQ(status, ResponseStatus::Success);
  EXPECT_EQ(result, AuthOperationResult::Success);
  EXPECT_FALSE(auth->IsLoggedIn());
  EXPECT_EQ(probe.calls.load(), 1);
  EXPECT_EQ(probe.offMain.load(), 0);
  // The probe is a local of this test while auth lives on until TearDown, so the handler has to be
  // removed here.
  auth->PlayerLoggedOut -= {&probe, &MainThreadProbe::OnLoggedOut};
}

}  // namespace
}  // namespace ZlmClientTest

namespace ZlmClientTest {
namespace {

// A completion handed over from another thread survives a scene unload that empties the queue.
TEST_F(ClientTimeoutTest, ACompletionFromAnotherThreadSurvivesASceneUnload) {
  std::atomic<int> calls{0};
  std::atomic<bool> onMain{false};
  std::thread worker([&] {
    ClientModuleBehaviour::InvokeCallback([&] {
      onMain = Engine::Application::IsMainThread();
      calls.fetch_add(1);
    });
  });
  worker.join();
  // The worker has already ended, yet nothing ran: InvokeCallback queued the completion instead of
  // calling it on the worker.
  EXPECT_EQ(calls.load(), 0);
  Threading::ZLMThread::Reset(true);
  m_engine->Step();
  EXPECT_EQ(calls.load(), 1);
  EXPECT_TRUE(onMain.load());
}

}  // namespace
}  // namespace ZlmClientTest
