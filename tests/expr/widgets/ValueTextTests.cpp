// Reading typed text as numbers and the checked conversion to stored integers.
#include "expr/widgets/ValueText.h"

#include "expr/ExpressionEval.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vt {
namespace {

struct TReadCase {
  const char* text;
  bool simple;
  bool valid;
  long double value;  // when valid
};

TEST(ValueTextTest, IntegerTextsFollowTheToleranceAndRejectNonFiniteResults)
{
  const TReadCase cases[] = {
      {"12/4", false, true, 3},
      {"10/4", false, false, 0},  // 2.5 is no integer
      {"2.00005", false, true, 2}, // within the tolerance
      {"2.0002", false, false, 0},
      {"1e30", false, true, 1e30L}, // an integer, far outside int32: the box clamps it, nothing converts it
      {"1/0", false, false, 0},    // infinity is no integer
      {"", false, false, 0},
      {" 12 ", true, true, 12},
      {"-7", true, true, -7},
      {"2*3", true, false, 0},
      {"1e3", true, false, 0},
      {"99999999999999999999999", true, true, 99999999999999999999999.0L},
  };
  for (const TReadCase& c : cases) {
    const TValueReading reading = ReadIntegerText(c.text, c.simple);
    EXPECT_EQ(reading.Valid, c.valid) << c.text;
    if (c.valid) {
      EXPECT_EQ(reading.Value, c.value) << c.text;
    } else {
      EXPECT_FALSE(reading.Message.empty()) << c.text;
    }
  }
  EXPECT_EQ(ReadIntegerText("2.5", false).Message, "Value must be integer");
  EXPECT_EQ(ReadIntegerText("", false).Message, "Expression is empty");
}

TEST(ValueTextTest, RealTextsKeepInfinityAndRejectNotANumber)
{
  const TReadCase cases[] = {
      {"210/4", false, true, 52.5L},
      {"1,5", true, true, 1.5L},
      {"1,5,5", true, false, 0},
      {"2*pi", true, false, 0},
  };
  for (const TReadCase& c : cases) {
    const TValueReading reading = ReadFloatText(c.text, c.simple);
    EXPECT_EQ(reading.Valid, c.valid) << c.text;
    if (c.valid) {
      EXPECT_EQ(reading.Value, c.value) << c.text;
    }
  }
  const TValueReading infinite = ReadFloatText("1/0", false);
  ASSERT_TRUE(infinite.Valid);
  EXPECT_TRUE(std::isinf(infinite.Value) && infinite.Value > 0);

  // A symbol holding not-a-number reaches the box without any evaluation error on the way.
  TSymbolTable table;
  AddStandardSymbols(table);
  table.Define("undefinedResult", std::make_shared<TSymbolValue>(std::numeric_limits<long double>::quiet_NaN()));
  EXPECT_FALSE(ReadFloatText("undefinedResult", false, &table).Valid);
  EXPECT_FALSE(ReadIntegerText("undefinedResult", false, &table).Valid);

  const TValueReading fault = ReadFloatText("2+*3", false);
  EXPECT_FALSE(fault.Valid);
  EXPECT_GT(fault.ErrorPosition, 0u);
}

TEST(ValueTextTest, ConversionToInt32ChecksFinitenessAndRange)
{
  const long double nan = std::numeric_limits<long double>::quiet_NaN();
  const long double inf = std::numeric_limits<long double>::infinity();
  EXPECT_EQ(CheckedRoundToInt32(nan), std::nullopt);
  EXPECT_EQ(CheckedRoundToInt32(inf), std::nullopt);
  EXPECT_EQ(CheckedRoundToInt32(-inf), std::nullopt);
  EXPECT_EQ(CheckedRoundToInt32(1e100L), std::nullopt);
  EXPECT_EQ(CheckedRoundToInt32(2147483647.4L), 2147483647);
  EXPECT_EQ(CheckedRoundToInt32(2147483647.5L), std::nullopt);  // rounds to 2^31
  EXPECT_EQ(CheckedRoundToInt32(-2147483648.5L), -2147483648);   // halves to even
  EXPECT_EQ(CheckedRoundToInt32(2.5L), 2);
  EXPECT_EQ(CheckedRoundToInt32(3.5L), 4);
}

TEST(ValueTextTest, StoredUnitLimitKeepsPositionPlusSizeInsideInt32)
{
  // A box in millimetres (2520 units each) at its limit stores a size that can be added to a position of
  // the same size.
  const long double limit = StoredUnitsLimit(2520);
  const std::optional<int32_t> stored = CheckedRoundToInt32(limit * 2520);
  ASSERT_TRUE(stored);
  EXPECT_LE(int64_t(*stored) * 2, int64_t(std::numeric_limits<int32_t>::max()));
}

} // namespace
} // namespace vt
