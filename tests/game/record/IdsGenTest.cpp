// The ids_gen tool on a small content folder: first table, unchanged rerun, a change, --check.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

class IdsGenTest : public ::testing::Test {
 public:
  // Each test gets its own copy of the content, since the tests overwrite elements.json, add
  // broken files and let the tool write ids.json. Working on the test data folder itself would
  // carry one test's changes into the next.
  void SetUp() override {
    fs::copy(fs::path(ZLM_TEST_DATA_DIR) / "game/record/ids_content", m_folder, fs::copy_options::recursive);
  }

  // Returns the tool's exit code, or -1 when the shell did not end normally. Output goes to
  // run.out in m_root, next to the content folder and not inside it, so the log never becomes part
  // of the content being read.
  int Run(const std::string& p_arguments) {
    const std::string command =
        std::string(ZLM_BIN_DIR) + "/ids_gen " + p_arguments + " > " + (m_root / "run.out").string() + " 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // Parsing throws when ids.json is missing or is not JSON, so call this only after a run that
  // returned 0.
  Json Table() const {
    std::ifstream in(m_folder / "ids.json");
    return Json::parse(in);
  }

  // Must stay declared before m_folder: members are initialised in declaration order, and m_folder
  // is built from this path.
  const ZlmTest::TempFolder m_root{"tarvo_ids_gen_"};
  const fs::path m_folder = m_root / "content";
};

// Walks one folder through its states in order, each step relying on the table the step before
// left. Exit code 1 from --check means the table is missing or out of date, 0 that it matches the
// content.
TEST_F(IdsGenTest, GeneratesKeepsAndBumps) {
  const std::string folder = m_folder.string();
  EXPECT_EQ(Run(folder + " --check"), 1);  // no table yet
  ASSERT_EQ(Run(folder), 0);
  Json table = Table();
  const Json& asset = table["assets"][0];
  EXPECT_EQ(asset["type"], "Tarvo.TarvoNetworkIDsManager");
  EXPECT_EQ(asset["m_version"], 1);
  ASSERT_EQ(asset["m_networkCards"].size(), 3U);
  EXPECT_EQ(asset["m_networkCards"][0]["m_object"]["$ref"], "cards/a1/quarry");
  EXPECT_EQ(asset["m_networkObelons"][0]["m_netID"], 0);
  // Container ids run across the three kinds.
  EXPECT_EQ(asset["m_networkCardsContainers"].size(), 2U);
  // The two card containers hold ids 0 and 1, so the progress containers start at 2; they use 2
  // and 3, which puts the first obelon container at 4.
  EXPECT_EQ(asset["m_networkProgressContainers"][0]["m_netID"], 2);
  EXPECT_EQ(asset["m_networkObelonContainers"][0]["m_netID"], 4);

  EXPECT_EQ(Run(folder + " --check"), 0);
  ASSERT_EQ(Run(folder), 0);
  // The comparison covers m_version as well, so a rerun that bumped the version without a change
  // would fail here.
  EXPECT_EQ(Table(), table);

  // A card removed, another added: the remaining ids stay, the version moves on.
  {
    // The enclosing block closes the stream, which flushes the new text to disk before the tool
    // reads it.
    std::ofstream out(m_folder / "elements.json", std::ios::trunc);
    out << R"({ "assets": [
      { "id": "cards/a1/quarry", "type": "Tarvo.CardElement" },
      { "id": "cards/a2/forge", "type": "Tarvo.CardElement" },
      { "id": "cards/a3/palace", "type": "Tarvo.CardElement" },
      { "id": "progress/law", "type": "Tarvo.ProgressElement" },
      { "id": "progress/masonry", "type": "Tarvo.ProgressElement" },
      { "id": "obelons/lighthouse", "type": "Tarvo.ObelonElement" } ] })";
  }
  EXPECT_EQ(Run(folder + " --check"), 1);
  ASSERT_EQ(Run(folder), 0);
  table = Table();
  // Reassigning table replaced the tree that asset refers into, so a new reference is needed and
  // asset must not be used from here on.
  const Json& next = table["assets"][0];
  EXPECT_EQ(next["m_version"], 2);
  const Json& cards = next["m_networkCards"];
  ASSERT_EQ(cards.size(), 3U);
  EXPECT_EQ(cards[0]["m_object"]["$ref"], "cards/a1/quarry");
  EXPECT_EQ(cards[0]["m_netID"], 0);
  EXPECT_EQ(cards[1]["m_object"]["$ref"], "cards/a3/palace");  // takes the freed id 1
  EXPECT_EQ(cards[1]["m_netID"], 1);
  // Entries are listed by id, not by name: forge keeps its 2 and follows palace, although its name
  // sorts first.
  EXPECT_EQ(cards[2]["m_object"]["$ref"], "cards/a2/forge");
  EXPECT_EQ(cards[2]["m_netID"], 2);
}

// Separates the two failure codes: 2 for a wrong command line, 1 for content that cannot be
// numbered.
TEST_F(IdsGenTest, RefusesBadUsageAndBrokenContent) {
  EXPECT_EQ(Run(""), 2);
  EXPECT_EQ(Run(m_folder.string() + " --bogus"), 2);
  {
    std::ofstream out(m_folder / "broken.json");
    out << R"({ "assets": [ { "id": "x", "type": "Tarvo.CardsContainer", "m_objects": [ {"$ref": "nowhere"} ] } ] })";
  }
  EXPECT_EQ(Run(m_folder.string()), 1);
  // The copied content starts without a table, so the file could only exist if the refused run had
  // written one.
  EXPECT_FALSE(fs::exists(m_folder / "ids.json"));
}

}  // namespace

namespace {

// The match fixture and the whole shipped content folder (whose localisation tables and scenes are
// no asset files) both carry an up-to-date table.
TEST(IdsGenFixtureTest, FixtureAndContentTablesAreUpToDate) {
  for (const std::string& folder :
       {std::string(ZLM_TEST_DATA_DIR) + "/game/record/match", std::string(ZLM_CONTENT_DIR)}) {
    // With --check the run only compares. If this fails after a content change, running ids_gen on
    // the named folder without --check brings its table up to date.
    const std::string command = std::string(ZLM_BIN_DIR) + "/ids_gen '" + folder + "' --check";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << folder;
  }
}

}  // namespace

namespace {

// Runs gamedata_check and returns stdout and stderr as one text. o_exitCode becomes -1 when the
// pipe cannot be opened or the process did not exit normally.
std::string RunGameDataCheck(const std::string& p_folder, int& o_exitCode) {
  const std::string command = std::string(ZLM_BIN_DIR) + "/gamedata_check '" + p_folder + "' 2>&1";
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    o_exitCode = -1;
    return output;
  }
  char buffer[512];
  while (fgets(buffer, sizeof(buffer), pipe) != nullptr) output += buffer;
  // Closed only after reading to the end: pclose waits for the process and yields its status, and
  // closing earlier could cut off a tool still writing.
  const int status = pclose(pipe);
  o_exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return output;
}

TEST(IdsGenFixtureTest, GameDataCheckRefusesABrokenTableWithItsLocations) {
  int exitCode = 0;
  const std::string output = RunGameDataCheck(std::string(ZLM_TEST_DATA_DIR) + "/game/record/broken_ids", exitCode);
  EXPECT_EQ(exitCode, 1) << output;
  // Common start of each expected message; the path appended to it counts entries from 0, so
  // /m_networkCards/1 is the second card.
  const std::string table = "ids.json: object \"record/NetworkIDs\" at ";
  EXPECT_NE(output.find(table + "/m_networkCards/1: card id 0 is given to \"cards/a\" and to \"cards/b\""),
            std::string::npos)
      << output;
  EXPECT_NE(output.find(table + "/m_networkProgressContainers/0: container id 4 is given to \"board/deck\""),
            std::string::npos)
      << output;
  // A missing card has no entry to point at, so the path stops at the list.
  EXPECT_NE(output.find(table + "/m_networkCards: card \"cards/unnumbered\" has no id"), std::string::npos) << output;
}

}  // namespace
