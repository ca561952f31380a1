#include "spell/MarkupWords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vt {
namespace {

std::vector<std::string> WordsOf(std::string_view text)
{
  std::vector<std::string> words;
  size_t at = 0;
  while (const std::optional<TTextWord> word = NextTextWord(text, at)) {
    words.emplace_back(text.substr(word->Start, word->Length));
    at = word->Next;
  }
  return words;
}

using Words = std::vector<std::string>;

TEST(MarkupWordsTest, CodesAreSteppedOver)
{
  const std::pair<std::string, Words> cases[] = {
      {"Hello world", {"Hello", "world"}},
      {"\\Bbold\\b text", {"bold", "text"}},
      {"\\S abc \\s", {}},                              // symbol-font text is never checked
      {"a \\Sabc\\sdef", {"a", "def"}},
      {"before \\Sabc", {"before"}},                    // no "\s": the rest is skipped
      {"\\C00FF00green", {"00FF00green"}},              // the colour digits are not a code's argument here
      {"\\12Big\\n\\8small", {"Big", "small"}},         // sizes: all the digits
      {"\\\"Times New Roman\"Times", {"Times"}},        // a font name up to its quote
      {"\\\"Unclosed font", {}},
      {"Go to \\Apage 3", {"Go", "to", "page", "3"}},   // the link target is checked like text
      {"Hover\\NA note", {"Hover", "A", "note"}},
      {"back\\\\slash", {"back", "slash"}},             // an escaped backslash is a code of its own
      {"x\\H2\\h", {"x", "2"}},
      {"end\\", {"end"}},                               // a backslash at the very end
      {"don't, 3.5 (x+y)", {"don", "t", "3", "5", "x", "y"}},
      {"caf\xE9 na\xEFve \xC9t\xE9", {"caf\xE9", "na\xEFve", "\xC9t\xE9"}},  // accented letters belong to words
      {"\x93quoted\x94 \x96 dash\x85", {"quoted", "dash"}},                  // typographic signs separate
      {"2\xD7" "3 5\xF7" "2", {"2", "3", "5", "2"}},
      {"", {}},
  };
  for (const auto& [text, words] : cases) EXPECT_EQ(WordsOf(text), words) << text;
}

TEST(MarkupWordsTest, TheScanGoesOnWhereTheWordEndedMovedByAReplacement)
{
  std::string text = "teh cat";
  const std::optional<TTextWord> first = NextTextWord(text, 0);
  ASSERT_TRUE(first);
  text.replace(first->Start, first->Length, "the");
  const std::optional<TTextWord> second = NextTextWord(text, first->Next);
  ASSERT_TRUE(second);
  EXPECT_EQ(text.substr(second->Start, second->Length), "cat");

  // A longer replacement before a code: the scan resumes at the code, moved by the difference.
  text = "wrd\\Bnext";
  const std::optional<TTextWord> word = NextTextWord(text, 0);
  text.replace(word->Start, word->Length, "word");
  const std::optional<TTextWord> after = NextTextWord(text, word->Next + 1);
  EXPECT_EQ(text.substr(after->Start, after->Length), "next");
}

TEST(MarkupWordsTest, WhichWordsAreLookedUp)
{
  struct TCase {
    const char* Word;
    bool Plain;    // looked up without "Skip symbols"
    bool Skipping; // looked up with it
  };
  const TCase cases[] = {
      {"", false, false},       {"2024", false, false},  {"hello", true, true},   {"Hello", true, true},
      {"NASA", true, false},    {"iPod", true, false},   {"A4", true, false},     {"x", true, false},
      {"caf\xE9", true, true},  {"Stra\xDF" "e", true, true},  // accented and sharp-s letters are small letters
      {"CAF\xC9", true, false}, {"00FF00green", true, false},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(NeedsLookUp(c.Word, false), c.Plain) << c.Word;
    EXPECT_EQ(NeedsLookUp(c.Word, true), c.Skipping) << c.Word;
  }
}

} // namespace
} // namespace vt
