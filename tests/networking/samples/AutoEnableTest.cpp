// AutoEnable on the manual engine backend: the frame on which the watched component comes back.

#include <gtest/gtest.h>

#include "networking/samples/AutoEnable.h"
#include "platform/engine/EngineHarness.h"
#include "platform/engine/SceneObject.h"

using namespace Zelmor;

namespace {

// With a delay of 1, the step that sees the component disabled is followed by one step in which it
// stays off, and the next step turns it on.
TEST(AutoEnableTest, TheWatchedComponentComesBackTheDelayPlusOneFramesAfterItWasSeenDisabled) {
  const struct {
    int delay;
    int framesUntilBack;  // counted from the frame in which AutoEnable saw it disabled
  } cases[] = {{1, 2}, {0, 1}, {3, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE("delay " + std::to_string(c.delay));
    // A new engine for each case, so no object from the case before is stepped along.
    Engine::EngineHarness engine;
    auto* object = Engine::SceneObject::Create("Watched");
    auto* watched = object->AddComponent<Networking::Connectivity>();
    auto* autoEnable = object->AddComponent<Networking::AutoEnable>();
    autoEnable->m_component = watched;
    autoEnable->m_frameDelay = c.delay;
    engine.StepFrames(3);  // an enabled component is left alone
    EXPECT_TRUE(watched->Enabled());
    EXPECT_FALSE(autoEnable->m_enableIt);

    watched->SetEnabled(false);
    engine.Step();  // seen disabled
    EXPECT_TRUE(autoEnable->m_enableIt);
    // Runs framesUntilBack - 1 times: three checks for a delay of 3, none for a delay of 0. The
    // Step after the loop is the one that brings the component back.
    for (int frame = 1; frame < c.framesUntilBack; ++frame) {
      engine.Step();
      EXPECT_FALSE(watched->Enabled()) << "frame " << frame;
    }
    engine.Step();
    EXPECT_TRUE(watched->Enabled());
    EXPECT_FALSE(autoEnable->m_enableIt);
    EXPECT_EQ(autoEnable->m_frameAwaited, 0);
  }
}

TEST(AutoEnableTest, ADisabledAutoEnableWatchesNothing) {
  Engine::EngineHarness engine;
  auto* object = Engine::SceneObject::Create("Watched");
  auto* watched = object->AddComponent<Networking::Connectivity>();
  auto* autoEnable = object->AddComponent<Networking::AutoEnable>();
  autoEnable->m_component = watched;
  engine.Step();
  // Both are switched off between steps, so AutoEnable gets no frame in which it is on and the
  // watched component is off.
  autoEnable->SetEnabled(false);
  watched->SetEnabled(false);
  engine.StepFrames(5);
  EXPECT_FALSE(watched->Enabled());
  autoEnable->SetEnabled(true);
  // Three frames cover a delay of up to 1: one to notice, then the delay plus one.
  engine.StepFrames(3);
  EXPECT_TRUE(watched->Enabled());
}

}  // namespace
