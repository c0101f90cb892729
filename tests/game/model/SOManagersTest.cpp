/*
 * Checks which SOManagers the static Instance() returns as instances come and go. A component in
 * the scene is used when there is one, an empty instance is created when there is none, and a
 * free-standing object works without an engine. The engine tests change the set of live instances
 * step by step, so each expectation depends on what was created or destroyed before it.
 */
#include <gtest/gtest.h>

#include "game/model/ElementManager.h"
#include "game/model/SOManagers.h"
#include "platform/engine/EngineHarness.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"

namespace Tarvo {
namespace {

Zelmor::Engine::EngineConfig TwoScenes() {
  Zelmor::Engine::EngineConfig config;
  for (const char* name : {"Menu", "Game"}) {
    // The lambda copies the pointer, not the loop variable's address, and the literal it points at
    // lasts for the whole program, so the scene can be built after this function returns.
    config.buildScenes.push_back(Zelmor::Engine::SceneSource::Code(
        name, [name](Zelmor::Engine::SceneBuilder& p_builder) { p_builder.CreateRoot(std::string(name) + " root"); }));
  }
  return config;
}

TEST(SOManagersTest, TheSceneInstanceIsFoundAndGoesWithItsObject) {
  Zelmor::Engine::EngineHarness engine;
  ElementManager elements;
  Zelmor::Engine::SceneObject* object = Zelmor::Engine::SceneObject::Create("Managers");
  SOManagers* managers = object->AddComponent<SOManagers>();
  managers->m_elementManager = &elements;
  Zelmor::Engine::SceneObject* second = Zelmor::Engine::SceneObject::Create("Second");
  SOManagers* duplicate = second->AddComponent<SOManagers>();
  EXPECT_EQ(SOManagers::Instance(), managers) << "the first found is used";
  EXPECT_EQ(SOManagers::Instance()->ElementManager(), &elements);

  Zelmor::Engine::Destroy(object);
  // Instance() is asked again only after this step, once Destroy has taken effect.
  // DestroyImmediate needs no step, as the next test shows.
  engine.Step();
  EXPECT_EQ(SOManagers::Instance(), duplicate);
  Zelmor::Engine::DestroyImmediate(second);
}

// A scene without one gets an empty one on first use: every registry reads as absent. It is not kept
// across scene loads, and an instance the scene makes later is used before it.
TEST(SOManagersTest, WithNoneAnEmptyOneIsCreatedThatGoesWithItsScene) {
  Zelmor::Engine::EngineHarness engine{TwoScenes()};
  SOManagers* empty = SOManagers::Instance();
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->ElementManager(), nullptr);
  EXPECT_EQ(empty->TargetManager(), nullptr);
  EXPECT_EQ(empty->GameAccessors(), nullptr);
  EXPECT_EQ(empty->PowerConditionsManager(), nullptr);
  EXPECT_EQ(SOManagers::Instance(), empty) << "created once";
  // Counts the instances after several calls to Instance(), so a second hidden one would show up
  // here.
  EXPECT_EQ(Zelmor::Engine::SceneManager::FindObjectsOfType<SOManagers>().size(), 1u);

  ElementManager elements;
  Zelmor::Engine::SceneObject* object = Zelmor::Engine::SceneObject::Create("Managers");
  SOManagers* managers = object->AddComponent<SOManagers>();
  managers->m_elementManager = &elements;
  EXPECT_EQ(SOManagers::Instance(), managers);
  Zelmor::Engine::DestroyImmediate(object);
  // The empty instance was passed over, not removed, and serves again once the scene's own is
  // gone.
  EXPECT_EQ(SOManagers::Instance(), empty);

  // A Ref can be asked whether its object still exists, which the raw pointer could not tell after
  // the scene change.
  Zelmor::Engine::Ref<SOManagers> first(empty);
  Zelmor::Engine::SceneManager::LoadScene("Game");
  engine.Step();
  EXPECT_FALSE(first) << "gone with its scene";
  SOManagers* next = SOManagers::Instance();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->ElementManager(), nullptr);
}

TEST(SOManagersTest, AFreeStandingInstanceServesTestsAndTools) {
  // No engine or scene object is needed: constructing it is enough for Instance() to find it. The
  // fixtures for the rules tests rely on this.
  SOManagers managers;
  EXPECT_EQ(SOManagers::Instance(), &managers);
}

}  // namespace
}  // namespace Tarvo
