/*
 * Tests the TOML document itself, without files of its own to write: text is parsed or sections
 * are set from JSON values, and the emitted text is compared exactly. The recurring check is the
 * round trip, where emitted text must parse again and give the same text. The last cases cover the
 * limits on nesting and key length, from both sides.
 */
#include "io/toml/TomlDocument.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "io/toml/SampleSettings.h"

using namespace Zelmor::IO::Toml;
using Zelmor::Engine::FieldContext;
using Zelmor::Engine::FieldList;
using Zelmor::Engine::Json;
using Zelmor::Engine::WriteFields;

namespace {

// Binary mode keeps line ends as stored, so comparisons are byte for byte. A file that cannot be
// opened gives an empty text, and the comparison then fails.
std::string Golden(const std::string& p_name) {
  std::ifstream in(std::string(ZLM_TEST_DATA_DIR) + "/io/" + p_name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Turns a settings structure into a section: WriteFields supplies the values and the field list
// supplies the comments. T needs a Describe function, as the sample settings have.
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
  // The same document goes on, so this also shows that adding a section leaves the earlier one's
  // text alone.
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
  // No field infos are passed, yet the comment above [B] survives because it belongs to the parsed
  // text. In the result y precedes w, so keys follow the order of insertion, not the alphabet.
  document.SetSection("B", b, {});
  EXPECT_EQ(document.Emit(),
            "# head of the file\ntop = 1\n\n[A]\nx = 1 # one\n\n# about B\n[B]\ny = 20\nw = \"new\"\n\n[C]\nz = 3\n");
}

TEST(TomlDocumentTest, ValuesKeepTheirTomlForms) {
  // Each line is already in the form Emit uses, so equality shows that nothing is normalised away.
  // 1.0 must not turn into the integer 1, the dates must stay unquoted, and -9223372036854775808
  // is the lowest 64-bit integer.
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
  // The literal is split because b is a hex digit and would be taken into the escape. The byte FF
  // cannot occur in UTF-8; Emit puts the three bytes EF BF BD, the replacement character, in its
  // place.
  table["name"] = std::string(
      "a\xFF"
      "b");
  document.SetSection("S", table, {});
  EXPECT_EQ(document.Emit(),
            "[S]\nname = \"a\xEF\xBF\xBD"
            "b\"\n");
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
  // Defining the same table twice is an error in TOML, so the second [A] is refused rather than
  // merged.
  EXPECT_THROW(TomlDocument::Parse("[A]\nx = 1\n[A]\n", "f.toml"), ConfigurationException);
}

TEST(TomlDocumentTest, AKeyNamedLikeTheRawMarkerStaysAnOrdinaryKey) {
  // A table holding only "$toml" once passed for a raw value and was written unquoted.
  const std::string text = "[Evil]\n\"$toml\" = \"garbage = [\"\n";
  const TomlDocument document = TomlDocument::Parse(text, "f.toml");
  ASSERT_NE(document.Section("Evil"), nullptr);
  EXPECT_EQ(document.Emit(), text);
  EXPECT_NO_THROW(TomlDocument::Parse(document.Emit(), "f.toml"));

  TomlDocument set;
  // The same key, this time set from code and one level down. The check is that the text parses
  // and comes out the same again, so the exact layout is left open.
  set.SetSection("S", Json{{"inner", Json{{"$toml", "x = ["}}}}, {});
  EXPECT_EQ(TomlDocument::Parse(set.Emit(), "f.toml").Emit(), set.Emit());
}

TEST(TomlDocumentTest, TextsBeyondTheLimitsAreRefusedBeforeParsingWithTheirLine) {
  const auto repeat = [](const std::string& p_part, std::size_t p_count) {
    std::string out;
    for (std::size_t i = 0; i < p_count; ++i) out += p_part;
    return out;
  };
  // Nesting goes one level past its limit. The names go two parts past theirs, since the part that
  // closes each name comes on top of the repeated ones.
  const std::size_t deep = TomlDocument::k_maxDepth + 1, parts = TomlDocument::k_maxKeyParts + 1;
  struct Case {
    std::string text;
    std::string expected;  // the start of the message after "f.toml:"
  };
  // The first case has 100000 brackets that are never closed: the depth must be reported before a
  // parser descends into them. Leading lines move the expected number, so two empty lines make it
  // 3. In the UTF-8 cases, C3 is followed by 28, which is no continuation byte, and a four-byte
  // character breaks off after three bytes at the end of the text.
  const std::vector<Case> cases = {
      {"a = " + repeat("[", 100000), "1: values nested deeper than"},
      {"x = 1\na = " + repeat("[", deep) + repeat("]", deep) + "\n", "2: values nested deeper than"},
      {"a = " + repeat("{ b = ", deep) + "1" + repeat(" }", deep) + "\n", "1: values nested deeper than"},
      {"[" + repeat("a.", 4000) + "a]\n", "1: a key or table name of more than"},
      {"[[" + repeat("a.", parts) + "a]]\n", "1: a key or table name of more than"},
      {"\n\n" + repeat("k.", parts) + "k = 1\n", "3: a key or table name of more than"},
      {"t = { " + repeat("k.", parts) + "k = 1 }\n", "1: a key or table name of more than"},
      {"a = 1\nb = \"\xC3\x28\"\n", "2: the text is not valid UTF-8"},
      {"a = \"\xF0\x9F\x98\"", "1: the text is not valid UTF-8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    try {
      TomlDocument::Parse(c.text, "f.toml");
      // Records the failure without leaving the loop, so the remaining cases still run; the trace
      // above tells which one it was.
      ADD_FAILURE() << "accepted";
    } catch (const ConfigurationException& e) {
      EXPECT_EQ(std::string(e.what()).rfind("f.toml:" + c.expected, 0), 0u) << e.what();
    }
  }
}

TEST(TomlDocumentTest, TheLimitsLeaveOrdinaryTextsAlone) {
  // Brackets, dots and quotes inside strings and comments, numbers with points and nesting at the
  // limit are no reason to refuse.
  const std::size_t depth = TomlDocument::k_maxDepth;
  std::string nested = "n = " + std::string(depth, '[') + std::string(depth, ']') + "\n";
  std::string dotted;
  // Counting from 1 adds one part fewer than the limit, and the closing d makes up the difference.
  // With a limit of 4 the key would be d.d.d.d, exactly at the limit.
  for (std::size_t i = 1; i < TomlDocument::k_maxKeyParts; ++i) dotted += "d.";
  // The dot inside "q.q" is part of a quoted name, so that table name has three parts, not four.
  const std::string text =
      "# [[[[ a.b.c.d {{{{\n"
      "s = \"[[[[ {{{{ a.b.c\" # ]]]]\n"
      "l = '[[[[ ...'\n"
      "m = \"\"\"\n[[[[\n\"\"\"\n"
      "f = 1.5\n"
      "a = [1.5, [2.5, { x.y = 3 }]]\n" +
      nested + dotted +
      "d = 1\n"
      "[t.\"q.q\".u]\n"
      "v = 1\n";
  EXPECT_NO_THROW(TomlDocument::Parse(text, "f.toml"));
}
