/*
 * Exercises the numbering of content ids and the table's trip through JSON, in memory and without
 * the command line tool. Assign takes an optional previous table and the current content lists,
 * and yields a table whose surviving ids are unchanged. WriteTable and FormatTable turn a table
 * into JSON and text, and ReadTable brings it back, dropping bad entries with warnings. The cases
 * follow that path from a first table through content changes, a round trip and a damaged file to
 * input that cannot be numbered.
 */
#include "game/record/TarvoIDsGenerator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tarvo {
namespace {

using G = TarvoIDsGenerator;
using Lists = std::array<std::vector<std::string>, G::KindCount>;

// Base content for the tests, one list per kind. The cards are out of order, so a numbering that
// followed list order would give cards/b the 0 expected for cards/a.
Lists Content() {
  Lists lists;
  lists[G::Cards] = {"cards/b", "cards/a", "cards/c"};
  lists[G::Progress] = {"progress/law"};
  lists[G::Obelons] = {"obelons/x", "obelons/y"};
  lists[G::CardsContainers] = {"containers/deck1", "containers/deck2"};
  lists[G::ProgressContainers] = {"containers/tokens"};
  lists[G::ObelonsContainers] = {"containers/monuments"};
  return lists;
}

// A null previous table means there is nothing to keep: the version starts at 1 and the table
// takes the id passed in.
TEST(TarvoIDsGeneratorTest, FirstTableNumbersEachKindInAssetIdOrder) {
  G::Table table;
  std::string error;
  ASSERT_TRUE(G::Assign(nullptr, Content(), "record/NetworkIDs", table, error)) << error;
  EXPECT_EQ(table.version, 1);
  EXPECT_EQ(table.id, "record/NetworkIDs");
  EXPECT_EQ(table.ids[G::Cards].at("cards/a"), 0);
  EXPECT_EQ(table.ids[G::Cards].at("cards/b"), 1);
  EXPECT_EQ(table.ids[G::Cards].at("cards/c"), 2);
  EXPECT_EQ(table.ids[G::Progress].at("progress/law"), 0);
  // Container ids are one space across the three kinds.
  EXPECT_EQ(table.ids[G::CardsContainers].at("containers/deck1"), 0);
  EXPECT_EQ(table.ids[G::CardsContainers].at("containers/deck2"), 1);
  EXPECT_EQ(table.ids[G::ProgressContainers].at("containers/tokens"), 2);
  EXPECT_EQ(table.ids[G::ObelonsContainers].at("containers/monuments"), 3);
}

// Each case starts again from first, so every change is measured against version 1 and not against
// the case before.
TEST(TarvoIDsGeneratorTest, IdsStayStableAndVersionMovesOnlyOnChange) {
  G::Table first;
  std::string error;
  ASSERT_TRUE(G::Assign(nullptr, Content(), "t", first, error));

  // Same content, in another order: nothing changes.
  Lists shuffled = Content();
  std::reverse(shuffled[G::Cards].begin(), shuffled[G::Cards].end());
  G::Table same;
  ASSERT_TRUE(G::Assign(&first, shuffled, "t", same, error));
  EXPECT_EQ(same.version, 1);
  EXPECT_EQ(same.ids, first.ids);

  // A card removed and two added: the others keep their ids, the new ones fill the gap first.
  Lists changed = Content();
  // In first, a, b and c hold 0, 1 and 2. Dropping b frees 1; the new names are served in sorted
  // order, so 0new gets 1 and znew the next free id, 3. Sorting ahead of cards/a does not let 0new
  // take its 0.
  changed[G::Cards] = {"cards/a", "cards/c", "cards/0new", "cards/znew"};
  G::Table next;
  ASSERT_TRUE(G::Assign(&first, changed, "t", next, error));
  EXPECT_EQ(next.version, 2);
  EXPECT_EQ(next.ids[G::Cards].at("cards/a"), 0);
  EXPECT_EQ(next.ids[G::Cards].at("cards/c"), 2);
  EXPECT_EQ(next.ids[G::Cards].at("cards/0new"), 1);
  EXPECT_EQ(next.ids[G::Cards].at("cards/znew"), 3);
  EXPECT_EQ(next.ids[G::Cards].count("cards/b"), 0U);

  // Only a removal still bumps the version.
  Lists fewer = Content();
  // No remaining id changes here, yet a table that still listed the removed container would be out
  // of date, so the version goes from 1 to 2.
  fewer[G::ObelonsContainers].clear();
  G::Table smaller;
  ASSERT_TRUE(G::Assign(&first, fewer, "t", smaller, error));
  EXPECT_EQ(smaller.version, 2);
}

TEST(TarvoIDsGeneratorTest, WrittenTableReadsBack) {
  G::Table table;
  std::string error;
  ASSERT_TRUE(G::Assign(nullptr, Content(), "record/NetworkIDs", table, error));
  // A value other than the 1 a first table gets, so a version lost on the way would show.
  table.version = 12;
  const nlohmann::ordered_json file = G::WriteTable(table);
  const auto& asset = file["assets"][0];
  EXPECT_EQ(asset["type"], "Tarvo.TarvoNetworkIDsManager");
  EXPECT_EQ(asset["m_networkCards"][1]["m_netID"], 1);
  EXPECT_EQ(asset["m_networkCards"][1]["m_object"]["$ref"], "cards/b");

  // The formatted text may be laid out differently from a plain dump, but must parse to the same
  // JSON.
  EXPECT_EQ(nlohmann::ordered_json::parse(G::FormatTable(table)), file);

  G::Table back;
  std::vector<std::string> warnings;
  // Goes through text and back, so the reader sees parsed input and not the object WriteTable
  // built.
  ASSERT_TRUE(G::ReadTable(nlohmann::ordered_json::parse(file.dump()), back, warnings, error)) << error;
  EXPECT_TRUE(warnings.empty());
  EXPECT_EQ(back.id, "record/NetworkIDs");
  EXPECT_EQ(back.version, 12);
  EXPECT_EQ(back.ids, table.ids);
}

// Entries that cannot stand are dropped one by one while the rest of the table is kept, and the
// next Assign gives the affected cards new ids.
TEST(TarvoIDsGeneratorTest, HandEditedTableFaultsAreDroppedAndRenumbered) {
  const auto file = nlohmann::ordered_json::parse(R"({"assets": [{"id": "t", "type": "Tarvo.TarvoNetworkIDsManager",
    "m_version": 3,
    "m_networkCards": [ {"m_netID": 5, "m_object": {"$ref": "cards/a"}},
                        {"m_netID": 5, "m_object": {"$ref": "cards/b"}},
                        {"m_netID": 300, "m_object": {"$ref": "cards/c"}},
                        {"m_netID": 1} ]}]})");
  G::Table previous;
  std::vector<std::string> warnings;
  std::string error;
  ASSERT_TRUE(G::ReadTable(file, previous, warnings, error)) << error;
  // One warning each for the repeated id 5, the id 300 that exceeds a byte, and the entry without
  // an object. The first holder of 5 keeps it, and the kinds absent from the file add no warning.
  EXPECT_EQ(warnings.size(), 3U);
  EXPECT_EQ(previous.ids[G::Cards].size(), 1U);

  G::Table next;
  ASSERT_TRUE(G::Assign(&previous, Content(), "ignored", next, error));
  // The id of the previous table wins over the one passed in.
  EXPECT_EQ(next.id, "t");
  EXPECT_EQ(next.version, 4);
  EXPECT_EQ(next.ids[G::Cards].at("cards/a"), 5);
  // Cards b and c lost their entries and count as new, so they take the lowest free ids, 0 and 1;
  // ids are not continued after the 5 still held by cards/a.
  EXPECT_EQ(next.ids[G::Cards].at("cards/b"), 0);
  EXPECT_EQ(next.ids[G::Cards].at("cards/c"), 1);
}

TEST(TarvoIDsGeneratorTest, RefusesWhatOneByteCannotNumber) {
  Lists lists;
  // A byte holds 0 to 255, which is 256 ids, so 257 elements are one too many. The message has to
  // state the count.
  for (int i = 0; i < 257; ++i) {
    lists[G::Progress].push_back("p/" + std::to_string(i));
  }
  G::Table table;
  std::string error;
  EXPECT_FALSE(G::Assign(nullptr, lists, "t", table, error));
  EXPECT_NE(error.find("257"), std::string::npos) << error;

  Lists containers;
  // Each kind alone would fit with 200, but containers share one id space and 400 do not.
  for (int i = 0; i < 200; ++i) {
    containers[G::CardsContainers].push_back("c/" + std::to_string(i));
    containers[G::ObelonsContainers].push_back("o/" + std::to_string(i));
  }
  EXPECT_FALSE(G::Assign(nullptr, containers, "t", table, error));
  EXPECT_NE(error.find("container"), std::string::npos) << error;

  std::vector<std::string> warnings;
  // Well-formed JSON without a table object is refused outright, unlike single bad entries, which
  // only cause warnings.
  EXPECT_FALSE(G::ReadTable(nlohmann::ordered_json::parse(R"({"assets": []})"), table, warnings, error));
}

}  // namespace
}  // namespace Tarvo
