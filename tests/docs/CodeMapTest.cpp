// The code map for newcomers names files, classes, methods and content ids: each must still exist,
// or the map sends the next engineer to something that was renamed or removed.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path k_root = ZLM_SOURCE_DIR;

std::string ReadAll(const fs::path& p_path) {
  std::ifstream in(p_path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every backticked span of the page.
std::vector<std::string> Spans(const std::string& p_text) {
  std::vector<std::string> spans;
  const std::regex span("`([^`\n]+)`");
  for (auto it = std::sregex_iterator(p_text.begin(), p_text.end(), span); it != std::sregex_iterator(); ++it)
    spans.push_back((*it)[1].str());
  return spans;
}

// The text of the code, content and test trees, once.
const std::string& Corpus() {
  static const std::string corpus = [] {
    std::string all;
    for (const char* top : {"src", "apps", "content", "tests"}) {
      for (const auto& entry : fs::recursive_directory_iterator(k_root / top)) {
        const std::string ext = entry.path().extension().string();
        if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp" || ext == ".json" || ext == ".def"))
          all += ReadAll(entry.path()) + "\n";
      }
    }
    return all;
  }();
  return corpus;
}

// A name is found as a whole identifier; a content id ("events/result/cardBuilt") as a quoted text.
bool HasWord(const std::string& p_word) {
  if (p_word.find('/') != std::string::npos) return Corpus().find('"' + p_word + '"') != std::string::npos;
  static const std::unordered_set<std::string> words = [] {
    std::unordered_set<std::string> found;
    std::string word;
    for (const char c : Corpus()) {
      if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
        word += c;
      } else if (!word.empty()) {
        found.insert(word);
        word.clear();
      }
    }
    return found;
  }();
  return words.count(p_word) > 0;
}

TEST(CodeMapTest, EveryNamedFileClassMethodAndContentIdExists) {
  const std::string page = ReadAll(k_root / "docs" / "architecture.md");
  ASSERT_FALSE(page.empty());
  const std::regex path("(src|apps|content|tests|bench|docs)/[A-Za-z0-9_./-]*");
  const std::regex qualified("([A-Z][A-Za-z0-9_]*::)+[A-Za-z_][A-Za-z0-9_]*");
  const std::regex type("[A-Z][A-Za-z0-9_]*[a-z][A-Za-z0-9_]*");
  const std::regex contentId("[a-z][A-Za-z]*(/[A-Za-z][A-Za-z0-9]*)+");
  int checked = 0;
  for (const std::string& span : Spans(page)) {
    if (std::regex_match(span, path)) {
      // Placeholders such as cards_ageN stand for a family of files.
      if (span.find("ageN") != std::string::npos) continue;
      EXPECT_TRUE(fs::exists(k_root / span)) << span;
    } else if (std::regex_match(span, qualified)) {
      const std::string method = span.substr(span.rfind("::") + 2);
      const std::string owner = span.substr(0, span.rfind("::"));
      const std::string shortOwner = owner.substr(owner.rfind(':') == std::string::npos ? 0 : owner.rfind(':') + 1);
      EXPECT_TRUE(HasWord(shortOwner) && HasWord(method)) << span;
    } else if (std::regex_match(span, type) || std::regex_match(span, contentId)) {
      EXPECT_TRUE(HasWord(span)) << span;
    } else {
      continue;
    }
    ++checked;
  }
  EXPECT_GT(checked, 80) << "the map names fewer things than it did: is the page still read whole?";
}

}  // namespace
