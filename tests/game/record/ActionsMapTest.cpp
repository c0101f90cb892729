/*
 * Checks the container that maps a move's order to its code. The first test feeds it orders in
 * several sequences and compares the listed entries, which must come out sorted and without
 * repeats. The second runs the look-ups on a fixed map, then cuts off its tail the way a replay
 * drops moves from a given order on.
 */
#include "game/record/ActionsMap.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>
#include <vector>

namespace Tarvo {
namespace {

using Entries = std::vector<std::pair<std::int32_t, std::int32_t>>;

Entries Listed(const ActionsMap& p_map) { return Entries(p_map.begin(), p_map.end()); }

// Recording appends; an order recorded out of turn still lands in its place, and an order already there
// keeps its first code, as a map would.
TEST(ActionsMapTest, EntriesStaySortedByOrderAndUniqueWhateverTheRecordingOrder) {
  struct Row {
    const char* name;
    Entries emplaced;
    Entries expected;
    std::vector<bool> added;
  };
  const std::vector<Row> rows = {
      {"ascending", {{0, 10}, {1, 11}, {2, 12}}, {{0, 10}, {1, 11}, {2, 12}}, {true, true, true}},
      {"one out of turn", {{0, 10}, {2, 12}, {1, 11}}, {{0, 10}, {1, 11}, {2, 12}}, {true, true, true}},
      {"descending", {{5, 1}, {3, 2}, {1, 3}}, {{1, 3}, {3, 2}, {5, 1}}, {true, true, true}},
      {"repeat of the last", {{0, 10}, {0, 99}}, {{0, 10}}, {true, false}},
      {"repeat of an earlier", {{0, 10}, {4, 14}, {0, 99}}, {{0, 10}, {4, 14}}, {true, true, false}},
      {"negative orders", {{-1, 7}, {-3, 8}}, {{-3, 8}, {-1, 7}}, {true, true}},
  };
  for (const Row& row : rows) {
    ActionsMap map;
    for (std::size_t i = 0; i < row.emplaced.size(); ++i) {
      // A refused emplace still returns an iterator to the entry already there, so the key check
      // below holds for repeats too: {0, 99} after {0, 10} gives added false and an iterator at
      // order 0.
      const auto [it, added] = map.emplace(row.emplaced[i].first, row.emplaced[i].second);
      EXPECT_EQ(added, row.added[i]) << row.name << " #" << i;
      EXPECT_EQ(it->first, row.emplaced[i].first) << row.name << " #" << i;
    }
    EXPECT_EQ(Listed(map), row.expected) << row.name;
  }
}

TEST(ActionsMapTest, LookUpsAndTheCutOfAReplayFromARefusedOrder) {
  ActionsMap map{{0, 10}, {1, 11}, {3, 13}, {4, 14}};
  EXPECT_EQ(map.size(), 4u);
  EXPECT_EQ(map.at(3), 13);
  EXPECT_THROW(map.at(2), std::out_of_range);
  EXPECT_EQ(map.count(1), 1u);
  EXPECT_EQ(map.count(2), 0u);
  EXPECT_EQ(map.find(2), map.end());
  EXPECT_EQ(map.lower_bound(2)->first, 3);
  map[2] = 12;  // an absent order is made, a present one changed
  map[4] = 40;
  EXPECT_EQ(Listed(map), (Entries{{0, 10}, {1, 11}, {2, 12}, {3, 13}, {4, 40}}));

  // The cut takes the given order and all later ones: from 3 on, orders 3 and 4 go and 0, 1, 2
  // stay.
  map.erase(map.lower_bound(3), map.end());
  EXPECT_EQ(Listed(map), (Entries{{0, 10}, {1, 11}, {2, 12}}));
  // No order reaches 9, so lower_bound is end() and the erased range is empty.
  map.erase(map.lower_bound(9), map.end());
  EXPECT_EQ(map.size(), 3u);
  EXPECT_EQ(map, (ActionsMap{{0, 10}, {1, 11}, {2, 12}}));
  EXPECT_FALSE(map == (ActionsMap{{0, 10}, {1, 11}}));
  map.clear();
  EXPECT_TRUE(map.empty());
  EXPECT_EQ(map.find(0), map.end());
}

}  // namespace
}  // namespace Tarvo
