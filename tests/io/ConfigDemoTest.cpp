// The configuration demo program end to end: command line, configuration file and log file.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "io/TestDir.h"

using ZlmTest::ReadText;
using ZlmTest::TestDir;
using ZlmTest::WriteText;

namespace {

// An exit code of -1 means that the command could not be started or did not exit normally.
struct DemoRun {
  int exitCode;
  std::string output;
};

// Runs the demo in p_dir with the arguments; stdout and stderr together.
DemoRun RunDemo(const TestDir& p_dir, const std::string& p_args) {
  // The change of directory makes relative names such as Config.toml and server.log land in the
  // test's own directory. The arguments are passed to the shell as they are, so callers quote
  // paths themselves.
  const std::string command =
      "cd '" + p_dir.Path() + "' && '" + std::string(ZLM_BIN_DIR) + "/zlm_config_demo' " + p_args + " 2>&1";
  DemoRun run{-1, ""};
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[512];
  while (std::fgets(buffer, sizeof(buffer), pipe) != nullptr) run.output += buffer;
  // The output is read to its end first; pclose then waits for the command and returns a wait
  // status, which has to be unpacked to get the exit code.
  const int status = ::pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// Reads an expected text from the test data.
std::string Golden(const std::string& p_name) { return ReadText(std::string(ZLM_TEST_DATA_DIR) + "/io/" + p_name); }

}  // namespace

// Starts without a configuration file, so the program has to create it with both sections.
TEST(ConfigDemoTest, FirstRunWritesTheDocumentedFile) {
  TestDir dir;
  const DemoRun run = RunDemo(dir, "-c '" + (dir / "Config.toml") + "' -p 9100");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  // -p changes only the running settings: the file keeps Port = 8000.
  EXPECT_EQ(ReadText(dir / "Config.toml"), Golden("ServerAndSpawnerSettings.toml"));
  EXPECT_NE(run.output.find("listening address 0.0.0.0:9100"), std::string::npos) << run.output;
  EXPECT_NE(ReadText(dir / "server.log").find("[Info]     <ConfigDemoHost>"), std::string::npos);
}

// Starts from a file with the server section alone; the full comparison shows that the second
// section was added and the first left as it was.
TEST(ConfigDemoTest, AddingASectionKeepsTheFirstOnesComments) {
  TestDir dir;
  WriteText(dir / "Config.toml", Golden("ServerSettings.toml"));
  const DemoRun run = RunDemo(dir, "--config '" + (dir / "Config.toml") + "'");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(ReadText(dir / "Config.toml"), Golden("ServerAndSpawnerSettings.toml"));
  EXPECT_NE(run.output.find("listening address 0.0.0.0:8000"), std::string::npos) << run.output;
}

TEST(ConfigDemoTest, BadCommandLines) {
  TestDir dir;
  DemoRun run = RunDemo(dir, "-c x.toml -q");
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.output, "Invalid command line argument : -q Use zlm_config_demo --help for supported list.\n");
  // The refused token stopped the program before it created the file named by -c.
  EXPECT_FALSE(std::filesystem::exists(dir / "x.toml"));

  run = RunDemo(dir, "-p abc");
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.output.find("Invalid value 'abc' for the command line argument -p"), std::string::npos) << run.output;

  // A new directory, so the earlier runs cannot have left a Config.toml in it.
  TestDir helpDir;
  run = RunDemo(helpDir, "-h");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.output.find("Usage : zlm_config_demo [OPTIONS]..."), std::string::npos) << run.output;
  EXPECT_FALSE(std::filesystem::exists(helpDir / "Config.toml"));  // no scene ran
}

TEST(ConfigDemoTest, BrokenConfigurationStopsWithoutRewriting) {
  TestDir dir;
  const std::string broken = "[ServerSettings]\nPort = = 8000\n";
  WriteText(dir / "Config.toml", broken);
  // Without -c the program reads Config.toml from its working directory.
  const DemoRun run = RunDemo(dir, "");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.output.rfind("Config.toml:2: ", 0), 0u) << run.output;
  EXPECT_EQ(ReadText(dir / "Config.toml"), broken);
}
