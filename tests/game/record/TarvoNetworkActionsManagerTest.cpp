/*
 * Checks how a game move is packed into one 32-bit integer and read back. The encoders look up an
 * element's id in the fixture's table and write the fields into the word, and the Parse functions
 * recover each field from its position. From the low end, the word holds 7 bits of action, 1 bit
 * for the player, then one byte each for element, order and data. A parameterised suite puts the
 * encoders through the same checks, while single tests pin exact values, missing ids and fields
 * that do not fit.
 */
#include "game/record/TarvoNetworkActionsManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "game/record/TarvoNetworkIDsManager.h"

namespace Tarvo {
namespace {

using Action = TarvoNetworkActionsManager::TarvoGameAction;
using M = TarvoNetworkActionsManager;

// A small id table: cards with ids 12, 0 and 255, monuments 200 and 1, token 3; one card without id.
class TarvoNetworkActionsManagerTest : public ::testing::Test {
 public:
  // Elements are entered by address, so the table refers to the fixture's own members. Google Test
  // builds a new fixture for each test, so entries never carry over from one test to the next.
  void SetUp() override {
    m_ids.SetVersion(4);
    m_ids.NetworkCards().emplace_back(12, &m_card12);
    m_ids.NetworkCards().emplace_back(0, &m_card0);
    m_ids.NetworkCards().emplace_back(255, &m_card255);
    m_ids.NetworkObelons().emplace_back(200, &m_obelon200);
    m_ids.NetworkObelons().emplace_back(1, &m_obelon1);
    m_ids.NetworkProgress().emplace_back(3, &m_progress3);
  }

  // These are public because the encoder lambdas further down stand outside the class and reach
  // them through a reference. The members named WithoutId are left out of the table to exercise
  // failed lookups.
  CardElement m_card12, m_card0, m_card255, m_cardWithoutId;
  ObelonElement m_obelon200, m_obelon1, m_obelonWithoutId;
  ProgressElement m_progress3, m_progressWithoutId;
  TarvoNetworkIDsManager m_ids;
};

// The value adds up by field: 5 << 16 is 327680, 12 << 8 is 3072, the player bit is 128 and
// BuildCard is 1, together 330881.
TEST_F(TarvoNetworkActionsManagerTest, OwnBuildOfCard12AtOrder5Is330881) {
  // Starting with all bits set shows that the encoder clears the word first, since leftover bits
  // would spoil the exact value.
  std::int32_t code = -1;
  ASSERT_TRUE(M::EncodeBuildCard(true, &m_card12, 5, m_ids, code));
  EXPECT_EQ(code, 330881);
  EXPECT_EQ(M::ParseAction(code), Action::BuildCard);
  EXPECT_TRUE(M::ParsePlayer(code));
  EXPECT_EQ(M::ParseElementID(code), 12);
  EXPECT_EQ(M::ParseOrder(code), 5);
  EXPECT_EQ(M::ParseData(code), 0);
}

// Data sits in the top byte, so a value of 128 or more sets the sign bit. Here 200 is 0xC8, order
// 17 is 0x11, card 255 is 0xFF, and the low byte 0x03 is BuildObelon with the player bit clear.
TEST_F(TarvoNetworkActionsManagerTest, MonumentId200MakesANegativeCodeThatParsesBack) {
  std::int32_t code = 0;
  ASSERT_TRUE(M::EncodeBuildObelon(false, &m_card255, &m_obelon200, 17, m_ids, code));
  EXPECT_LT(code, 0);
  EXPECT_EQ(M::ParseAction(code), Action::BuildObelon);
  EXPECT_FALSE(M::ParsePlayer(code));
  EXPECT_EQ(M::ParseElementID(code), 255);
  EXPECT_EQ(M::ParseOrder(code), 17);
  // The result has to come back as 200; a signed shift without a mask would give -56.
  EXPECT_EQ(M::ParseData(code), 200);
  EXPECT_EQ(code, static_cast<std::int32_t>(0xC811FF03U));
}

// One row of the encoder suite: element and data are the values the parser should return, and
// encode hides the differing signatures behind a single one. The fixture is a parameter because
// the rows are built before any fixture exists.
struct EncoderCase {
  const char* name;
  Action action;
  std::int32_t element;
  std::int32_t data;
  std::function<bool(TarvoNetworkActionsManagerTest&, bool, std::int32_t, std::int32_t&)> encode;
};

class TarvoNetworkActionsManagerEncoderTest : public TarvoNetworkActionsManagerTest,
                                              public ::testing::WithParamInterface<EncoderCase> {};

TEST_P(TarvoNetworkActionsManagerEncoderTest, WritesEveryFieldAndStopsAtOrder256) {
  const EncoderCase& c = GetParam();
  for (bool own : {true, false}) {
    // 255 is the largest order that fits its byte.
    for (std::int32_t order : {0, 1, 254, 255}) {
      std::int32_t code = 0;
      ASSERT_TRUE(c.encode(*this, own, order, code)) << order;
      EXPECT_EQ(M::ParseAction(code), c.action);
      EXPECT_EQ(M::ParsePlayer(code), own);
      EXPECT_EQ(M::ParseElementID(code), c.element);
      EXPECT_EQ(M::ParseOrder(code), order);
      EXPECT_EQ(M::ParseData(code), c.data);
    }
  }
  // From order 256 on the move cannot be encoded; the code keeps the fields written before.
  for (std::int32_t order : {256, 1000, -1}) {
    std::int32_t code = 0;
    EXPECT_FALSE(c.encode(*this, true, order, code)) << order;
    // A refused order leaves its byte at 0 instead of being cut to 8 bits: 1000 is 0x3E8 and would
    // otherwise read back as 232, and -1 as 255.
    EXPECT_EQ(M::ParseOrder(code), 0);
    EXPECT_EQ(M::ParseAction(code), c.action);
    EXPECT_EQ(M::ParseElementID(code), c.element);
    // Data is written after the order, so it stays 0 even for BuildObelon, whose row expects 1 on
    // success.
    EXPECT_EQ(M::ParseData(code), 0);
  }
}

// The last argument names each test after its row, so the names must be unique and valid in a test
// name. ChooseFirstPlayer has two rows and therefore needs two names.
INSTANTIATE_TEST_SUITE_P(
    TarvoNetworkActionsManagerTest, TarvoNetworkActionsManagerEncoderTest,
    ::testing::Values(EncoderCase{"DraftObelon", Action::DraftObelon, 1, 0,
                                  [](auto& p_test, bool p_own, std::int32_t p_order, std::int32_t& o_code) {
                                    return M::EncodeDraftObelon(p_own, &p_test.m_obelon1, p_order, p_test.m_ids,
                                                                o_code);
                                  }},
                      EncoderCase{"BuildCard", Action::BuildCard, 12, 0,
                                  [](auto& p_test, bool p_own, std::int32_t p_order, std::int32_t& o_code) {
                                    return M::EncodeBuildCard(p_own, &p_test.m_card12, p_order, p_test.m_ids, o_code);
                                  }},
                      EncoderCase{"SellCard", Action::SellCard, 0, 0,
                                  [](auto& p_test, bool p_own, std::int32_t p_order, std::int32_t& o_code) {
                                    return M::EncodeSellCard(p_own, &p_test.m_card0, p_order, p_test.m_ids, o_code);
                                  }},
                      EncoderCase{"BuildObelon", Action::BuildObelon, 12, 1,
                                  [](auto& p_test, bool p_own, std::int32_t p_order, std::int32_t& o_code) {
                                    // The card goes into the element byte and the monument into
                                    // the data byte, which makes this the one row with non-zero
                                    // data.
                                    return M::EncodeBuildObelon(p_own, &p_test.m_card12, &p_test.m_obelon1, p_order,
                                                                p_test.m_ids, o_code);
                                  }},
                      EncoderCase{"BuildFromDiscard", Action::BuildFromDiscard, 0, 0,
                                  [](auto& p_test, bool p_own, std::int32_t p_order, std::int32_t& o_code) {
                                    return M::EncodeBuildFromDiscard(p_own, &p_test.m_card0, p_order, p_test.m_ids,
                                                                     o_code);
                                  }},
                      EncoderCase{"Destroy", Action::Destroy, 12, 0,
                                  [](auto& p_test, bool p_own, std::int32_t p_order, std::int32_t& o_code) {
                                    return M::EncodeDestroyCard(p_own, &p_test.m_card12, p_order, p_test.m_ids, o_code);
                                  }},
                      EncoderCase{"PickProgress", Action::PickProgress, 3, 0,
                                  [](auto& p_test, bool p_own, std::int32_t p_order, std::int32_t& o_code) {
                                    return M::EncodePickProgress(p_own, &p_test.m_progress3, p_order, p_test.m_ids,
                                                                 o_code);
                                  }},
                      EncoderCase{"ChooseOwnPlayer", Action::ChooseFirstPlayer, 1, 0,
                                  [](auto&, bool p_own, std::int32_t p_order, std::int32_t& o_code) {
                                    // No id is looked up here: the element byte carries the choice
                                    // itself, 1 for true and 0 for false.
                                    return M::EncodeChooseFirstPlayer(p_own, true, p_order, o_code);
                                  }},
                      EncoderCase{"ChooseOpponent", Action::ChooseFirstPlayer, 0, 0,
                                  [](auto&, bool p_own, std::int32_t p_order, std::int32_t& o_code) {
                                    return M::EncodeChooseFirstPlayer(p_own, false, p_order, o_code);
                                  }}),
    [](const auto& p_info) { return std::string(p_info.param.name); });

// A failed lookup leaves the whole word at 0, unlike a refused order, which keeps the action and
// the element.
TEST_F(TarvoNetworkActionsManagerTest, ElementsWithoutIdCannotBeEncoded) {
  std::int32_t code = -1;
  EXPECT_FALSE(M::EncodeBuildCard(true, &m_cardWithoutId, 5, m_ids, code));
  EXPECT_EQ(code, 0);
  code = -1;
  // A null element is treated like one that has no id.
  EXPECT_FALSE(M::EncodeBuildCard(true, nullptr, 5, m_ids, code));
  EXPECT_EQ(code, 0);
  code = -1;
  EXPECT_FALSE(M::EncodePickProgress(true, &m_progressWithoutId, 5, m_ids, code));
  EXPECT_EQ(code, 0);
  code = -1;
  EXPECT_FALSE(M::EncodeDraftObelon(true, &m_obelonWithoutId, 5, m_ids, code));
  EXPECT_EQ(code, 0);
  // The monument is looked up first: a missing monument leaves the code at 0 even for a known card.
  code = -1;
  EXPECT_FALSE(M::EncodeBuildObelon(true, &m_card12, &m_obelonWithoutId, 5, m_ids, code));
  EXPECT_EQ(code, 0);
  EXPECT_FALSE(M::EncodeBuildObelon(true, &m_cardWithoutId, &m_obelon1, 5, m_ids, code));
  EXPECT_EQ(code, 0);
}

// A refused write must leave the word untouched, and an accepted one must not disturb its
// neighbours: the order byte 0xAB set at the start survives to the end.
TEST_F(TarvoNetworkActionsManagerTest, FieldWritersRefuseValuesThatDoNotFit) {
  std::int32_t code = 0x00AB0000;
  EXPECT_FALSE(M::AddOrder(256, code));
  EXPECT_FALSE(M::AddOrder(-1, code));
  EXPECT_FALSE(M::AddData(256, code));
  // -56 has the same low byte as 200, so the range check must see the full value before it is
  // narrowed.
  EXPECT_FALSE(M::AddData(-56, code));
  // The action has 7 bits: 128 would spill into the player bit, and 127 is the largest that fits.
  EXPECT_FALSE(M::AddAction(static_cast<Action>(128), code));
  EXPECT_EQ(code, 0x00AB0000);
  EXPECT_TRUE(M::AddAction(static_cast<Action>(127), code));
  EXPECT_TRUE(M::AddElement(255, code));
  EXPECT_TRUE(M::AddData(255, code));
  EXPECT_EQ(code, static_cast<std::int32_t>(0xFFABFF7FU));
}

// The expected fields are recomputed on an unsigned copy, whose right shifts fill with zeros. For
// 0x85FF0AF5 they are action 117, player set, element 10, order 255 and data 133.
TEST(TarvoNetworkActionsManagerParseTest, DecodesAnyWord) {
  for (std::int32_t word : {0, -1, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(),
                            static_cast<std::int32_t>(0x85FF0AF5U)}) {
    const auto u = static_cast<std::uint32_t>(word);
    EXPECT_EQ(static_cast<std::uint32_t>(M::ParseAction(word)), u & 0x7FU);
    EXPECT_EQ(M::ParsePlayer(word), ((u >> 7) & 1U) == 1U);
    EXPECT_EQ(static_cast<std::uint32_t>(M::ParseElementID(word)), (u >> 8) & 0xFFU);
    EXPECT_EQ(static_cast<std::uint32_t>(M::ParseOrder(word)), (u >> 16) & 0xFFU);
    EXPECT_EQ(static_cast<std::uint32_t>(M::ParseData(word)), u >> 24);
  }
}

}  // namespace
}  // namespace Tarvo
