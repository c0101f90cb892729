/*
 * Checks the table that links one-byte network ids to game elements and their containers, in both
 * directions. The fixture fills the table through its list accessors, and the tests then query
 * single entries, whole lists and container contents. The fixture's table breaks some of its own
 * rules on purpose, so that lookups show which entry wins and Validate has something to report.
 */
#include "game/record/TarvoNetworkIDsManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tarvo {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The table stores addresses of the members below, so tests can change a container's contents
// after SetUp and see the change through the table.
class TarvoNetworkIDsManagerTest : public ::testing::Test {
 public:
  void SetUp() override {
    m_ids.SetId("record/NetworkIDs");
    m_ids.NetworkCards().emplace_back(0, &m_cardA);
    m_ids.NetworkCards().emplace_back(7, &m_cardB);
    m_ids.NetworkCards().emplace_back(9, &m_cardC);
    m_ids.NetworkProgress().emplace_back(3, &m_progressA);
    m_ids.NetworkProgress().emplace_back(17, &m_progressB);
    m_ids.NetworkObelons().emplace_back(5, &m_obelonA);
    // Container ids: the card deck and the token board share 2 on purpose (cards resolve first).
    m_ids.NetworkCardsContainers().emplace_back(2, &m_deck);
    m_ids.NetworkCardsContainers().emplace_back(4, &m_emptyDeck);
    m_ids.NetworkCardsContainers().emplace_back(6, nullptr);
    m_ids.NetworkProgressContainers().emplace_back(2, &m_board);
    // The same board is entered under a second id, which lets a test reach it although id 2
    // resolves to the deck.
    m_ids.NetworkProgressContainers().emplace_back(8, &m_board);
    m_ids.NetworkObelonsContainers().emplace_back(10, &m_box);
  }

  CardElement m_cardA, m_cardB, m_cardC, m_cardWithoutId;
  ProgressElement m_progressA, m_progressB;
  ObelonElement m_obelonA, m_obelonWithoutId;
  CardsContainer m_deck, m_emptyDeck, m_otherDeck;
  ProgressContainer m_board;
  ObelonsContainer m_box;
  TarvoNetworkIDsManager m_ids;
};

// Because 0 is a valid id, only the returned bool tells a found id from a missing one. The value
// 99 set beforehand shows that the output is written in both cases.
TEST_F(TarvoNetworkIDsManagerTest, IdZeroIsAnOrdinaryId) {
  std::uint8_t id = 99;
  EXPECT_TRUE(m_ids.GetCardID(&m_cardA, id));
  EXPECT_EQ(id, 0);
  EXPECT_EQ(m_ids.GetCard(0), &m_cardA);
  id = 99;
  EXPECT_FALSE(m_ids.GetCardID(&m_cardWithoutId, id));
  EXPECT_EQ(id, 0);
  EXPECT_EQ(m_ids.GetCard(1), nullptr);
  EXPECT_EQ(m_ids.GetProgress(17), &m_progressB);
  EXPECT_EQ(m_ids.GetObelon(5), &m_obelonA);
  EXPECT_EQ(m_ids.GetObelon(0), nullptr);
  EXPECT_FALSE(m_ids.GetObelonID(&m_obelonWithoutId, id));
}

// Both directions take the earliest entry: id 7 gives card B and not the twin, and card B gives 7
// and not 30.
TEST_F(TarvoNetworkIDsManagerTest, FirstEntryWinsOnDuplicates) {
  CardElement twin;
  m_ids.NetworkCards().emplace_back(7, &twin);      // same id as card B
  m_ids.NetworkCards().emplace_back(30, &m_cardB);  // card B again
  EXPECT_EQ(m_ids.GetCard(7), &m_cardB);
  std::uint8_t id = 0;
  ASSERT_TRUE(m_ids.GetCardID(&m_cardB, id));
  EXPECT_EQ(id, 7);
}

// Unknown entries are dropped, so a result can be shorter than its input and positions need not
// match. Repeats are kept: 7, 200, 0, 7 gives B, A, B.
TEST_F(TarvoNetworkIDsManagerTest, ListConversionsKeepOrderAndLeaveOutUnknowns) {
  EXPECT_EQ(m_ids.GetCardsIDs({&m_cardC, &m_cardWithoutId, &m_cardA, nullptr, &m_cardB}), (Bytes{9, 0, 7}));
  EXPECT_EQ(m_ids.GetCardsFromIDs({7, 200, 0, 7}), (std::vector<CardElement*>{&m_cardB, &m_cardA, &m_cardB}));
  EXPECT_EQ(m_ids.GetProgressIDs({&m_progressB, &m_progressA}), (Bytes{17, 3}));
  EXPECT_EQ(m_ids.GetProgressFromIDs({3, 4}), (std::vector<ProgressElement*>{&m_progressA}));
  EXPECT_EQ(m_ids.GetObelonIDs({&m_obelonWithoutId, &m_obelonA}), (Bytes{5}));
  EXPECT_EQ(m_ids.GetObelonsFromIDs({}), (std::vector<ObelonElement*>{}));
}

TEST_F(TarvoNetworkIDsManagerTest, ContainerIdsAndData) {
  std::uint8_t id = 0;
  EXPECT_TRUE(m_ids.GetContainerID(&m_board, id));
  // The board is listed under 2 and 8, and the first entry counts.
  EXPECT_EQ(id, 2);
  EXPECT_FALSE(m_ids.GetContainerID(&m_otherDeck, id));
  EXPECT_EQ(id, 0);
  EXPECT_TRUE(m_ids.GetContainerID(&m_box, id));
  EXPECT_EQ(id, 10);

  m_deck.m_objects = {&m_cardC, &m_cardWithoutId, &m_cardA};
  m_board.m_objects = {&m_progressB};
  m_box.m_objects = {&m_obelonA, &m_obelonWithoutId};

  // Old contents show that the call replaces the vector instead of appending to it.
  Bytes data{1, 2, 3};
  EXPECT_TRUE(m_ids.GetContainerData(2, data));  // the card deck, not the token board
  EXPECT_EQ(data, (Bytes{9, 0}));
  EXPECT_TRUE(m_ids.GetContainerData(8, data));
  EXPECT_EQ(data, (Bytes{17}));
  EXPECT_TRUE(m_ids.GetContainerData(10, data));
  EXPECT_EQ(data, (Bytes{5}));
  // The return value says whether the id is known, not whether there is data: an empty or missing
  // container gives true, an unknown id false, and the vector ends up empty each time.
  data = {1};
  EXPECT_TRUE(m_ids.GetContainerData(4, data));  // known but empty
  EXPECT_TRUE(data.empty());
  data = {1};
  EXPECT_TRUE(m_ids.GetContainerData(6, data));  // entry without its container
  EXPECT_TRUE(data.empty());
  data = {1};
  EXPECT_FALSE(m_ids.GetContainerData(99, data));
  EXPECT_TRUE(data.empty());
}

// Each id is followed by a space, the last one too, and a null list reads differently from an
// empty one.
TEST(TarvoNetworkIDsManagerStringTest, IdsListString) {
  const Bytes ids{3, 17};
  const Bytes empty;
  EXPECT_EQ(TarvoNetworkIDsManager::GetIDsListString(&ids), "3 17 ");
  EXPECT_EQ(TarvoNetworkIDsManager::GetIDsListString(&empty), "Empty");
  EXPECT_EQ(TarvoNetworkIDsManager::GetIDsListString(nullptr), "null");
}

TEST_F(TarvoNetworkIDsManagerTest, ValidateReportsDuplicatesAndMissingObjects) {
  // The fixture's table holds a container id shared by two kinds, a missing container and one
  // container listed twice.
  std::vector<std::string> errors = m_ids.Validate();
  // The lambda holds errors by reference, so it searches the vector's current contents.
  auto mentions = [&errors](const std::string& p_part) {
    for (const std::string& e : errors) {
      if (e.find(p_part) != std::string::npos) return true;
    }
    return false;
  };
  EXPECT_TRUE(mentions("container id 2")) << testing::PrintToString(errors);
  // Entry numbers count from 0: the container with id 6 was the third one added.
  EXPECT_TRUE(mentions("card container entry 2 (id 6) links no object")) << testing::PrintToString(errors);
  EXPECT_TRUE(mentions("listed twice, with ids 2 and 8")) << testing::PrintToString(errors);
  // The exact count shows that each problem is reported once.
  EXPECT_EQ(errors.size(), 3U) << testing::PrintToString(errors);

  // Cards and containers both use ids 0 and 1 here without complaint, so an id has to be unique
  // among the cards or among the containers, not across the two.
  TarvoNetworkIDsManager clean;
  CardElement a, b;
  clean.NetworkCards().emplace_back(0, &a);
  clean.NetworkCards().emplace_back(1, &b);
  clean.NetworkCardsContainers().emplace_back(0, &m_deck);
  clean.NetworkProgressContainers().emplace_back(1, &m_board);
  EXPECT_TRUE(clean.Validate().empty());

  clean.NetworkCards().emplace_back(1, &m_cardA);
  errors = clean.Validate();
  ASSERT_EQ(errors.size(), 1U);
  EXPECT_NE(errors[0].find("card id 1"), std::string::npos) << errors[0];
}

}  // namespace
}  // namespace Tarvo
