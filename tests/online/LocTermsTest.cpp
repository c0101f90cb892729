// The shipped term files against the online term list: every key in every language, the family sizes,
// the placeholders each caller fills, and well-formed files (no key twice, only texts as values).

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "online/ScriptLocalization.h"

namespace Tarvo {
namespace {

using Json = nlohmann::json;

const char* const k_languages[] = {"en", "fr"};

std::string ReadText(const std::string& p_path) {
  std::ifstream in(p_path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string TableText(const std::string& p_code) {
  return ReadText(std::string(ZLM_CONTENT_DIR) + "/localization/" + p_code + ".json");
}

// Walks a table's text and records every key that appears twice in one object, and every term path
// that two spellings reach (nested objects and "a/b" keys both make paths).
class DuplicateFinder : public nlohmann::json_sax<Json> {
 public:
  std::vector<std::string> duplicates;

  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override {
    m_keys.emplace_back();
    return true;
  }
  bool key(string_t& p_key) override {
    if (!m_keys.back().insert(p_key).second) duplicates.push_back(p_key);
    return true;
  }
  bool end_object() override {
    m_keys.pop_back();
    return true;
  }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& p_error) override {
    duplicates.push_back(std::string("parse error: ") + p_error.what());
    return false;
  }

 private:
  std::vector<std::set<std::string>> m_keys;
};

// term path -> text; values that are not texts are listed in o_bad.
void Flatten(const Json& p_node, const std::string& p_prefix, std::map<std::string, std::string>& o_terms,
             std::vector<std::string>& o_bad) {
  for (const auto& [key, value] : p_node.items()) {
    const std::string path = p_prefix.empty() ? key : p_prefix + "/" + key;
    if (value.is_object()) {
      Flatten(value, path, o_terms, o_bad);
    } else if (!value.is_string()) {
      o_bad.push_back(path);
    } else if (!o_terms.emplace(path, value.get<std::string>()).second) {
      o_bad.push_back(path + " (spelled twice)");
    }
  }
}

std::set<std::string> Placeholders(const std::string& p_text) {
  static const std::regex k_placeholder(R"(\{([A-Za-z_][A-Za-z0-9_]*)\})");
  std::set<std::string> names;
  for (auto it = std::sregex_iterator(p_text.begin(), p_text.end(), k_placeholder); it != std::sregex_iterator(); ++it)
    names.insert((*it)[1].str());
  return names;
}

class LocTermsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* code : k_languages) {
      const Json table = Json::parse(TableText(code), nullptr, false);
      ASSERT_TRUE(table.is_object() && table.contains("terms")) << code;
      std::vector<std::string> bad;
      Flatten(table["terms"], "", m_terms[code], bad);
      EXPECT_TRUE(bad.empty()) << code << ": values that are no text: " << ::testing::PrintToString(bad);
    }
  }
  std::map<std::string, std::map<std::string, std::string>> m_terms;
};

TEST_F(LocTermsTest, EveryTermIsInEveryLanguage) {
  for (const char* code : k_languages)
    for (const TermInfo& term : ScriptTerms::All())
      EXPECT_TRUE(m_terms[code].count(term.key)) << term.key << " is missing from " << code << ".json";
}

TEST_F(LocTermsTest, TheFamiliesHoldTheirTermsUnderTheirOwnPath) {
  // clang-format off
  const std::vector<std::pair<std::string, std::size_t>> expected = {
      {"errors_achievements", 1}, {"errors_auth", 17}, {"errors_tarvoUser", 1}, {"errors_net", 3},
      {"errors_responseStatus", 4}, {"errors_shared", 11}, {"errors_social", 1}, {"networkMsg_achievements", 2},
      {"networkMsg_clientAuth", 29}, {"networkMsg_friends", 1}, {"networkMsg_game", 7}, {"networkMsg_match", 14},
      {"networkMsg_social", 11}, {"ui", 13}};
  // clang-format on
  std::vector<std::pair<std::string, std::size_t>> actual;
  std::set<std::string> keys;
  for (const TermInfo& term : ScriptTerms::All()) {
    if (actual.empty() || actual.back().first != term.family) actual.emplace_back(term.family, 0);
    ++actual.back().second;
    EXPECT_TRUE(keys.insert(term.key).second) << term.key << " is listed twice";
    // The family is the key's path without the term name, "/" written "_"; the name is the last part.
    std::string path = term.key;
    const auto slash = path.rfind('/');
    ASSERT_NE(slash, std::string::npos) << term.key;
    EXPECT_EQ(path.substr(slash + 1), term.name) << term.key;
    path.resize(slash);
    for (char& c : path)
      if (c == '/') c = '_';
    EXPECT_EQ(path, term.family) << term.key;
  }
  EXPECT_EQ(actual, expected);
  EXPECT_EQ(keys.size(), 115u);
}

TEST_F(LocTermsTest, BothLanguagesHoldTheSamePlaceholders) {
  for (const auto& [key, english] : m_terms["en"]) {
    const auto french = m_terms["fr"].find(key);
    if (french == m_terms["fr"].end()) continue;  // a term of its own reported above when online
    EXPECT_EQ(Placeholders(english), Placeholders(french->second)) << key;
  }
}

TEST_F(LocTermsTest, OnlineTermsHoldExactlyThePlaceholdersTheirCallersFill) {
  // The notifier keeps the last value of each parameter: a placeholder no caller fills would show a
  // name or an error left over from an earlier notice.
  for (const char* code : k_languages) {
    for (const TermInfo& term : ScriptTerms::All()) {
      const auto found = m_terms[code].find(term.key);
      if (found == m_terms[code].end()) continue;
      std::set<std::string> expected;
      if (term.TakesError()) expected.insert("error");
      if (term.TakesUsername()) expected.insert("username");
      EXPECT_EQ(Placeholders(found->second), expected) << code << ": " << term.key << " = " << found->second;
    }
  }
}

TEST_F(LocTermsTest, EveryAchievementOfTheCatalogueHasItsTitleAndDescription) {
  const Json document = Json::parse(ReadText(std::string(ZLM_CONTENT_DIR) + "/achievements/achievements.json"));
  std::vector<std::string> names;
  for (const auto& asset : document["onlineAssets"])
    if (asset.contains("m_nameID")) names.push_back(asset["m_nameID"].get<std::string>());
  ASSERT_EQ(names.size(), 25u);
  for (const char* code : k_languages)
    for (const std::string& name : names)
      for (const char* family : {"achievement/titre/", "achievement/description/"}) {
        const auto found = m_terms[code].find(family + name);
        ASSERT_NE(found, m_terms[code].end()) << code << ": " << family << name;
        EXPECT_FALSE(found->second.empty()) << code << ": " << family << name;
        EXPECT_TRUE(Placeholders(found->second).empty()) << code << ": " << family << name;
      }
}

TEST_F(LocTermsTest, NoKeyIsWrittenTwice) {
  for (const char* code : k_languages) {
    DuplicateFinder finder;
    const std::string text = TableText(code);
    ASSERT_TRUE(Json::sax_parse(text, &finder)) << code;
    EXPECT_TRUE(finder.duplicates.empty()) << code << ": " << ::testing::PrintToString(finder.duplicates);
  }
  // The finder itself sees a repeated key, which a plain parse would silently drop.
  DuplicateFinder finder;
  ASSERT_TRUE(Json::sax_parse(R"({"terms": {"ui": {"draw": "a", "draw": "b"}}})", &finder));
  EXPECT_EQ(finder.duplicates, std::vector<std::string>{"draw"});
}

}  // namespace
}  // namespace Tarvo
