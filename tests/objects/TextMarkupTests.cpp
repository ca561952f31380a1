// The markup reader and the text functions built on it: plain text, names, hints and the conversion of
// old superscript codes.
#include "objects/TextMarkup.h"

#include <gtest/gtest.h>

#include <vector>

namespace vt {
namespace {

// Collects the items until Next returns false. The one item is filled again by each call, so it is
// copied into the list before the next.
std::vector<TMarkupItem> ItemsOf(std::string_view text)
{
  std::vector<TMarkupItem> items;
  TMarkupReader reader(text);
  TMarkupItem item;
  while (reader.Next(item)) items.push_back(item);
  return items;
}

TEST(MarkupReader, SplitsRunsAndCodesWithTheirArguments)
{
  const auto items = ItemsOf("ab\\B\\123c\\\"Courier New\"d\\C00FF80\\#\\.\\q\\Nnote \\B");
  // The tests below index the list directly, so a wrong count has to stop here.
  ASSERT_EQ(items.size(), 11u);
  EXPECT_EQ(items[0].Kind, TMarkupKind::Text);
  EXPECT_EQ(items[0].Text, "ab");
  EXPECT_EQ(items[1].Kind, TMarkupKind::Switch);
  EXPECT_EQ(items[1].Code, 'B');
  // At most three digits belong to a size; the fourth is text again.
  EXPECT_EQ(items[2].Kind, TMarkupKind::FontSize);
  EXPECT_EQ(items[2].Size, 123);
  EXPECT_EQ(items[3].Text, "c");
  EXPECT_EQ(items[4].Kind, TMarkupKind::FontName);
  EXPECT_EQ(items[4].Text, "Courier New");
  EXPECT_EQ(items[5].Text, "d");
  EXPECT_EQ(items[6].Kind, TMarkupKind::Color);
  // The six digits are read in the order red, green, blue: 00, FF, 80.
  EXPECT_EQ(items[6].Color, RGBColor(0x00, 0xFF, 0x80));
  EXPECT_EQ(items[7].Kind, TMarkupKind::Symbol);
  EXPECT_EQ(items[7].Text, "\xA8");
  EXPECT_EQ(items[8].Kind, TMarkupKind::Literal);
  // This code yields a replacement character, while an unknown code such as the q below yields its
  // own letter.
  EXPECT_EQ(items[8].Text, "\xB7");
  EXPECT_EQ(items[9].Kind, TMarkupKind::Literal);  // no meaning: the character itself
  EXPECT_EQ(items[9].Text, "q");
  // The end code takes the rest, codes included, and nothing follows it.
  EXPECT_EQ(items[10].Kind, TMarkupKind::End);
  EXPECT_EQ(items[10].Code, 'N');
  EXPECT_EQ(items[10].Text, "note \\B");
}

// FF alone is read as the number 0x0000FF, so it gives blue and not red. A sign is not accepted as
// part of the number, so -12345 gives black.
TEST(MarkupReader, CodesCutOffAtTheEndTakeWhatIsThere)
{
  const struct {
    std::string_view Text;
    TMarkupKind Kind;
    std::string_view Argument;
    TColor Color;
  } cases[] = {
      {"\\\"Times", TMarkupKind::FontName, "Times", clBlack},   // no closing quote
      {"\\C0000FF", TMarkupKind::Color, "", RGBColor(0, 0, 0xFF)},
      {"\\CFF", TMarkupKind::Color, "", RGBColor(0, 0, 0xFF)},  // the digits there are the number
      {"\\CXYZ123", TMarkupKind::Color, "", clBlack},           // unparsable
      {"\\C", TMarkupKind::Color, "", clBlack},
      {"\\C-12345", TMarkupKind::Color, "", clBlack},
      {"\\A", TMarkupKind::End, "", clBlack},
  };
  for (const auto& c : cases) {
    const auto items = ItemsOf(c.Text);
    // Exactly one item means that the code consumed its whole argument, even a malformed one, and
    // left nothing behind as text.
    ASSERT_EQ(items.size(), 1u) << c.Text;
    EXPECT_EQ(items[0].Kind, c.Kind) << c.Text;
    EXPECT_EQ(items[0].Text, c.Argument) << c.Text;
    EXPECT_EQ(items[0].Color, c.Color) << c.Text;
  }
  // A backslash that ends the text has no code and shows nothing.
  const auto trailing = ItemsOf("ab\\");
  ASSERT_EQ(trailing.size(), 1u);
  EXPECT_EQ(trailing[0].Text, "ab");
}

// Codes vanish together with their arguments, so 1234 after a backslash leaves the 4 that does not
// fit the size. A line break leaves no space, which joins Big and small. An escaped backslash
// comes out as one backslash, and link targets and notes are dropped.
TEST(StripMarkup, LeavesOnlyThePlainCharacters)
{
  const struct {
    std::string_view Text;
    std::string_view Plain;
  } cases[] = {
      {"plain", "plain"},
      {"\\Bbold\\b \\Iitalic\\i", "bold italic"},
      {"\\\"Courier New\"mono", "mono"},
      {"\\\"no end", ""},
      {"\\12Big\\n\\8small", "Bigsmall"},
      {"\\1234", "4"},
      {"\\CFF0000red", "red"},
      {"\\CFF", ""},
      {"x\\H2\\h", "x2"},
      {"a\\\\b", "a\\b"},
      {"\\\\\\\\", "\\\\"},
      {"\\\\A3", "\\A3"},
      {"Go to \\A3", "Go to "},
      {"Note\\Nhidden", "Note"},
      {"\\#\\=\\.\\+\\\xA7" "x", "x"},  // symbol codes leave nothing
      {"\\xA7", "A7"},                  // an unknown code goes with its character
      {"a\\", "a"},
  };
  for (const auto& c : cases) EXPECT_EQ(StripMarkup(c.Text), c.Plain) << c.Text;
}

// Leading spaces go before the cut to 16 characters and trailing ones after it: the first 16 of
// "Sixteen chars   then" end in three spaces, which leaves 13. If nothing remains, the fallback
// name is used.
TEST(AutoName, FirstSixteenPlainCharactersWithoutSurroundingSpaces)
{
  const struct {
    std::string_view Text;
    std::string_view Name;
  } cases[] = {
      {"  \\BHello world, this is long", "Hello world, thi"},
      {"abc", "abc"},
      {"   ", "Text"},
      {"", "Text"},
      {"\\A target only", "Text"},
      {"Sixteen chars   then", "Sixteen chars"},
      {"\\_  two\\nlines", "twolines"},
  };
  for (const auto& c : cases) EXPECT_EQ(AutoNameOf(c.Text, "Text"), c.Name) << c.Text;
}

// The first end code that has text after it decides the kind, and the rest is returned unchanged,
// further codes included. An end code with nothing after it gives kind 0 and an empty hint, as
// does an escaped backslash before the letter.
TEST(MarkupHint, FollowsTheFirstEndCodeThatIsNotLast)
{
  const struct {
    std::string_view Text;
    char Kind;
    std::string_view Hint;
  } cases[] = {
      {"Go to \\A3", 'A', "3"},
      {"see \\Nthe note\\Aon", 'N', "the note\\Aon"},
      {"\\\\A3", 0, ""},
      {"abc\\A", 0, ""},
      {"abc\\A\\Nnote", 'A', "\\Nnote"},
      {"\\B\\Ahttp://example.org", 'A', "http://example.org"},
      {"no codes", 0, ""},
      {"trailing\\", 0, ""},
  };
  for (const auto& c : cases) {
    const TMarkupHint hint = FindMarkupHint(c.Text);
    EXPECT_EQ(hint.Kind, c.Kind) << c.Text;
    EXPECT_EQ(hint.Text, c.Hint) << c.Text;
  }
}

// U becomes H and u becomes h, but only as codes. Backslashes pair up from the left: two before a
// U are an escaped backslash and leave it alone, while with three the last one starts a code.
TEST(OldSuperscriptCodes, BecomeTheNewOnesOutsideEscapedBackslashes)
{
  const struct {
    std::string Old;
    std::string_view New;
  } cases[] = {
      {"m\\U2\\u", "m\\H2\\h"},
      {"\\\\U", "\\\\U"},
      {"\\\\\\U", "\\\\\\H"},
      {"U u \\B", "U u \\B"},
      {"end\\", "end\\"},
  };
  // Taken by value because the conversion changes its string in place and the table is const.
  for (auto c : cases) {
    ConvertOldSuperscriptCodes(c.Old);
    EXPECT_EQ(c.Old, c.New);
  }
}

} // namespace
} // namespace vt
