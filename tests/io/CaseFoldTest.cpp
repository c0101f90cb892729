#include "io/CaseFold.h"

#include <gtest/gtest.h>

#include <string>

using Zelmor::IO::CaseFold;

namespace {

struct FoldCase {
  const char* text;
  const char* folded;
};

TEST(CaseFoldTest, FoldsOneCodePointAtATime) {
  const FoldCase cases[] = {
      {"", ""},
      {"Bob", "bob"},
      {"a.B*c", "a.b*c"},
      {"\xC3\x89ric", "\xC3\xA9ric"},  // É -> é
      {"\xC3\xA9ric", "\xC3\xA9ric"},  // é stays
      {"Stra\xC3\x9F"
       "e",
       "stra\xC3\x9F"
       "e"},                                     // ß has no simple fold: it does not become "ss"
      {"\xE1\xBA\x9E", "\xC3\x9F"},              // capital ẞ -> ß
      {"\xC4\xB0stanbul", "\xC4\xB0stanbul"},    // Turkish İ has no simple fold outside Turkish rules
      {"I", "i"},                                // and I folds to i, never to dotless ı
      {"\xC4\xB1", "\xC4\xB1"},                  // dotless ı stays
      {"\xCE\xA3\xCF\x82", "\xCF\x83\xCF\x83"},  // Σ and final ς -> σ
      {"\xD0\x96", "\xD0\xB6"},                  // Ж -> ж
      {"\xF0\x90\x90\x80", "\xF0\x90\x90\xA8"},  // Deseret capital, outside the BMP
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},  // an emoji stays
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CaseFold::Fold(c.text), c.folded) << c.text;
  }
}

TEST(CaseFoldTest, KeepsIllFormedBytesSoDistinctInputsStayDistinct) {
  EXPECT_EQ(CaseFold::Fold("A\xFF"
                           "B"),
            "a\xFF"
            "b");
  EXPECT_EQ(CaseFold::Fold("\xC3"), "\xC3");  // truncated sequence at the end
  EXPECT_NE(CaseFold::Fold("a\xFE"), CaseFold::Fold("a\xFF"));
  EXPECT_EQ(CaseFold::Fold(std::string("A\0B", 3)), std::string("a\0b", 3));
}

TEST(CaseFoldTest, ComparesNamesIgnoringCase) {
  EXPECT_TRUE(CaseFold::EqualsIgnoreCase("\xC3\x89LODIE", "\xC3\xA9lodie"));
  EXPECT_TRUE(CaseFold::EqualsIgnoreCase("A.B", "a.b"));
  EXPECT_FALSE(CaseFold::EqualsIgnoreCase("a.b", "axb"));
  EXPECT_FALSE(CaseFold::EqualsIgnoreCase("strasse",
                                          "stra\xC3\x9F"
                                          "e"));
  EXPECT_FALSE(CaseFold::EqualsIgnoreCase("\xC4\xB0", "i"));
  EXPECT_FALSE(CaseFold::EqualsIgnoreCase("bob", "bo"));
}

// Lower-casing is not folding: final sigma stays final, and dotted capital I becomes plain i.
TEST(CaseFoldTest, LowersWithTheSimpleLowerCaseMapping) {
  const FoldCase cases[] = {
      {"\xC3\x89T\xC3\x89.\xC3\x9C@Exemple.FR", "\xC3\xA9t\xC3\xA9.\xC3\xBC@exemple.fr"},  // ÉTÉ.Ü
      {"\xCE\xA3\xCF\x82", "\xCF\x83\xCF\x82"},                                            // Σς -> σς
      {"\xC4\xB0", "i"},                                                                   // İ -> i
      {"Stra\xC3\x9F"
       "e",
       "stra\xC3\x9F"
       "e"},
      {"A\xFF"
       "B",
       "a\xFF"
       "b"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CaseFold::ToLower(c.text), c.folded) << c.text;
  }
}

}  // namespace
