/*
 * Checks the match history, which encodes moves and stores them in a map by order. The fixture
 * gives it an id table, from which the recorders take the element's id, and a counter that holds
 * the current order. The tests record moves and read the codes back through the codec's parse
 * functions. They also cover moves that are refused, a history with neither table nor counter, and
 * a map shared with another holder.
 */
#include "game/record/GameHistorySO.h"

#include <gtest/gtest.h>

#include "common/variables/Variables.h"
#include "game/record/TarvoNetworkActionsManager.h"
#include "game/record/TarvoNetworkIDsManager.h"
#include "platform/engine/Log.h"

namespace Tarvo {
namespace {

using Zelmor::Engine::LogType;
using Zelmor::Engine::ScopedLogCapture;
using M = TarvoNetworkActionsManager;

class GameHistorySOTest : public ::testing::Test {
 public:
  void SetUp() override {
    m_ids.NetworkCards().emplace_back(12, &m_card);
    m_ids.NetworkObelons().emplace_back(200, &m_obelon);
    m_ids.NetworkProgress().emplace_back(3, &m_progress);
    m_counter.NotifyAfterLoad();
    m_history.m_idManager = &m_ids;
    m_history.m_actionCounter = &m_counter;
  }

  CardElement m_card, m_cardWithoutId;
  ObelonElement m_obelon;
  ProgressElement m_progress;
  TarvoNetworkIDsManager m_ids;
  Zelmor::IntVariable m_counter;
  // Declared last, so it is destroyed before the table and the counter it points to.
  GameHistorySO m_history;
};

TEST_F(GameHistorySOTest, RecordersStoreTheCodecsCodeOncePerOrder) {
  EXPECT_EQ(m_history.LastAction(), 0);
  ASSERT_TRUE(m_history.AddBuildCard(true, &m_card, 5));
  // 330881 is 0x00050C81: the order 5 and the card id 12 (0x0C) can be read in its middle bytes.
  EXPECT_EQ(m_history.Actions()->at(5), 330881);
  EXPECT_EQ(m_history.LastAction(), 0);  // the current order is still 0
  m_history.SetCurrentActionOrder(5);
  EXPECT_EQ(m_counter.Value(), 5);
  EXPECT_EQ(m_history.LastAction(), 330881);

  // A second move under the same order is refused and the first code kept.
  EXPECT_FALSE(m_history.AddSellCard(false, &m_card, 5));
  EXPECT_FALSE(m_history.AddChooseFirstPlayer(true, true, 5));
  EXPECT_FALSE(m_history.AddAction(5, 1));
  EXPECT_EQ(m_history.Actions()->at(5), 330881);

  ASSERT_TRUE(m_history.AddBuildObelon(false, &m_card, &m_obelon, 6));
  EXPECT_EQ(M::ParseData(m_history.Actions()->at(6)), 200);
  // Orders 0 to 4 are recorded after 5 and 6, so the loop below also shows that the map lists
  // moves by order and not by time of recording.
  ASSERT_TRUE(m_history.AddDraftObelon(true, &m_obelon, 0));
  ASSERT_TRUE(m_history.AddPickProgress(true, &m_progress, 1));
  ASSERT_TRUE(m_history.AddDestroyCard(false, &m_card, 2));
  ASSERT_TRUE(m_history.AddBuildFromDiscard(true, &m_card, 3));
  ASSERT_TRUE(m_history.AddChooseFirstPlayer(false, true, 4));
  // Indexed by order: entry 5 is the card built first above, entry 6 the monument.
  const M::TarvoGameAction expected[] = {M::TarvoGameAction::DraftObelon,       M::TarvoGameAction::PickProgress,
                                         M::TarvoGameAction::Destroy,           M::TarvoGameAction::BuildFromDiscard,
                                         M::TarvoGameAction::ChooseFirstPlayer, M::TarvoGameAction::BuildCard,
                                         M::TarvoGameAction::BuildObelon};
  int order = 0;
  for (const auto& [key, code] : *m_history.Actions()) {
    EXPECT_EQ(key, order);
    EXPECT_EQ(M::ParseOrder(code), order);
    EXPECT_EQ(M::ParseAction(code), expected[order]);
    ++order;
  }
  EXPECT_EQ(order, 7);
}

TEST_F(GameHistorySOTest, MoveThatCannotBeEncodedIsLoggedAndNotRecorded) {
  ScopedLogCapture log;
  EXPECT_FALSE(m_history.AddBuildCard(true, &m_cardWithoutId, 1));
  // Here the card has an id but the order does not fit: 255 is the last order a snapshot stores.
  // The move is refused before it reaches the map, so no entry is left behind.
  EXPECT_FALSE(m_history.AddBuildCard(true, &m_card, 256));
  EXPECT_FALSE(m_history.AddChooseFirstPlayer(true, false, 300));
  EXPECT_TRUE(m_history.Actions()->empty());
  EXPECT_EQ(log.Count(LogType::Error, "Tarvo-GameHistory"), 3);
  EXPECT_EQ(log.Count(LogType::Error, "of order 256 not recorded"), 1);

  // An order already recorded is a normal skip, not an error.
  log.Clear();
  ASSERT_TRUE(m_history.AddBuildCard(true, &m_card, 1));
  EXPECT_FALSE(m_history.AddBuildCard(true, &m_card, 1));
  EXPECT_EQ(log.Count(LogType::Error), 0);
}

TEST_F(GameHistorySOTest, WithoutTableOrCounter) {
  ScopedLogCapture log;
  GameHistorySO bare;
  EXPECT_EQ(bare.CurrentActionOrder(), 0);
  // With no counter to write to, the call changes nothing and the current order still reads 0.
  bare.SetCurrentActionOrder(9);
  EXPECT_EQ(bare.CurrentActionOrder(), 0);
  EXPECT_FALSE(bare.AddBuildCard(true, &m_card, 0));
  EXPECT_EQ(log.Count(LogType::Error, "no id table"), 1);
  // Choosing the first player needs no id.
  EXPECT_TRUE(bare.AddChooseFirstPlayer(true, true, 0));
  // The move went in under order 0, which is also what a history without a counter takes as
  // current, so LastAction finds it.
  EXPECT_EQ(bare.LastAction(), bare.Actions()->at(0));
}

TEST_F(GameHistorySOTest, MapIsSharedAndResetInPlace) {
  auto shared = std::make_shared<ActionsMap>();
  (*shared)[0] = 42;
  m_history.FixActionsList(shared);
  EXPECT_EQ(m_history.Actions(), shared);
  EXPECT_TRUE(m_history.ActionOrderExists(0));
  ASSERT_TRUE(m_history.AddBuildCard(true, &m_card, 1));
  EXPECT_EQ(shared->size(), 2U);  // the other holder sees the new move
  m_history.ResetGameHistory();
  EXPECT_TRUE(shared->empty());

  // Null is replaced by a new empty map, so Actions() can be dereferenced afterwards. The old map
  // is still held by shared, so the last check compares two live objects.
  m_history.FixActionsList(nullptr);
  ASSERT_NE(m_history.Actions(), nullptr);
  EXPECT_TRUE(m_history.Actions()->empty());
  EXPECT_NE(m_history.Actions(), shared);
}

}  // namespace
}  // namespace Tarvo
