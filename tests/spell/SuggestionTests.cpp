#include "spell/Soundex.h"
#include "spell/WordListDictionary.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vt {
namespace {

TEST(SoundexTest, CodesOfKnownNames)
{
  const std::pair<std::string, std::string> cases[] = {
      {"Robert", "R163"}, {"Rupert", "R163"},
      {"Ashcraft", "A261"},  // H between S and C: the C is not written again
      {"Tymczak", "T522"},   // the vowel between C-Z and K lets the K repeat the digit
      {"Pfister", "P236"},   // the F has the P's digit
      {"Honeyman", "H555"},
      {"hello", "H400"}, {"Helo", "H400"}, {"x", "X000"},
      {"\xE9t\xE9", "\xC9" "300"},  // été: the first letter upper-cased in the code page, accents have no digit
      {"", ""},
  };
  for (const auto& [word, code] : cases) EXPECT_EQ(SoundexCode(word), code) << word;
  EXPECT_EQ(SoundexCode("Robert", 6), "R16300");
}

class SuggestionTest : public testing::Test {
protected:
  void SetUp() override
  {
    words_.Assign({"hello", "hell", "help", "hall", "hole", "the", "cat", "receive", "recipe", "separate", "world",
                   "wold", "hollow"});
  }
  std::vector<std::string> For(const std::string& word) const { return words_.Suggestions(word, SoundexLength); }

  TWordListDictionary words_;
};

TEST_F(SuggestionTest, KnownMisspellingsFindTheirWords)
{
  const std::pair<std::string, std::string> cases[] = {
      {"Helo", "Hello"}, {"teh", "the"}, {"recieve", "receive"}, {"seperate", "separate"}, {"wrold", "world"},
  };
  for (const auto& [typed, wanted] : cases) {
    const std::vector<std::string> found = For(typed);
    EXPECT_NE(std::find(found.begin(), found.end(), wanted), found.end()) << typed;
  }
}

TEST_F(SuggestionTest, OnlySameCodeWithinOneLetterOfLengthInDictionaryOrder)
{
  // H400: hall, hell, hello, hole (hollow has the code but is two letters longer; help is H410).
  EXPECT_EQ(For("helo"), (std::vector<std::string>{"hall", "hell", "hello", "hole"}));
  EXPECT_TRUE(For("zzz").empty());
}

TEST_F(SuggestionTest, SuggestionsAreCasedLikeTheWord)
{
  EXPECT_EQ(For("HELO").front(), "HALL");
  EXPECT_EQ(For("Helo").front(), "Hall");
  EXPECT_EQ(For("heLo").front(), "hall");
}

TEST_F(SuggestionTest, AddedWordsTakeTheirPlaceInOrder)
{
  EXPECT_TRUE(words_.Add("Hilo"));
  EXPECT_FALSE(words_.Add("hilo"));
  EXPECT_TRUE(words_.Contains("hilo"));
  EXPECT_EQ(For("helo"), (std::vector<std::string>{"hall", "hell", "hello", "hilo", "hole"}));
  // Words of other first letters are still found after the index moved.
  EXPECT_TRUE(words_.Contains("world"));
  EXPECT_TRUE(words_.Contains("cat"));
}

} // namespace
} // namespace vt
