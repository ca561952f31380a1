// Numbers written after a picture, and read back by the entry boxes as the same number.
#include "expr/widgets/NumberPicture.h"

#include "expr/ExpressionEval.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vt {
namespace {

// Two kinds of check cover FormatNumberPicture. The first compares its text for a picture and a
// value with the exact digits expected, and the second passes the text to Evaluate and compares
// the number that comes back with the one written.
TEST(NumberPictureTest, PicturesWriteTheirDigits)
{
  struct TCase {
    const char* picture;
    long double value;
    const char* text;
  };
  // Halves go to the even digit, so 213.5 gives 214 but 212.5 gives 212, and a value that rounds
  // to zero loses its minus sign.
  const TCase cases[] = {
      {"0.##", 2.5L, "2.5"},   {"0.##", 2, "2"},          {"0.##", 0.004L, "0"},     {"0.##", -0.001L, "0"},
      {"0.##", 1.005L, "1"},   {"0.##", 52.499L, "52.5"}, {"0.##", -3.14159L, "-3.14"},
      {"0.00", 2, "2.00"},     {"0.0", 210, "210.0"},     {"0", 213.5L, "214"},      {"0", 212.5L, "212"},
      {"#.#", 0.5L, ".5"},     {"00.0", 1.25L, "01.2"},   {"0.#0", 1.5L, "1.50"},
      {"0.##", 1e100L, "1E100"}, {"0.##", -2.5e20L, "-2.5E20"}, {"0.##", 123456789012345.67L, "123456789012345.67"},
  };
  for (const TCase& c : cases) EXPECT_EQ(FormatNumberPicture(c.picture, c.value), c.text) << c.picture << " " << double(c.value);
}

TEST(NumberPictureTest, WrittenNumbersReadBackAsTheSameNumber)
{
  for (const long double value : {0.25L, 1e15L, 1e100L, -2.75L, 123.45L, 1.5e300L}) {
    const std::string text = FormatNumberPicture("0.##", value);
    const long double back = Evaluate(text, &GlobalSymbolTable());
    // The ratio is compared because one absolute tolerance could not serve both 0.25 and 1.5e300.
    EXPECT_NEAR(double(back / value), 1.0, 1e-2) << text;
  }
}

} // namespace
} // namespace vt
