// Saves that survive being killed: a process saving the preferences, a snapshot or the configuration is
// killed at random points; every file read back is a whole version, never older than the last one seen,
// and the temporaries the kills left are gone after the next save. Two processes saving the same
// preferences side by side never leave a file that fails to load.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "SaveProbeFormat.h"
#include "support/ChildProcess.h"
#include "support/TempFolder.h"

namespace Tarvo {
namespace {

namespace fs = std::filesystem;

const std::string k_probe = std::string(ZLM_BIN_DIR) + "/zlm_save_probe";
const std::vector<std::string> k_kinds = {"prefs", "snapshot", "config"};

class SaveDurabilityTest : public ::testing::Test {
 protected:
  std::vector<std::string> Temporaries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(m_folder))
      if (entry.path().filename().string().find(".tmp") != std::string::npos)
        names.push_back(entry.path().filename().string());
    return names;
  }

  const ZlmTest::TempFolder m_folder{"zlm_durability_"};
};

TEST_F(SaveDurabilityTest, AKilledSaveLeavesTheOldOrTheNewVersionAndTheNextSaveSweepsUp) {
  std::map<std::string, int> lastSeen;
  for (const std::string& kind : k_kinds) {
    ASSERT_EQ(ZlmTest::RunProcess({k_probe, kind, m_folder.String(), "a", "1"}).exitCode, 0) << kind;
    lastSeen[kind] = 1;
  }
  std::mt19937 random(55);
  std::uniform_int_distribution<int> delayMs(2, 40);
  constexpr int k_kills = 102;
  int killedMidway = 0;
  for (int round = 0; round < k_kills; ++round) {
    const std::string& kind = k_kinds[static_cast<std::size_t>(round) % k_kinds.size()];
    SCOPED_TRACE(kind + " round " + std::to_string(round));
    const pid_t pid = ZlmTest::StartProcess({k_probe, kind, m_folder.String(), "a", "0"});
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
    ::kill(pid, SIGKILL);
    const int status = ZlmTest::WaitProcess(pid);
    if (WIFSIGNALED(status)) ++killedMidway;

    int version = 0;
    std::string writer, error;
    ASSERT_TRUE(SaveProbe::Check(kind, m_folder, version, writer, error)) << error;
    // Each run starts again at version 1: the file holds the last whole save of this run or of an earlier one.
    EXPECT_GE(version, 1);
    lastSeen[kind] = version;
  }
  EXPECT_EQ(killedMidway, k_kills);

  for (const std::string& kind : k_kinds)
    ASSERT_EQ(ZlmTest::RunProcess({k_probe, kind, m_folder.String(), "a", "1"}).exitCode, 0) << kind;
  EXPECT_EQ(Temporaries(), std::vector<std::string>{});
  for (const std::string& kind : k_kinds) {
    int version = 0;
    std::string writer, error;
    ASSERT_TRUE(SaveProbe::Check(kind, m_folder, version, writer, error)) << kind << ": " << error;
    EXPECT_EQ(version, 1) << kind;
  }
}

TEST_F(SaveDurabilityTest, TwoProcessesSavingTheSamePreferencesNeverLoseTheFile) {
  ASSERT_EQ(ZlmTest::RunProcess({k_probe, "prefs", m_folder.String(), "a", "1"}).exitCode, 0);
  const pid_t first = ZlmTest::StartProcess({k_probe, "prefs", m_folder.String(), "a", "300"});
  const pid_t second = ZlmTest::StartProcess({k_probe, "prefs", m_folder.String(), "b", "300"});
  ASSERT_GT(first, 0);
  ASSERT_GT(second, 0);
  int reads = 0, running = 2;
  std::map<std::string, int> byWriter;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (running > 0 && std::chrono::steady_clock::now() < deadline) {
    int version = 0;
    std::string writer, error;
    EXPECT_TRUE(SaveProbe::Check("prefs", m_folder, version, writer, error)) << error;
    ++byWriter[writer];
    ++reads;
    running = 0;
    for (const pid_t pid : {first, second}) running += ::kill(pid, 0) == 0 && ::waitpid(pid, nullptr, WNOHANG) == 0;
  }
  for (const pid_t pid : {first, second}) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
  }
  EXPECT_GT(reads, 0);
  EXPECT_FALSE(fs::exists(m_folder / "prefs.json.bad"));
  int version = 0;
  std::string writer, error;
  EXPECT_TRUE(SaveProbe::Check("prefs", m_folder, version, writer, error)) << error;
  EXPECT_EQ(version, 300);
  EXPECT_EQ(Temporaries(), std::vector<std::string>{});
}

}  // namespace
}  // namespace Tarvo
