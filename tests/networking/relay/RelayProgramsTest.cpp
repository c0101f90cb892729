/*
 * Runs the zlm_dev and hosted services programs as child processes and judges them by exit code
 * and printed text. In the first test the join code printed by one run is cut out and written into
 * the script of the next, so both runs must use the same services process. The other tests cover
 * refused command lines and a stop by signal.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "support/ChildProcess.h"
#include "support/HostedServicesProcess.h"
#include "support/TempFolder.h"

namespace {

// A file of this process alone: test runs side by side must not read each other's scripts.
std::string Script(const std::string& p_name, const std::string& p_text) {
  // Static, so the folder is made on the first call and the returned paths stay usable after this
  // function ends.
  static const ZlmTest::TempFolder s_folder("relay_scripts_");
  const std::string path = (s_folder / p_name).string();
  // The temporary stream dies at the end of this statement, which flushes and closes the file
  // before its path is handed out.
  std::ofstream(path, std::ios::trunc) << p_text;
  return path;
}

std::string ZlmDev() { return std::string(ZLM_BIN_DIR) + "/zlm_dev"; }

}  // namespace

TEST(RelayProgramsTest, OneScriptAllocatesAndPrintsACodeASecondJoinsWithIt) {
  ZlmTest::HostedServicesProcess services;
  const auto host = ZlmTest::RunProcess({ZlmDev(), "relay", "--services", services.Url()}, 60,
                                        Script("relay_host.txt", "regions\nallocate\njoincode\nbogus line\n"));
  // The script's bogus line is reported in the output but does not change the exit code.
  ASSERT_EQ(host.exitCode, 0) << host.output;
  EXPECT_NE(host.output.find("regions: reason 15000 local-1"), std::string::npos) << host.output;
  EXPECT_TRUE(
      std::regex_search(host.output, std::regex("allocate: reason 15000 allocation [0-9a-f-]{36} region local-1")))
      << host.output;
  EXPECT_NE(host.output.find("unknown command 'bogus line'"), std::string::npos) << host.output;
  std::smatch code;
  // The group captures the six characters for the guest's script. A fatal assertion is needed,
  // since code[1] is used below, and the match points into host.output, which must therefore stay
  // alive and unchanged.
  ASSERT_TRUE(std::regex_search(host.output, code, std::regex("joincode: reason 15000 code ([A-Z2-9]{6})")))
      << host.output;

  // The allocation has to outlive the program that requested it: the host run has already ended
  // when this one joins. NOPE22 has the form of a code but matches no allocation, hence reason
  // 15404.
  const auto guest = ZlmTest::RunProcess({ZlmDev(), "relay", "--services", services.Url()}, 60,
                                         Script("relay_guest.txt", "join " + code[1].str() + "\njoin NOPE22\nreset\n"));
  ASSERT_EQ(guest.exitCode, 0) << guest.output;
  EXPECT_NE(guest.output.find("join: reason 15000 allocation"), std::string::npos) << guest.output;
  EXPECT_NE(guest.output.find("join: reason 15404"), std::string::npos) << guest.output;
  EXPECT_NE(guest.output.find("reset: done"), std::string::npos) << guest.output;
}

TEST(RelayProgramsTest, BadOptionsAreRefusedWithExitCode2) {
  const std::string services = ZlmTest::HostedServicesProcess::ExecutablePath();
  struct Case {
    std::vector<std::string> args;
    std::string says;
  };
  // Each services case breaks an otherwise complete command line in one place, so the expected
  // text points to one cause. For example, 70000 is above 65535, the highest port number.
  const std::vector<Case> cases = {
      {{services, "--http", "127.0.0.1:0", "--relay", "127.0.0.1:0", "--bogus"}, "unknown option '--bogus'"},
      {{services, "--http", "127.0.0.1:0"}, "--relay is missing"},
      {{services, "--http", "localhost:0", "--relay", "127.0.0.1:0"}, "no IPv4 address"},
      {{services, "--http", "127.0.0.1:70000", "--relay", "127.0.0.1:0"}, "is no port"},
      {{services, "--http", "0.0.0.0:0", "--relay", "127.0.0.1:0"}, "loopback only"},
      {{services, "--http", "127.0.0.1:0", "--relay", "127.0.0.1:0", "--drop", "1.5"}, "probability"},
      {{services, "--http", "127.0.0.1:0", "--relay", "127.0.0.1:0", "--idle-ttl"}, "needs a value"},
      {{ZlmDev(), "nothing"}, "unknown command 'nothing'"},
      {{ZlmDev(), "relay", "--bogus"}, "unknown option '--bogus'"},
  };
  for (const Case& c : cases) {
    const auto result = ZlmTest::RunProcess(c.args, 20);
    EXPECT_EQ(result.exitCode, 2) << c.says << ": " << result.output;
    EXPECT_NE(result.output.find(c.says), std::string::npos) << result.output;
  }
}

TEST(RelayProgramsTest, TheStandInStopsCleanlyOnSigterm) {
  ZlmTest::HostedServicesProcess services;
  ASSERT_EQ(::kill(services.Pid(), SIGTERM), 0);
  int status = 0;
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  pid_t done = 0;
  // With WNOHANG, waitpid returns 0 while the child still runs, so this polls every 20 ms for up
  // to 10 seconds instead of blocking. An error result of -1 ends the loop too and fails the next
  // check.
  while ((done = ::waitpid(services.Pid(), &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < giveUp)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_EQ(done, services.Pid()) << services.ErrorOutput();
  // A process killed by the signal's default action does not count as exited, so this shows that
  // the program handled SIGTERM and ended by itself.
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}
