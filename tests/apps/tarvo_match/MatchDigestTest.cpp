// Seeded matches of the random and scoring seats must end in the recorded states: the digests were taken
// with `tarvo_match --seed N --save-snapshot FILE` and guard every move, random draw and score against
// changes made for speed. TARVO_DIGESTS_WRITE=FILE writes the digests of this build to FILE instead.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <fmt/format.h>

#include "MatchRunner.h"
#include "SnapshotOptions.h"
#include "platform/engine/AssetDatabase.h"
#include "platform/engine/Engine.h"

namespace Tarvo {
namespace {

// Adjacent string literals are joined at compile time, so ZLM_TEST_DATA_DIR has to be a macro that
// expands to a quoted string.
constexpr const char* k_fixture = ZLM_TEST_DATA_DIR "/match/digests/seeded_matches.txt";

// (seat 1, seat 2, seed) -> digest.
using Digests = std::map<std::tuple<std::string, std::string, std::uint32_t>, std::string>;

// A line counts only when all four fields parse; shorter lines are skipped, and a repeated key
// keeps its last digest. A file that cannot be opened gives an empty map, which the size check in
// the test turns into a failure.
Digests ReadFixture() {
  Digests digests;
  std::ifstream in(k_fixture);
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string first, second, digest;
    std::uint32_t seed = 0;
    if (fields >> first >> second >> seed >> digest) digests[{first, second, seed}] = digest;
  }
  return digests;
}

class MatchDigestTest : public ::testing::Test {
 protected:
  // The engine boots once for the suite, so the matches of every pairing run in the same engine.
  static void SetUpTestSuite() {
    Zelmor::Engine::Engine::Boot(Zelmor::Engine::EngineConfig::Headless("tarvo_match_digests"),
                                 std::vector<std::string>{});
  }
  static void TearDownTestSuite() { Zelmor::Engine::Engine::Shutdown(); }

  // The final-state digest of each match of seeds p_first .. p_first + p_count - 1, all in one run.
  static std::vector<std::string> Play(const std::string& p_seat1, const std::string& p_seat2, std::uint32_t p_first,
                                       int p_count) {
    MatchOptions options;
    options.roots = {ZLM_CONTENT_DIR};
    options.scene = std::string(ZLM_SOURCE_DIR) + "/apps/tarvo_match/match.json";
    options.seat1 = p_seat1;
    options.seat2 = p_seat2;
    options.seed = p_first;
    options.games = p_count;
    options.quiet = true;
    // Set by the sceneStarted hook and read by matchEnded. Both hooks capture locals by reference,
    // which holds because RunMatches is called before this function returns.
    Zelmor::Engine::AssetDatabase* db = nullptr;
    std::vector<std::string> digests;
    options.hooks.sceneStarted = [&](Zelmor::Engine::SceneObject&, Zelmor::Engine::AssetDatabase& p_db) {
      db = &p_db;
      return std::string();
    };
    options.hooks.matchEnded = [&](const MatchResult& p_result) {
      // Sixteen digits with leading zeros keep the text comparable: a value of 0xab becomes
      // 00000000000000ab. An unfinished match still adds an entry, so index i stays with seed
      // p_first + i.
      digests.push_back(p_result.finished && db != nullptr ? fmt::format("{:016x}", StateDigest(StateDigestText(*db)))
                                                           : std::string("unfinished"));
      return std::string();
    };
    std::ostringstream out, err;
    const int code = RunMatches(options, out, err, [] { Zelmor::Engine::Engine::RunFrame(); });
    // An ASSERT cannot be used in a function that returns a value, so a failed run is noted here
    // and its digests still go back to the caller.
    EXPECT_EQ(code, k_exitOk) << err.str();
    return digests;
  }
};

TEST_F(MatchDigestTest, SeededMatchesEndInTheRecordedStates) {
  const Digests recorded = ReadFixture();
  const char* write = std::getenv("TARVO_DIGESTS_WRITE");
  if (write == nullptr) {
    // Three pairings of 500 seeds make 1500 entries. Writing skips this check, so a new fixture
    // can be made without an old one.
    ASSERT_EQ(recorded.size(), 1500u) << "cannot read " << k_fixture;
  }
  std::ostringstream written;
  written << "# seat1 seat2 seed digest (tarvo_match --seed N --save-snapshot FILE)\n";
  // Counts every difference, though only the first ten are printed: with 25, ten are listed and
  // the last check reports 25.
  int differing = 0;
  for (const auto& [first, second] : std::vector<std::pair<std::string, std::string>>{
           {"random", "random"}, {"scoring", "random"}, {"scoring", "scoring"}}) {
    constexpr std::uint32_t k_firstSeed = 1;
    constexpr int k_seeds = 500;
    const std::vector<std::string> digests = Play(first, second, k_firstSeed, k_seeds);
    // Stops before the loop below could index past a short result.
    ASSERT_EQ(digests.size(), static_cast<std::size_t>(k_seeds)) << first << " vs " << second;
    for (int i = 0; i < k_seeds; ++i) {
      const std::uint32_t seed = k_firstSeed + static_cast<std::uint32_t>(i);
      written << first << " " << second << " " << seed << " " << digests[i] << "\n";
      if (write != nullptr) continue;
      const auto at = recorded.find({first, second, seed});
      // A seed without a recorded digest counts as a difference too.
      const std::string expected = at != recorded.end() ? at->second : "missing";
      // The first few differences are enough to find the fault.
      if (expected != digests[i] && ++differing <= 10)
        ADD_FAILURE() << first << " vs " << second << " seed " << seed << ": digest " << digests[i] << ", recorded "
                      << expected;
    }
  }
  EXPECT_EQ(differing, 0) << "matches that end elsewhere than recorded";
  // Written only after all pairings have run, so a failed size check above leaves the target file
  // untouched.
  if (write != nullptr) std::ofstream(write) << written.str();
}

}  // namespace
}  // namespace Tarvo
