/*
 * Tests reading and writing configuration sections through TomlConfiguration, whose path and
 * loaded content are static and outlive a single test. The fixture therefore points it at a file
 * in a fresh folder and resets it afterwards. Setting the path reads nothing yet: the tests can
 * write the file after that, and the first GetConfig sees it.
 */
#include "io/toml/TomlConfiguration.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "io/CommandLineArgs.h"
#include "io/TestDir.h"
#include "io/toml/SampleSettings.h"

using namespace Zelmor::IO::Toml;
using ZlmTest::ReadText;
using ZlmTest::ServerSettings;
using ZlmTest::SpawnerSettings;
using ZlmTest::TestDir;
using ZlmTest::WriteText;

namespace {

std::string Golden(const std::string& p_name) { return ReadText(std::string(ZLM_TEST_DATA_DIR) + "/io/" + p_name); }

// m_dir is built before SetUp and destroyed after TearDown, so the folder exists for as long as
// the configuration points into it. TearDown also resets the command line, which one of the tests
// changes.
class TomlConfigurationTest : public ::testing::Test {
 protected:
  void SetUp() override { TomlConfiguration::SetConfigFile(m_dir / "Config.toml"); }
  void TearDown() override {
    TomlConfiguration::Reset();
    Zelmor::CommandLineArgs::Reset();
  }
  TestDir m_dir;
};

}  // namespace

TEST_F(TomlConfigurationTest, MissingSectionsAreWrittenWithDefaultsAndComments) {
  EXPECT_FALSE(TomlConfiguration::GetConfig<ServerSettings>("ServerSettings").has_value());
  EXPECT_FALSE(std::filesystem::exists(m_dir / "Config.toml"));  // nothing written until a section is set

  // With true as the last argument, the file is on disk when the call returns; the next line reads
  // it directly.
  TomlConfiguration::SetConfig("ServerSettings", ServerSettings::Defaults(), true);
  EXPECT_EQ(ReadText(m_dir / "Config.toml"), Golden("ServerSettings.toml"));
  struct stat info {};
  ::stat((m_dir / "Config.toml").c_str(), &info);
  // Owner access alone: a section can carry values such as SpawnMasterSecret.
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  // A second role's section, read by a process that starts from the file.
  TomlConfiguration::SetConfigFile(m_dir / "Config.toml");
  const auto server = TomlConfiguration::GetConfig<ServerSettings>("ServerSettings");
  ASSERT_TRUE(server.has_value());
  EXPECT_EQ(server->MaxLogSize, 10485760);
  EXPECT_EQ(server->TargetFramerate, -1);
  // The section is added to a document that was loaded from disk, and the text of the first one
  // must come through unchanged.
  TomlConfiguration::SetConfig("SpawnerSettings", SpawnerSettings::Defaults(), true);
  EXPECT_EQ(ReadText(m_dir / "Config.toml"), Golden("ServerAndSpawnerSettings.toml"));
  EXPECT_EQ(TomlConfiguration::GetConfig<SpawnerSettings>("SpawnerSettings")->SupportedGames.at("MySampleGame"),
            "path/to/mysamplegame");
}

TEST_F(TomlConfigurationTest, UnknownKeysAreIgnoredAndMissingKeysKeepTheirDefaults) {
  WriteText(m_dir / "Config.toml", "[ServerSettings]\nPort = 9000\nSomethingElse = \"x\"\n");
  const auto server = TomlConfiguration::GetConfig<ServerSettings>("ServerSettings");
  ASSERT_TRUE(server.has_value());
  EXPECT_EQ(server->Port, 9000);
  EXPECT_EQ(server->IpAdress, "");
  EXPECT_FALSE(server->LogToFile);
}

// An operator's file that cannot be used is reported and never replaced by defaults.
TEST_F(TomlConfigurationTest, BrokenFileIsReportedAndNeverRewritten) {
  const std::string broken = "[ServerSettings]\nPort = 8000\nIpAdress = \"0.0.0.0\n";
  WriteText(m_dir / "Config.toml", broken);
  try {
    TomlConfiguration::GetConfig<ServerSettings>("ServerSettings");
    FAIL();
  } catch (const ConfigurationException& e) {
    // rfind with position 0 can match at the start alone, which makes this a test for a prefix:
    // path, line number, then the message.
    EXPECT_EQ(std::string(e.what()).rfind(m_dir / "Config.toml:3: ", 0), 0u) << e.what();
  }
  // Writing has to fail as well. If the unreadable file were treated as empty, this call would
  // replace the operator's text with defaults.
  EXPECT_THROW(TomlConfiguration::SetConfig("ServerSettings", ServerSettings::Defaults(), true),
               ConfigurationException);
  EXPECT_THROW(TomlConfiguration::Save(), ConfigurationException);
  EXPECT_EQ(ReadText(m_dir / "Config.toml"), broken);
}

TEST_F(TomlConfigurationTest, WrongTypesAndRangesAreConfigurationErrors) {
  // A text where a number is due, a number too large, and a number where a boolean is due.
  // 4294967296 is 2^32; cut down to 32 bits it would become 0, so it must be refused, not
  // converted.
  for (const char* text : {"[ServerSettings]\nPort = \"8000\"\n", "[ServerSettings]\nPort = 4294967296\n",
                           "[ServerSettings]\nLogToFile = 1\n"}) {
    // Setting the path again drops what the previous round loaded, so each text is judged by
    // itself.
    TomlConfiguration::SetConfigFile(m_dir / "Config.toml");
    WriteText(m_dir / "Config.toml", text);
    EXPECT_THROW(TomlConfiguration::GetConfig<ServerSettings>("ServerSettings"), ConfigurationException) << text;
  }
}

TEST_F(TomlConfigurationTest, PathComesFromTheCommandLine) {
  // Forgets the path given by SetUp; otherwise it would stand in the way of the one from the
  // arguments.
  TomlConfiguration::Reset();
  Zelmor::CommandLineArgs::ParseArguments({"--config", m_dir / "other.toml"});
  EXPECT_EQ(TomlConfiguration::ConfigFile(), m_dir / "other.toml");
  TomlConfiguration::Reset();
  // With no arguments the name falls back to a relative path, resolved against the working
  // directory.
  Zelmor::CommandLineArgs::ParseArguments({});
  EXPECT_EQ(TomlConfiguration::ConfigFile(), "Config.toml");
}
