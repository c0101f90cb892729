#include "platform/engine/AtomicFile.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace Zelmor::Engine {
namespace {

namespace fs = std::filesystem;

class AtomicFileTest : public ::testing::Test {
 protected:
  void Touch(const std::string& p_name) const { std::ofstream(m_folder / p_name) << "x"; }
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(m_folder)) names.insert(entry.path().filename().string());
    return names;
  }
  std::string Read(const std::string& p_name) const {
    std::ifstream in(m_folder / p_name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  const ZlmTest::TempFolder m_folder{"zlm_atomic_"};
};

// A pid that surely runs no process: a child that has ended and been waited for.
long GonePid() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

TEST_F(AtomicFileTest, ASaveSweepsOnlyTheTemporariesOfEndedProcesses) {
  const std::string gone = std::to_string(GonePid());
  const std::string live = std::to_string(::getppid());  // the runner that started this test
  Touch("save.dat.tmp" + gone + "-0");
  Touch("save.dat.tmp" + gone + "-17");
  Touch("save.dat.tmp");                     // the fixed name of older saves
  Touch("save.dat.tmp" + live + "-3");       // another process saving right now
  Touch("other.dat.tmp" + gone + "-0");      // another file's
  Touch("save.dat.tmp" + gone + "-0.keep");  // not a temporary's name
  Touch("save.dat.tmpx");

  std::string error;
  ASSERT_TRUE(WriteFileAtomically(m_folder / "save.dat", "new", 0640, error)) << error;
  EXPECT_EQ(Names(), (std::set<std::string>{"save.dat", "save.dat.tmp" + live + "-3", "other.dat.tmp" + gone + "-0",
                                            "save.dat.tmp" + gone + "-0.keep", "save.dat.tmpx"}));
  EXPECT_EQ(Read("save.dat"), "new");
  struct stat info {};
  ASSERT_EQ(::stat((m_folder / "save.dat").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST_F(AtomicFileTest, AFailedSaveLeavesTheOldFileAndNoTemporary) {
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(m_folder / "save.dat", "old", 0600, error)) << error;
  // A folder in the file's place cannot be replaced by a file.
  fs::create_directories(m_folder / "blocked.dat" / "inside");
  EXPECT_FALSE(WriteFileAtomically(m_folder / "blocked.dat", "new", 0600, error));
  EXPECT_NE(error.find("blocked.dat"), std::string::npos) << error;
  EXPECT_FALSE(WriteFileAtomically(m_folder / "missing" / "save.dat", "new", 0600, error));
  EXPECT_EQ(Names(), (std::set<std::string>{"save.dat", "blocked.dat"}));
  EXPECT_EQ(Read("save.dat"), "old");
}

}  // namespace
}  // namespace Zelmor::Engine
