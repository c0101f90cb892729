#include <gtest/gtest.h>

#include "networking/Message.h"
#include "platform/engine/Time.h"
#include "server/roles/DiagnosticServerRole.h"
#include "server/support/ServerTestEngine.h"

using namespace Zelmor;
using namespace Zelmor::Server;
using namespace ZlmTest;

namespace {

TEST(DiagnosticServerRoleTest, TheSamplingClockRestartsOncePerPeriodAndCodes88And89StayUnanswered) {
  LogCapture log;
  ServerTestEngine engine;
  engine.WriteConfig(QuietServerSection());
  Engine::SceneObject* root = Engine::SceneObject::Create("Server");
  auto* host = AddHost(*root, log);
  auto* diagnostic = AddChildComponent<DiagnosticServerRole>(*root, "diagnostic");
  const float maximumDelta = Engine::Time::MaximumDeltaTime();
  Engine::Time::SetMaximumDeltaTime(1.0f);
  engine.Harness().Step(0.0f);  // starts the host and the role
  ASSERT_TRUE(host->IsRunning());
  std::vector<float> seen;
  for (int i = 0; i < 3; ++i) {
    engine.Harness().Step(0.4f);
    seen.push_back(diagnostic->m_elapsed);
  }
  EXPECT_FLOAT_EQ(seen[0], 0.4f);
  EXPECT_FLOAT_EQ(seen[1], 0.8f);
  EXPECT_EQ(seen[2], 0.0f);
  Engine::Time::SetMaximumDeltaTime(maximumDelta);
  EXPECT_EQ(diagnostic->RoleName(), "DIAG");
  EXPECT_EQ(diagnostic->GetPerformanceCountersInfo(), "");
  EXPECT_FALSE(diagnostic->m_cpuWarningState);

  const auto pair = host->MemorySocket()->Connect();
  for (const std::int16_t code : {std::int16_t(88), std::int16_t(89)}) {
    auto status = std::make_shared<Networking::ResponseStatus>(Networking::ResponseStatus::Default);
    pair->Client()->SendMessage(
        Networking::Message::Create(code),
        [status](Networking::ResponseStatus p_status, const Networking::IncommingMessagePtr&,
                 Networking::NetworkError) { *status = p_status; },
        3, Networking::DeliveryType::Reliable);
    pair->PumpAll();
    EXPECT_EQ(*status, Networking::ResponseStatus::NotHandled);
  }
}

}  // namespace
