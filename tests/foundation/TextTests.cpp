// Code page conversion, message formatting and rounding.
#include "foundation/CodePage.h"
#include "foundation/Rounding.h"
#include "foundation/TextFormat.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

// The string covers bytes 1 to 255, including those that code page 1252 leaves undefined, such as
// 0x81 and 0x9D. These must survive too, so both conversions have to agree on a character for
// them.
TEST(CodePage, RoundTripsEveryByte)
{
  std::string all;
  // The counter is an int so that it can reach 256 and end the loop.
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
}

TEST(CodePage, MapsTheHighRangeAndReplacesUnmappable)
{
  EXPECT_EQ(Cp1252ToUtf8("\x80"), "\xE2\x82\xAC");      // euro sign
  EXPECT_EQ(Cp1252ToUtf8("\xE9"), "\xC3\xA9");          // e acute
  EXPECT_EQ(Utf8ToCp1252("\xE2\x88\x9E"), "?");         // infinity has no 1252 byte
  EXPECT_EQ(Utf8ToCp1252("a\xC3"), "a?");               // truncated sequence
}

TEST(TextFormat, FillsPlaceholdersSafely)
{
  // The argument lists stay valid through the loop: their backing arrays live as long as cases,
  // and the views point at string literals.
  struct Case { const char* pattern; std::initializer_list<std::string_view> args; const char* expected; };
  const Case cases[] = {
    {"Page %d", {"3"}, "Page 3"},
    {"Error opening \"%s\" - %s", {"a.vtl", "No such file"}, "Error opening \"a.vtl\" - No such file"},
    {"%s %s %s", {"x"}, "x  "},               // missing arguments become empty
    {"100%%", {}, "100%"},
    {"%5.2f and %q", {"1.5"}, "1.5 and %q"},  // flags accepted, unknown conversions copied
    {"trailing %", {}, "trailing %"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatText(c.pattern, c.args), c.expected) << c.pattern;
}

TEST(Rounding, HalvesToEvenAndSaturates)
{
  // A tie goes to the even neighbour, so 1.5 and 2.5 both give 2.
  EXPECT_EQ(RoundInt(0.5), 0);
  EXPECT_EQ(RoundInt(1.5), 2);
  EXPECT_EQ(RoundInt(2.5), 2);
  EXPECT_EQ(RoundInt(-2.5), -2);
  EXPECT_EQ(RoundInt(1e20), INT32_MAX);
  EXPECT_EQ(RoundInt(-1e20), INT32_MIN);
  EXPECT_EQ(RoundInt(std::nan("")), 0);
}

} // namespace
} // namespace vt
