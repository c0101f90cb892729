/*
 * Checks how the recorder turns game events into integer codes stored in the history by action
 * order. The fixture connects the recorder, the history, the ID lists and one shared counter; a
 * result event stores a code under the counter's current value, and the listed order events move
 * that value on. The tests raise events and decode the stored codes with the same codec that
 * defines the actions. They also cover a second result under one order, moves that cannot be
 * encoded, and a disabled recorder.
 */
#include "match/control/GameHistoryController.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/variables/Variables.h"
#include "game/model/CardElement.h"
#include "game/model/ObelonElement.h"
#include "game/model/ObelonsContainer.h"
#include "game/model/PlayerSO.h"
#include "game/model/PlayersControllerSO.h"
#include "game/model/ProgressContainer.h"
#include "game/model/ProgressElement.h"
#include "game/model/Purchase.h"
#include "game/record/GameHistorySO.h"
#include "game/record/TarvoNetworkActionsManager.h"
#include "game/record/TarvoNetworkIDsManager.h"
#include "platform/engine/EngineHarness.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"

namespace Tarvo {
namespace {

using Codec = TarvoNetworkActionsManager;
using Action = Codec::TarvoGameAction;
using Zelmor::Engine::LogType;
using Zelmor::Engine::ScopedLogCapture;

class GameHistoryControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_players.m_player = &m_player;
    m_players.m_opponent = &m_opponent;
    // The IDs 4, 2 and 7 differ, so a code carrying the wrong element's ID fails the comparison.
    // m_cardWithoutId is in none of these lists, which is what makes a move with it impossible to
    // encode.
    m_ids.NetworkCards().emplace_back(4, &m_card);
    m_ids.NetworkObelons().emplace_back(2, &m_obelon);
    m_ids.NetworkProgress().emplace_back(7, &m_token);
    m_counter.NotifyAfterLoad();
    m_history.m_idManager = &m_ids;
    // The history reads its current order from this counter, so setting m_counter directly, as one
    // test does, changes the order under which the next result is filed.
    m_history.m_actionCounter = &m_counter;

    auto* object = Zelmor::Engine::SceneObject::Create("History");
    // Inactive while the channels are assigned, so that the recorder finds them all set when
    // activation enables it.
    object->SetActive(false);
    m_recorder = object->AddComponent<GameHistoryController>();
    m_recorder->m_gameHistory = &m_history;
    m_recorder->m_playersCtrl = &m_players;
    m_recorder->m_updateOrderEvents = {&m_moveDone, &m_otherAdvance};
    m_recorder->m_cardBuilt = &m_built;
    m_recorder->m_cardSold = &m_sold;
    m_recorder->m_cardDestroyed = &m_destroyed;
    m_recorder->m_cardBuiltFromDiscard = &m_fromDiscard;
    m_recorder->m_obelonBuilt = &m_obelonBuilt;
    m_recorder->m_obelonDrafted = &m_drafted;
    m_recorder->m_progressPick = &m_picked;
    m_recorder->m_nextPlayerChosen = &m_chosen;
    object->SetActive(true);
    m_object = object;
  }

  // Before the channels it listens to go.
  void TearDown() override { Zelmor::Engine::DestroyImmediate(m_object); }

  // Declared first, so it is constructed before the other members and destroyed after them.
  Zelmor::Engine::EngineHarness m_harness;
  Zelmor::Engine::SceneObject* m_object = nullptr;
  PlayerSO m_player, m_opponent;
  PlayersControllerSO m_players;
  CardElement m_card, m_cardWithoutId;
  ObelonElement m_obelon;
  ProgressElement m_token;
  PlayerObelonsContainer m_playerObelons;
  PlayerProgressContainer m_playerProgress;
  TarvoNetworkIDsManager m_ids;
  Zelmor::IntVariable m_counter;
  GameHistorySO m_history;
  Zelmor::Event m_moveDone, m_otherAdvance;
  Zelmor::Event m_built, m_sold, m_destroyed, m_fromDiscard, m_obelonBuilt, m_drafted, m_picked, m_chosen;
  GameHistoryController* m_recorder = nullptr;
};

TEST_F(GameHistoryControllerTest, EachResultIsRecordedUnderTheCurrentOrderWhichTheListedEventsAdvance) {
  // One event to raise and the fields its code must decode to: own is true when the acting player
  // is m_player, and data stays 0 unless the action involves a second element.
  struct Case {
    std::function<void()> raise;
    Action action;
    bool own;
    std::int32_t element;
    std::int32_t data;
  };
  const Case cases[] = {
      {[&] {
         m_drafted.Raise({&m_playerObelons, &m_obelon, &m_opponent});
       },
       Action::DraftObelon, false, 2, 0},
      {[&] {
         m_built.Raise({&m_player, &m_card, Purchase{}});
       },
       Action::BuildCard, true, 4, 0},
      {[&] {
         m_sold.Raise({&m_opponent, &m_card, 3});
       },
       Action::SellCard, false, 4, 0},
      // The acting player's flag; the target is not recorded.
      {[&] {
         m_destroyed.Raise({&m_player, &m_opponent, &m_card});
       },
       Action::Destroy, true, 4, 0},
      {[&] {
         m_fromDiscard.Raise({&m_opponent, &m_card});
       },
       Action::BuildFromDiscard, false, 4, 0},
      {[&] {
         // The one case with two elements: the card's ID 4 goes into the element field and the
         // obelon's ID 2 into the data field.
         m_obelonBuilt.Raise({&m_player, &m_obelon, &m_card, Purchase{}});
       },
       Action::BuildObelon, true, 4, 2},
      {[&] {
         m_picked.Raise({&m_playerProgress, &m_token, &m_player});
       },
       Action::PickProgress, true, 7, 0},
      // Chooser's flag; the element says whether the chosen one is the own player.
      {[&] {
         m_chosen.Raise({&m_opponent, &m_player});
       },
       Action::ChooseFirstPlayer, false, 1, 0},
      {[&] {
         m_chosen.Raise({&m_player, &m_opponent});
       },
       Action::ChooseFirstPlayer, true, 0, 0},
  };
  // Counts along with the recorder's counter. The cases share one history, so the first is filed
  // under 0 and the ninth under 8.
  std::int32_t order = 0;
  for (const Case& c : cases) {
    c.raise();
    // Fatal on failure, because the at() call below would throw for a missing order.
    ASSERT_TRUE(m_history.ActionOrderExists(order)) << "order " << order;
    const std::int32_t code = m_history.Actions()->at(order);
    EXPECT_EQ(Codec::ParseAction(code), c.action) << "order " << order;
    EXPECT_EQ(Codec::ParsePlayer(code), c.own) << "order " << order;
    EXPECT_EQ(Codec::ParseElementID(code), c.element) << "order " << order;
    EXPECT_EQ(Codec::ParseOrder(code), order);
    EXPECT_EQ(Codec::ParseData(code), c.data) << "order " << order;
    // Whatever the arguments, each listed event adds one.
    (order % 2 == 0 ? m_moveDone : m_otherAdvance).Raise({42});
    ++order;
    EXPECT_EQ(m_history.CurrentActionOrder(), order);
  }
  // One code per case: an extra entry filed under some other order would show up here.
  EXPECT_EQ(m_history.Actions()->size(), std::size(cases));
}

TEST_F(GameHistoryControllerTest, ASecondResultUnderOneOrderKeepsTheFirst) {
  m_built.Raise({&m_player, &m_card, Purchase{}});
  // No order event comes between the two raises, so both results fall under order 0 and the second
  // must not overwrite the first.
  m_fromDiscard.Raise({&m_player, &m_card});
  ASSERT_EQ(m_history.Actions()->size(), 1u);
  EXPECT_EQ(Codec::ParseAction(m_history.Actions()->at(0)), Action::BuildCard);
}

TEST_F(GameHistoryControllerTest, AMoveThatCannotBeEncodedIsLoggedAtError) {
  ScopedLogCapture log;
  m_built.Raise({&m_player, &m_cardWithoutId, Purchase{}});
  // The same choice of player is recorded without trouble under order 8 in the test above, so here
  // it is the order, 300, that cannot be encoded. Together with the card that has no ID this makes
  // the two expected errors.
  m_counter.Value(300);
  m_chosen.Raise({&m_player, &m_opponent});
  EXPECT_TRUE(m_history.Actions()->empty());
  EXPECT_EQ(log.Count(LogType::Error, "not recorded"), 2);
}

TEST_F(GameHistoryControllerTest, NothingIsRecordedOrAdvancedWhileDisabled) {
  m_recorder->SetEnabled(false);
  m_built.Raise({&m_player, &m_card, Purchase{}});
  m_moveDone.Raise();
  EXPECT_TRUE(m_history.Actions()->empty());
  EXPECT_EQ(m_history.CurrentActionOrder(), 0);
  m_recorder->SetEnabled(true);
  // Enabling again subscribes once: a doubled subscription would take the order from 0 to 2 with
  // this single raise.
  m_moveDone.Raise();
  EXPECT_EQ(m_history.CurrentActionOrder(), 1);
}

}  // namespace
}  // namespace Tarvo
