/*
 * Checks the byte form of a snapshot: what ToBytes writes, FromBytes must read back field by
 * field. A sample record is turned into bytes, and the bad-file tests then cut, overwrite or
 * extend those bytes and expect a refusal with a matching error text. The last test takes the
 * other direction and expects ToBytes to refuse a record the format cannot hold. Numbers of more
 * than one byte are stored high byte first, which the edited offsets rely on.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/record/GameSnapshot.h"

namespace Tarvo {
namespace {

// Picks values at the edges of the format: orders 0 and 255, ids 0 and 255, a negative code and an
// empty age II deck. The offsets used by the bad-file cases depend on this record, so a change to
// its moves shifts them.
GameSnapshot MakeRecord() {
  GameSnapshot record;
  record.SetVersion(7);
  record.SetHostStarts(true);
  auto actions = std::make_shared<ActionsMap>();
  (*actions)[0] = 330881;
  (*actions)[1] = -939523839;  // negative: a monument id of 200 in the data byte
  (*actions)[255] = 0x00FF0001;
  record.SetActions(actions);
  record.SetObelons({0, 1, 2, 3, 4, 5, 6, 7});
  record.SetCardsAgeI({12, 0, 255});
  record.SetCardsAgeII({});
  record.SetCardsAgeIII({40, 41});
  record.SetProgressBoard({3, 17});
  record.SetProgressBox({9});
  return record;
}

// Uses EXPECT and not ASSERT, because a fatal check needs a function that returns void. On failure
// the error text is printed and whatever bytes were written are returned.
std::vector<std::uint8_t> Bytes(const GameSnapshot& p_record) {
  std::vector<std::uint8_t> bytes;
  std::string error;
  EXPECT_TRUE(p_record.ToBytes(bytes, error)) << error;
  return bytes;
}

TEST(GameSnapshotTest, BytesRoundTripEveryField) {
  const GameSnapshot record = MakeRecord();
  std::string error;
  const auto back = GameSnapshot::FromBytes(Bytes(record), error);
  ASSERT_TRUE(back.has_value()) << error;
  EXPECT_EQ(back->Version(), 7);
  EXPECT_TRUE(back->HostStarts());
  ASSERT_NE(back->Actions(), nullptr);
  EXPECT_EQ(*back->Actions(), *record.Actions());
  EXPECT_EQ(back->Obelons(), record.Obelons());
  EXPECT_EQ(back->CardsAgeI(), record.CardsAgeI());
  EXPECT_TRUE(back->CardsAgeII().empty());
  EXPECT_EQ(back->CardsAgeIII(), record.CardsAgeIII());
  EXPECT_EQ(back->ProgressBoard(), record.ProgressBoard());
  EXPECT_EQ(back->ProgressBox(), record.ProgressBox());
}

// A record that was never given a map is written with a move count of 0 and comes back with an
// empty map, not a null one.
TEST(GameSnapshotTest, NoMapStoresAnEmptyHistory) {
  GameSnapshot record;
  std::string error;
  const auto back = GameSnapshot::FromBytes(Bytes(record), error);
  ASSERT_TRUE(back.has_value()) << error;
  ASSERT_NE(back->Actions(), nullptr);
  EXPECT_TRUE(back->Actions()->empty());
  EXPECT_FALSE(back->HostStarts());
}

TEST(GameSnapshotTest, EveryTruncationIsRefused) {
  const std::vector<std::uint8_t> bytes = Bytes(MakeRecord());
  // Starts at length 0 and stops one byte short of the whole file, so the empty input and the loss
  // of a single checksum byte are both covered.
  for (std::size_t length = 0; length < bytes.size(); ++length) {
    std::string error;
    const auto back = GameSnapshot::FromBytes(std::span(bytes.data(), length), error);
    EXPECT_FALSE(back.has_value()) << "length " << length;
    EXPECT_FALSE(error.empty());
  }
}

struct BadFileCase {
  const char* name;
  std::size_t offset;  // byte to overwrite, or SIZE_MAX to append
  std::uint8_t value;
  const char* reason;  // part of the error text
};

class GameSnapshotBadFileTest : public ::testing::TestWithParam<BadFileCase> {};

// An overwritten byte also spoils the checksum, yet the cases for single fields expect the field's
// own reason, so those checks must report first. For example, 0x10 at offset 11 turns the move
// count 3 into 0x1003 = 4099 and must be named as too many moves. The changed id at offset 30 is
// still a valid byte, so the checksum alone reveals it.
TEST_P(GameSnapshotBadFileTest, IsRefusedWithItsReason) {
  const BadFileCase& c = GetParam();
  std::vector<std::uint8_t> bytes = Bytes(MakeRecord());
  if (c.offset == SIZE_MAX) {
    bytes.push_back(c.value);
  } else {
    bytes.at(c.offset) = c.value;
  }
  std::string error;
  EXPECT_FALSE(GameSnapshot::FromBytes(bytes, error).has_value());
  EXPECT_NE(error.find(c.reason), std::string::npos) << error;
}

// Offsets: magic 0-3, format 4-5, table version 6-9, host flag 10, move count 11-12,
// first move order 13, its code 14-17, second move order 18.
INSTANTIATE_TEST_SUITE_P(GameSnapshotTest, GameSnapshotBadFileTest,
                         ::testing::Values(BadFileCase{"magic", 0, 'X', "magic"},
                                           BadFileCase{"format", 5, 2, "format version 2"},
                                           BadFileCase{"hostFlag", 10, 2, "host-starts flag"},
                                           BadFileCase{"tooManyMoves", 11, 0x10, "recorded moves"},
                                           BadFileCase{"duplicateOrder", 18, 0, "unique and ascending"},
                                           BadFileCase{"trailing", SIZE_MAX, 0, "unexpected bytes"},
                                           BadFileCase{"flippedId", 30, 0x77, "checksum mismatch"}),
                         [](const auto& p_info) { return std::string(p_info.param.name); });

TEST(GameSnapshotTest, OversizedListAndFileAreRefused) {
  std::vector<std::uint8_t> bytes = Bytes(GameSnapshot());
  // The age I deck count sits after the box monuments' empty count.
  const std::size_t ageICount = 13 + 2;
  bytes[ageICount] = 0x01;
  bytes[ageICount + 1] = 0x01;  // 257 ids
  // The ids are really inserted, so the refusal comes from the size of the list and not from
  // missing bytes.
  bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(ageICount + 2), 257, 1);
  std::string error;
  EXPECT_FALSE(GameSnapshot::FromBytes(bytes, error).has_value());
  EXPECT_NE(error.find("age I deck"), std::string::npos) << error;

  const std::vector<std::uint8_t> huge(GameSnapshot::k_maxFileSize + 1, 0);
  EXPECT_FALSE(GameSnapshot::FromBytes(huge, error).has_value());
  EXPECT_NE(error.find("more than"), std::string::npos) << error;
}

TEST(GameSnapshotTest, RecordThatCannotBeStoredIsRefused) {
  GameSnapshot record;
  auto actions = std::make_shared<ActionsMap>();
  (*actions)[256] = 1;
  record.SetActions(actions);
  std::vector<std::uint8_t> bytes;
  std::string error;
  EXPECT_FALSE(record.ToBytes(bytes, error));
  EXPECT_NE(error.find("256"), std::string::npos) << error;

  // Dropping the map removes the first fault, so the second refusal can come from the 257 box
  // tokens alone.
  record.SetActions(nullptr);
  record.SetProgressBox(std::vector<std::uint8_t>(257, 0));
  EXPECT_FALSE(record.ToBytes(bytes, error));
  EXPECT_NE(error.find("box tokens"), std::string::npos) << error;
}

}  // namespace
}  // namespace Tarvo
