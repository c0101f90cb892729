/*
 * Checks that a GameInitializer resets the match model when its object is first activated, and not
 * again later. The test fills two card containers, a decided game-over state and two counters,
 * hands them to the component while it is inactive, then activates it and expects everything empty
 * or zero. A later disable, enable and engine step must leave newly added cards alone.
 */
#include <memory>

#include <gtest/gtest.h>

#include "common/variables/Variables.h"
#include "game/flow/status/GameOverSO.h"
#include "game/model/CardElement.h"
#include "game/model/CardsContainer.h"
#include "game/model/Kinds.h"
#include "game/model/PlayerSO.h"
#include "match/control/GameInitializer.h"
#include "platform/engine/EngineHarness.h"
#include "platform/engine/SceneObject.h"

namespace Tarvo {
namespace {

TEST(GameInitializerTest, EmptiesTheMatchModelOnceWhenCreated) {
  Zelmor::Engine::EngineHarness harness;
  CardsContainer first;
  CardsContainer second;
  CardElement card;
  CardElement other;
  first.Add(&card, true);
  second.Add(&other, true);
  GameOverSO gameOver;
  VictoryType military;
  PlayerSO winner;
  gameOver.VictoryType = &military;
  gameOver.Winner = &winner;
  Zelmor::IntVariable age;
  Zelmor::IntVariable draft;
  age.Value(3);
  draft.Value(2);

  auto* object = Zelmor::Engine::SceneObject::Create("Initializer");
  object->SetActive(false);
  auto* initializer = object->AddComponent<GameInitializer>();
  // The null entry sits in the middle, so the second container is emptied only if the loop skips
  // the gap instead of stopping at it.
  initializer->m_cardsContainer = {&first, nullptr, &second};
  initializer->m_gameOver = &gameOver;
  initializer->m_ageCounter = &age;
  initializer->m_obelonDraft = &draft;
  // Adding the component to an inactive object clears nothing yet; the reset waits for the
  // activation below.
  EXPECT_EQ(first.Count(), 1);
  object->SetActive(true);

  EXPECT_EQ(first.Count(), 0);
  EXPECT_EQ(second.Count(), 0);
  EXPECT_FALSE(gameOver.IsDecided());
  EXPECT_EQ(gameOver.Winner, nullptr);
  EXPECT_EQ(age.Value(), 0);
  EXPECT_EQ(draft.Value(), 0);

  // Enabling again or starting does not clear a second time.
  first.Add(&card, true);
  initializer->SetEnabled(false);
  initializer->SetEnabled(true);
  harness.Step();
  EXPECT_EQ(first.Count(), 1);
  first.Clear();
}

}  // namespace
}  // namespace Tarvo
