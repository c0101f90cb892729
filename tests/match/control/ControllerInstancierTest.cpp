/*
 * Checks that enabling a ControllerInstancier adds one child for each template listed under the
 * current game mode, in list order. The component is added to an inactive scene object while its
 * mode variable and request list are filled in, so the first activation already finds both. Later
 * disable and enable pairs show that earlier copies stay and that a null mode adds none.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/flow/mode/GameModeSO.h"
#include "match/control/ControllerInstancier.h"
#include "platform/engine/EngineHarness.h"
#include "platform/engine/SceneFile.h"
#include "platform/engine/SceneObject.h"

namespace Tarvo {
namespace {

std::vector<std::string> ChildNames(const Zelmor::Engine::SceneObject& p_object) {
  std::vector<std::string> names;
  for (const auto* child : p_object.Children()) names.push_back(child->Name());
  return names;
}

TEST(ControllerInstancierTest, CopiesTheCurrentModeTemplatesOnEveryEnable) {
  Zelmor::Engine::EngineHarness harness;
  auto solo = std::make_unique<GameModeSO>();
  auto online = std::make_unique<GameModeSO>();
  auto current = std::make_unique<SyncGameModeSO>();
  current->Value(solo.get());
  auto timer = Zelmor::Engine::SceneTemplate::FromJson(R"({"name": "Timer"})");
  auto relay = Zelmor::Engine::SceneTemplate::FromJson(R"({"name": "Relay"})");
  auto history = Zelmor::Engine::SceneTemplate::FromJson(R"({"name": "History"})");
  ASSERT_TRUE(timer && relay && history);

  auto* object = Zelmor::Engine::SceneObject::Create("Instancier");
  object->SetActive(false);
  auto* instancier = object->AddComponent<ControllerInstancier>();
  instancier->m_currentGameMode = current.get();
  // Solo has two requests with the online one between them, so the expected History, Timer, Relay
  // proves that the search goes on after the first match.
  instancier->m_sceneObjectsByGameMode = {
      InstanceRequest{solo.get(), {history.get(), timer.get()}},
      InstanceRequest{online.get(), {relay.get()}},
      InstanceRequest{solo.get(), {relay.get()}},
  };
  object->SetActive(true);
  EXPECT_EQ(ChildNames(*object), (std::vector<std::string>{"History", "Timer", "Relay"}));

  current->Value(online.get());
  // The mode counts at the moment of enabling: the three solo children remain and the online Relay
  // becomes the fourth.
  instancier->SetEnabled(false);
  instancier->SetEnabled(true);
  EXPECT_EQ(ChildNames(*object), (std::vector<std::string>{"History", "Timer", "Relay", "Relay"}));

  current->Value(nullptr);
  instancier->SetEnabled(false);
  instancier->SetEnabled(true);
  EXPECT_EQ(object->ChildCount(), 4u);
}

}  // namespace
}  // namespace Tarvo
