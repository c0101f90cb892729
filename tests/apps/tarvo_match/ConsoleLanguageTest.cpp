// The console speaks one language throughout: in French every word it shows comes from the French
// tables, apart from the names of the players and the seat kinds the command line gave.
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ProcessRun.h"

namespace {

using MatchCli::Quoted;
using MatchCli::RunMatch;

// The words of a text: runs of letters, accented ones included, in lower case.
std::vector<std::string> WordsOf(const std::string& p_text) {
  std::vector<std::string> words;
  std::string word;
  auto flush = [&]() {
    if (!word.empty()) words.push_back(word);
    word.clear();
  };
  for (std::size_t i = 0; i < p_text.size();) {
    const auto byte = static_cast<unsigned char>(p_text[i]);
    if (byte < 0x80) {
      if (std::isalpha(byte) != 0)
        word += static_cast<char>(std::tolower(byte));
      else
        flush();
      ++i;
      continue;
    }
    // A two-byte letter of the Latin blocks (é, à, ç, œ ...) belongs to the word; anything else (’, «, »,
    // spaces) ends it.
    std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
    const unsigned code = length == 2 && i + 1 < p_text.size()
                              ? ((byte & 0x1Fu) << 6) | (static_cast<unsigned char>(p_text[i + 1]) & 0x3Fu)
                              : 0;
    if (length == 2 && code >= 0xC0 && code <= 0x24F && code != 0xD7 && code != 0xF7)
      word += p_text.substr(i, length);
    else
      flush();
    i += length;
  }
  flush();
  return words;
}

void CollectWords(const nlohmann::json& p_node, std::set<std::string>& o_words) {
  if (p_node.is_string()) {
    for (const std::string& word : WordsOf(p_node.get<std::string>())) o_words.insert(word);
  } else if (p_node.is_object()) {
    for (const auto& item : p_node.items()) CollectWords(item.value(), o_words);
  }
}

std::set<std::string> FrenchWords() {
  std::ifstream in(std::string(ZLM_CONTENT_DIR) + "/localization/fr.json");
  const nlohmann::json table = nlohmann::json::parse(in);
  std::set<std::string> words;
  CollectWords(table.at("terms"), words);
  // The players' names, the seat kinds and the script files of the command lines below, and the answer typed
  // at the question to leave.
  for (const char* allowed : {"player", "opponent", "guest", "apprentice", "tutor", "human", "random", "tutorial", "x",
                              "french", "txt", "non"})
    words.insert(allowed);
  return words;
}

// The words of the output that no French text holds, skipping what the person typed after a prompt.
std::set<std::string> Foreign(const std::string& p_output, const std::set<std::string>& p_french) {
  std::set<std::string> foreign;
  std::istringstream lines(p_output);
  for (std::string line; std::getline(lines, line);) {
    const auto prompt = line.find("> ");
    if (prompt != std::string::npos) line = line.substr(0, prompt);
    // What an error quotes of the line typed.
    for (auto open = line.find("«"); open != std::string::npos; open = line.find("«")) {
      const auto close = line.find("»", open);
      line.erase(open, close == std::string::npos ? std::string::npos : close - open + std::string("»").size());
    }
    for (const std::string& word : WordsOf(line))
      if (word.size() > 1 && p_french.count(word) == 0) foreign.insert(word + " (in \"" + line.substr(0, 80) + "\")");
  }
  return foreign;
}

TEST(ConsoleLanguageTest, FrenchScreensShowNoEnglishWord) {
  const std::set<std::string> french = FrenchWords();
  ASSERT_GT(french.size(), 300u);
  // A person who asks for help, looks at cards, errs, thinks of leaving, then plays the first move.
  const std::string person = MatchCli::Script(
      "french.txt", {"aide", "aide tout", "info 3", "plateau", "voler loin", "quitter", "non", "choisir 9"}, 400);
  const std::string hotseat = MatchCli::Script("french_hotseat.txt", {}, 400);
  const std::string solution = std::string(ZLM_CONTENT_DIR) + "/tutorial/solution.txt";
  const std::vector<std::string> runs = {
      "--language fr --seat1 human --seat2 random --seed 3 --human-script " + Quoted(person),
      "--language fr --seat1 human --seat2 random --seed 14 --human-script " + Quoted(person),
      "--language fr --mode vsComputerEasy --seat1 human --seat2 random --seed 5 --human-script " + Quoted(person),
      "--language fr --hotseat --seed 13 --human-script " + Quoted(hotseat),
      "--language fr --tutorial --human-script " + Quoted(solution),
  };
  for (const std::string& arguments : runs) {
    SCOPED_TRACE(arguments);
    const auto run = RunMatch(arguments);
    ASSERT_EQ(run.exitCode, 0) << run.output.substr(0, 3000);
    EXPECT_NE(run.output.find("partie finie après "), std::string::npos);
    const std::set<std::string> foreign = Foreign(run.output, french);
    std::string list;
    for (const std::string& word : foreign) list += "  " + word + "\n";
    EXPECT_TRUE(foreign.empty()) << foreign.size() << " words not in the French tables:\n" << list;
  }
}

// The tables hold the same texts in both languages, and every text the console asks for is there.
TEST(ConsoleLanguageTest, BothTablesHoldEveryConsoleText) {
  std::vector<std::set<std::string>> keys;
  for (const char* language : {"en", "fr"}) {
    std::ifstream in(std::string(ZLM_CONTENT_DIR) + "/localization/" + language + ".json");
    const nlohmann::json table = nlohmann::json::parse(in);
    std::set<std::string> found;
    std::vector<std::pair<std::string, const nlohmann::json*>> open = {{"", &table.at("terms").at("console")}};
    while (!open.empty()) {
      const auto [prefix, node] = open.back();
      open.pop_back();
      for (const auto& item : node->items()) {
        if (item.value().is_object())
          open.emplace_back(prefix + item.key() + "/", &item.value());
        else
          found.insert(prefix + item.key());
      }
    }
    keys.push_back(found);
  }
  EXPECT_EQ(keys[0], keys[1]);
  EXPECT_GT(keys[0].size(), 150u);
}

}  // namespace
