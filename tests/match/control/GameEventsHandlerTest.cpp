/*
 * Checks that a GameEventsHandler reads the arguments of raised events and passes them to its
 * virtual hooks, and stops doing so once disabled. A recording subclass notes the hook calls and
 * the pointers they received, and the test compares those notes after raising three wired events.
 * The channels are set while the object is inactive, so they are in place when activation enables
 * the handler.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/events/Event.h"
#include "game/model/CardElement.h"
#include "game/model/ObelonElement.h"
#include "game/model/ObelonsContainer.h"
#include "game/model/PlayerSO.h"
#include "game/model/Purchase.h"
#include "match/control/GameEventsHandler.h"
#include "platform/engine/EngineHarness.h"
#include "platform/engine/SceneObject.h"

namespace Tarvo {
namespace {

class RecordingHandler : public GameEventsHandler {
 public:
  std::vector<std::string> m_calls;
  PlayerSO* m_player = nullptr;
  CardElement* m_card = nullptr;
  ObelonElement* m_obelon = nullptr;

 protected:
  void OnCardBuilt(PlayerSO* p_player, CardElement* p_card) override {
    m_calls.push_back("built");
    m_player = p_player;
    m_card = p_card;
  }
  void OnObelonDrafted(PlayerSO* p_player, ObelonElement* p_obelon) override {
    m_calls.push_back("drafted");
    m_player = p_player;
    m_obelon = p_obelon;
  }
  void OnGameOver() override { m_calls.push_back("over"); }
};

TEST(GameEventsHandlerTest, DispatchesResultsToTheirHooksOnlyWhileEnabled) {
  Zelmor::Engine::EngineHarness harness;
  auto built = std::make_unique<Zelmor::Event>();
  auto drafted = std::make_unique<Zelmor::Event>();
  auto over = std::make_unique<Zelmor::Event>();
  PlayerSO player;
  CardElement card;
  ObelonElement obelon;
  PlayerObelonsContainer obelons;

  auto* object = Zelmor::Engine::SceneObject::Create("Handler");
  object->SetActive(false);
  auto* handler = object->AddComponent<RecordingHandler>();
  handler->m_cardBuilt = built.get();
  handler->m_obelonDrafted = drafted.get();
  handler->m_gameOver = over.get();
  object->SetActive(true);

  built->Raise({&player, &card, Purchase{}});
  EXPECT_EQ(handler->m_player, &player);
  EXPECT_EQ(handler->m_card, &card);
  built->Raise({&player});  // too short: not read
  // The player comes last in a draft's arguments, after the container and the obelon, yet is the
  // hook's first parameter.
  drafted->Raise({&obelons, &obelon, &player});
  EXPECT_EQ(handler->m_obelon, &obelon);
  over->Raise();
  // Four raises give three calls, because the one-argument raise of the built event reaches no
  // hook.
  EXPECT_EQ(handler->m_calls, (std::vector<std::string>{"built", "drafted", "over"}));

  handler->SetEnabled(false);
  // Both raises would be readable if heard, so a count still at 3 comes from the disabling alone.
  built->Raise({&player, &card});
  over->Raise();
  EXPECT_EQ(handler->m_calls.size(), 3u);
}

}  // namespace
}  // namespace Tarvo
