/*
 * Checks the command line argument table: the help line built for an entry, the exact matching of
 * a typed argument, and the order and redefinition of registered entries. The list belongs to
 * SupportedArgs and is shared by the whole process, so the case that edits it clears it before and
 * after.
 */
#include "io/SupportedArgument.h"

#include <gtest/gtest.h>

#include "common/Guard.h"
#include "io/SupportedArgs.h"
#include "platform/engine/Log.h"

using namespace Zelmor;

TEST(SupportedArgumentTest, HelpLines) {
  // Without a long form, blanks fill its column, so both descriptions start at the same place.
  EXPECT_EQ(SupportedArgs::NoLog.ConsoleQuickDescString(),
            "    -nolog                     Do not produce an output log.");
  EXPECT_EQ(SupportedArgs::ConfigFile.ConsoleQuickDescString(),
            "    -c        , --config       Config file (default : Config.toml)");
  EXPECT_EQ(SupportedArgs::Port.ShortDesc, "Port number for the master server (default : 8000)");
}

TEST(SupportedArgumentTest, IsEqualMatchesEitherFormExactly) {
  EXPECT_TRUE(SupportedArgs::ConfigFile.IsEqual("-c"));
  EXPECT_TRUE(SupportedArgs::ConfigFile.IsEqual("--config"));
  EXPECT_FALSE(SupportedArgs::ConfigFile.IsEqual("-C"));
  // The whole argument is compared, so a value attached with an equals sign does not match.
  EXPECT_FALSE(SupportedArgs::ConfigFile.IsEqual("--config=x"));
  EXPECT_FALSE(SupportedArgs::NoLog.IsEqual("--nolog"));
  try {
    SupportedArgs::Help.IsEqual("");
    FAIL();
  } catch (const ArgumentException& e) {
    EXPECT_EQ(e.Message(), "Argument cannot be null or empty.");
    EXPECT_EQ(e.ParamName(), "p_arg");
  }
}

TEST(SupportedArgumentTest, RegistrationOrderAndRedefinition) {
  SupportedArgs::Clear();
  SupportedArgs::RegisterDefaults();
  std::vector<std::string> shorts;
  for (const auto& a : SupportedArgs::Args()) shorts.push_back(a.ShortArg);
  EXPECT_EQ(shorts, (std::vector<std::string>{"-h", "-nolog", "-c", "-p", "-ip"}));

  Engine::ScopedLogCapture capture;
  // A known short form replaces the entry in place: -c stays at index 2 and the size stays 5.
  SupportedArgs::SetSupportedArg(SupportedArgument("-c", "Another text", "--conf"));
  EXPECT_EQ(SupportedArgs::Args().size(), 5u);
  EXPECT_EQ(SupportedArgs::Args()[2].ShortDesc, "Another text");
  EXPECT_EQ(SupportedArgs::Args()[2].LongArg, "--conf");
  // The literal is cut after \xA9 because the f that follows is a hex digit and would join the
  // escape.
  EXPECT_EQ(capture.Count(Engine::LogType::Warning,
                          "L'argument de ligne de commande -c, est d\xC3\xA9"
                          "finit plusieurs fois une seule d\xC3\xA9"
                          "finition serra prise en compte."),
            1);
  SupportedArgs::Clear();
}
