/*
 * Checks how command line tokens become stored option values, and how a bad token or a help
 * request ends the application. ParseArguments fills static state, which the value readers and
 * OnApplicationLaunch then use, so each test parses first and asks afterwards. Quitting is
 * recorded in the engine's application state, which the fixture resets together with the parser
 * around each test.
 */
#include "io/CommandLineArgs.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <sstream>

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"

using namespace Zelmor;
using Engine::Application;

namespace {

// Captures what goes to std::cout while alive.
class CoutCapture {
 public:
  // Members are initialised in the order of their declaration, so m_text has to stay above
  // m_previous: its buffer is handed to std::cout here.
  CoutCapture() : m_previous(std::cout.rdbuf(m_text.rdbuf())) {}
  // The old buffer goes back before m_text is destroyed; otherwise std::cout would keep a dangling
  // pointer.
  ~CoutCapture() { std::cout.rdbuf(m_previous); }
  std::string Text() const { return m_text.str(); }

 private:
  std::stringstream m_text;
  std::streambuf* m_previous;
};

class CommandLineArgsTest : public ::testing::Test {
 protected:
  // The state is static and outlives the fixture, so it is cleared on both sides of a test.
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }

  // A refused argument quits the application with the usage code; each case starts from a running one.
  static void Reset() {
    CommandLineArgs::Reset();
    Engine::AppState& app = Engine::GetAppState();
    app.quitting = false;
    app.exitCode = 0;
  }
};

// The marker keeps an option that was not given apart from one given without a value, which yields
// an empty string.
std::string Value(const SupportedArgument& p_option) {
  std::string value;
  return CommandLineArgs::TryGetValue(p_option.ShortArg, value) ? value : "<absent>";
}

}  // namespace

TEST_F(CommandLineArgsTest, StoredValues) {
  struct Case {
    std::vector<std::string> args;
    std::string config, port, ip;
  };
  // A token that begins with a dash is not taken as a value: in "-p -c x" the port stays empty and
  // x goes to the configuration file.
  const std::vector<Case> cases = {
      {{}, "<absent>", "<absent>", "<absent>"},
      {{"-c", "my.toml"}, "my.toml", "<absent>", "<absent>"},
      {{"--config", "my.toml"}, "my.toml", "<absent>", "<absent>"},
      {{"-c"}, "", "<absent>", "<absent>"},
      {{"-p", "-c", "x"}, "x", "", "<absent>"},
      {{"--port", "9100", "--adress", "127.0.0.1"}, "<absent>", "9100", "127.0.0.1"},
      {{"-ip", "::1", "-nolog"}, "<absent>", "<absent>", "::1"},
      // Given twice: the last one wins.
      {{"-c", "a.toml", "--config", "b.toml"}, "b.toml", "<absent>", "<absent>"},
  };
  // There is no reset between the cases, so they also show that each parse drops the values of the
  // one before.
  for (const auto& c : cases) {
    CommandLineArgs::ParseArguments(c.args);
    EXPECT_FALSE(CommandLineArgs::NeedToQuit());
    EXPECT_EQ(Value(SupportedArgs::ConfigFile), c.config) << c.args.size();
    EXPECT_EQ(Value(SupportedArgs::Port), c.port);
    EXPECT_EQ(Value(SupportedArgs::Ip), c.ip);
  }
  CommandLineArgs::ParseArguments({"-c", "my.toml"});
  EXPECT_EQ(CommandLineArgs::ExtractValue(SupportedArgs::ConfigFile, "Config.toml"), "my.toml");
  EXPECT_EQ(CommandLineArgs::ExtractValue(SupportedArgs::Port, "8000"), "8000");
  // An option given without a value still counts as present, so its empty string wins over the
  // default.
  CommandLineArgs::ParseArguments({"-c"});
  EXPECT_EQ(CommandLineArgs::ExtractValue(SupportedArgs::ConfigFile, "Config.toml"), "");
}

// The warning names the short form, although the second occurrence was written as --port.
TEST_F(CommandLineArgsTest, AnOptionGivenTwiceWarns) {
  Engine::ScopedLogCapture capture;
  CommandLineArgs::ParseArguments({"-p", "1", "--port", "2"});
  EXPECT_EQ(CommandLineArgs::ExtractValueInt(SupportedArgs::Port, 0), 2);
  EXPECT_EQ(capture.Count(Engine::LogType::Warning,
                          "-p, est d\xC3\xA9"
                          "finit plusieurs fois"),
            1);
}

TEST_F(CommandLineArgsTest, UnsupportedTokenPrintsTheMessageAndQuits) {
  CoutCapture out;
  CommandLineArgs::ParseArguments({"-c", "kept.toml", "-q", "-p", "1"});
  EXPECT_EQ(out.Text(), "Invalid command line argument : -q Use " + CommandLineArgs::ExecutableName() +
                            " --help for supported list.\n");
  EXPECT_TRUE(CommandLineArgs::NeedToQuit());
  EXPECT_TRUE(Application::IsQuitting());
  EXPECT_EQ(Application::ExitCode(), CommandLineArgs::k_usageExitCode);
  EXPECT_EQ(Value(SupportedArgs::ConfigFile), "kept.toml");  // stored before it
  EXPECT_EQ(Value(SupportedArgs::Port), "<absent>");         // parsing stopped
}

TEST_F(CommandLineArgsTest, NameValueFormAndBlankTokensAreUnsupported) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--config=x"}, std::vector<std::string>{""}, std::vector<std::string>{"x"}}) {
    // Keeps the refusal message out of the test's own output.
    CoutCapture out;
    CommandLineArgs::ParseArguments(args);
    EXPECT_TRUE(CommandLineArgs::NeedToQuit()) << args[0];
  }
}

TEST_F(CommandLineArgsTest, ExtractValueInt) {
  CommandLineArgs::ParseArguments({"-p", "9100"});
  EXPECT_EQ(CommandLineArgs::ExtractValueInt(SupportedArgs::Port, 8000), 9100);
  EXPECT_EQ(CommandLineArgs::ExtractValueInt(SupportedArgs::ConfigFile, 7), 7);  // absent: the default
  // The whole value must be a decimal number that fits: trailing letters, a leading space, a hex
  // prefix and 99999999999, which is beyond 32 bits, are all refused.
  for (const char* bad : {"abc", "", "12x", "99999999999", " 5", "0x10"}) {
    CommandLineArgs::ParseArguments({"-p", bad});
    // The empty case is parsed again as a bare -p, which stores an empty value.
    if (std::string(bad).empty()) CommandLineArgs::ParseArguments({"-p"});
    try {
      CommandLineArgs::ExtractValueInt(SupportedArgs::Port, 8000);
      // Reached only when no exception was thrown.
      FAIL() << bad;
    } catch (const CommandLineFormatException& e) {
      EXPECT_NE(std::string(e.what()).find("-p"), std::string::npos);
    }
  }
  CommandLineArgs::ParseArguments({"-p", "-42"});  // a value cannot begin with "-": read as a token
  EXPECT_TRUE(CommandLineArgs::NeedToQuit());
}

TEST_F(CommandLineArgsTest, HelpText) {
  std::ifstream in(std::string(ZLM_TEST_DATA_DIR) + "/io/Help.txt");
  std::stringstream golden;
  golden << in.rdbuf();
  std::string expected = golden.str();
  const auto replace = [&expected](const std::string& p_from, const std::string& p_to) {
    // The search resumes behind the inserted text, so a replacement that contained its own
    // placeholder could not loop forever.
    for (auto at = expected.find(p_from); at != std::string::npos; at = expected.find(p_from, at + p_to.size()))
      expected.replace(at, p_from.size(), p_to);
  };
  // The stored text has placeholders for the program name and version, which are filled in from
  // the running program.
  replace("@EXE@", CommandLineArgs::ExecutableName());
  replace("@VERSION@", Application::Version());
  EXPECT_EQ(CommandLineArgs::HelpToConsoleString(), expected);

  CommandLineArgs::ParseArguments({"--help"});
  // Capturing starts after the parse, so the help text found here was printed by
  // OnApplicationLaunch.
  CoutCapture out;
  CommandLineArgs::OnApplicationLaunch();
  EXPECT_EQ(out.Text(), expected);
  EXPECT_TRUE(Application::IsQuitting());
  // Asking for help is a normal end, unlike the usage code set for an unsupported token.
  EXPECT_EQ(Application::ExitCode(), 0);
  EXPECT_TRUE(CommandLineArgs::IsInitialized());
}
