#include "io/toml/TomlDocument.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "io/toml/SampleSettings.h"

using namespace Zelmor::IO::Toml;
using Zelmor::Engine::FieldContext;
using Zelmor::Engine::FieldList;
using Zelmor::Engine::Json;
using Zelmor::Engine::WriteFields;

namespace {

std::string Golden(const std::string& p_name) {
  std::ifstream in(std::string(ZLM_TEST_DATA_DIR) + "/io/" + p_name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

template <class T>
void Set(TomlDocument& p_document, const std::string& p_name, const T& p_settings) {
  FieldContext ctx;
  p_document.SetSection(p_name, WriteFields(p_settings, ctx), FieldList<T>::Get().Infos());
}

}  // namespace

TEST(TomlDocumentTest, EmitsSectionsInDeclarationOrderWithTheirComments) {
  TomlDocument document;
  Set(document, "ServerSettings", ZlmTest::ServerSettings::Defaults());
  EXPECT_EQ(document.Emit(), Golden("ServerSettings.toml"));
  Set(document, "SpawnerSettings", ZlmTest::SpawnerSettings::Defaults());
  EXPECT_EQ(document.Emit(), Golden("ServerAndSpawnerSettings.toml"));
}

// A file written earlier keeps its comments, trailing ones included, when it is read and written again.
TEST(TomlDocumentTest, ParsedFileWritesBackUnchanged) {
  const std::string text = Golden("ServerAndSpawnerSettings.toml");
  const TomlDocument document = TomlDocument::Parse(text, "Config.toml");
  EXPECT_EQ(document.Emit(), text);
  ASSERT_NE(document.Section("SpawnerSettings"), nullptr);
  EXPECT_EQ((*document.Section("SpawnerSettings"))["SupportedGames"]["MySampleGame"], "path/to/mysamplegame");
  EXPECT_EQ(document.Section("Nothing"), nullptr);
}

TEST(TomlDocumentTest, ReplacingASectionKeepsItsPlaceAndTheOthers) {
  TomlDocument document = TomlDocument::Parse(
      "# head of the file\ntop = 1\n\n[A]\nx = 1 # one\n\n# about B\n[B]\ny = 2\n\n[C]\nz = 3\n", "f.toml");
  Json b = Json::object();
  b["y"] = 20;
  b["w"] = "new";
  document.SetSection("B", b, {});
  EXPECT_EQ(document.Emit(), "# head of the file\ntop = 1\n\n[A]\nx = 1 # one\n\n# about B\n[B]\ny = 20\nw = \"new\"\n\n[C]\nz = 3\n");
}

TEST(TomlDocumentTest, ValuesKeepTheirTomlForms) {
  const std::string text =
      "[S]\n"
      "text = \"quote \\\" back \\\\ tab \\t nl \\n \\u0001\"\n"
      "\"spaced key\" = 1\n"
      "f = 1.0\n"
      "g = 0.25\n"
      "big = 1e+20\n"
      "neg = -9223372036854775808\n"
      "list = [1, 2, 3]\n"
      "mixed = [{ a = 1 }, { a = 2 }]\n"
      "when = 1979-05-27T07:32:00Z\n"
      "day = 1979-05-27\n";
  const TomlDocument document = TomlDocument::Parse(text, "f.toml");
  EXPECT_EQ(document.Emit(), text);
  EXPECT_EQ((*document.Section("S"))["f"].get<double>(), 1.0);
}

TEST(TomlDocumentTest, IllFormedTextIsWrittenAsValidUtf8) {
  TomlDocument document;
  Json table = Json::object();
  table["name"] = std::string("a\xFF" "b");
  document.SetSection("S", table, {});
  EXPECT_EQ(document.Emit(), "[S]\nname = \"a\xEF\xBF\xBD" "b\"\n");
  EXPECT_NO_THROW(TomlDocument::Parse(document.Emit(), "f.toml"));
}

TEST(TomlDocumentTest, SyntaxErrorNamesFileAndLine) {
  try {
    TomlDocument::Parse("[ServerSettings]\nPort = 8000\nIpAdress = \n", "dir/Config.toml");
    FAIL();
  } catch (const ConfigurationException& e) {
    const std::string what = e.what();
    EXPECT_EQ(what.rfind("dir/Config.toml:3: ", 0), 0u) << what;
  }
  EXPECT_THROW(TomlDocument::Parse("[A]\nx = 1\n[A]\n", "f.toml"), ConfigurationException);
}
