/*
 * Checks that a CachedGameModeSetter remembers the last synced mode that is on its cachable list,
 * and raises the remembered one on request. Changes of the shared current mode flow into
 * m_gameMode, and FixGameMode sends that value out through the event, where a small listener
 * catches it. Disabling the setter cuts the first half of this path.
 */
#include <memory>

#include <gtest/gtest.h>

#include "common/events/Event.h"
#include "game/flow/mode/GameModeSO.h"
#include "match/control/GameModeSetter.h"
#include "platform/engine/EngineHarness.h"
#include "platform/engine/SceneObject.h"

namespace Tarvo {
namespace {

TEST(GameModeSetterTest, TheCachedSetterFollowsOnlyCachableModesWhileEnabled) {
  Zelmor::Engine::EngineHarness harness;
  auto easy = std::make_unique<GameModeSO>();
  auto hard = std::make_unique<GameModeSO>();
  auto tutorial = std::make_unique<GameModeSO>();
  auto current = std::make_unique<SyncGameModeSO>();
  auto setMode = std::make_unique<Zelmor::Event>();
  GameModeSO* raised = nullptr;
  struct Listener : Zelmor::Engine::Object {
    GameModeSO** out = nullptr;
    void OnSet(Zelmor::Event&, const Zelmor::Args& p_args) { Zelmor::ArgReaders::TryParseArgs(*out, &p_args); }
  } listener;
  listener.out = &raised;
  setMode->Register(&listener, Zelmor::OnRaiseDelegate(&listener, &Listener::OnSet));

  auto* object = Zelmor::Engine::SceneObject::Create("Setter");
  object->SetActive(false);
  auto* setter = object->AddComponent<CachedGameModeSetter>();
  setter->m_gameModeEventSetter = setMode.get();
  setter->m_gameMode = easy.get();
  setter->m_gameModeCachable = {easy.get(), hard.get()};
  setter->m_currGameMode = current.get();
  object->SetActive(true);

  current->Value(hard.get());
  EXPECT_EQ(setter->m_gameMode, hard.get());
  // The tutorial mode is missing from the cachable list, so the cached mode stays hard, and that
  // is what FixGameMode raises.
  current->Value(tutorial.get());
  EXPECT_EQ(setter->m_gameMode, hard.get());
  setter->FixGameMode();
  EXPECT_EQ(raised, hard.get());

  setter->SetEnabled(false);
  current->Value(easy.get());
  EXPECT_EQ(setter->m_gameMode, hard.get());
  // Locals are destroyed in reverse order, so the listener goes before the event and has to be
  // taken off it first.
  setMode->Unregister(&listener, Zelmor::OnRaiseDelegate(&listener, &Listener::OnSet));
}

}  // namespace
}  // namespace Tarvo
