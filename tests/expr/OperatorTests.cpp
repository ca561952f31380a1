// Precedence, associativity and results of the twelve operators, and the number formats.
#include "ExprFixture.h"

#include "expr/NumberText.h"
#include "expr/Operators.h"

#include <clocale>
#include <cmath>
#include <limits>

namespace vt {
namespace {

struct TValueCase {
  const char* text;
  long double expected;
};

TEST_F(ExprTest, PrecedenceAndLeftAssociativity)
{
  const TValueCase cases[] = {
    {"1+2*3", 7},        {"(1+2)*3", 9},       {"2*3+1", 7},
    {"-2^2", -4},        {"2^3^2", 64},        {"2^-1", 0.5L},     // "^" is left-associative: (2^3)^2
    {"8-3-2", 3},        {"8/4/2", 1},         {"2*3^2", 18},      // "-" and "/" from the left
    {"7-2*3", 1},        {"-2*3", -6},         {"--3", 3},          // the leading "-" negates the first term
    {"2*-3", -6},        {"2+-3", -1},         {"1+2=3", 1},        // a sign after an operator is the number's
    {"2=1+1", 1},        {"1+1>1", 1},         {"3<2+2", 1},        // "=" binds looser than "+"
    {"1=1|0", 1},        {"0=1&1", 0},         {"1|0&0", 0},        // "|" and "&" share the lowest level
    {"1&0|1", 1},        {"0|0", 0},           {"2&3", 1},
    {"0.1+0.2=0.3", 1},  {"0.1+0.2#0.3", 0},   {"1<1", 0},
    {"1>1", 0},          {"2>1 & 3>2", 1},     {"1<2", 1},
    {"2^3*2", 16},       {"2*2^3", 16},        {"12/3*2", 8},
    {"6%4*2", 4},        {"-7%3", -1},         {"7%3", 1},
    {"7%-3", 1},         {"2^0.5^2", 2},       {"10-2^3", 2},
    {" 1 + 2 ", 3},      {"\t2\r\n*3", 6},     {"(((4)))", 4},
    {"(2+3", 5},         {"2+3)*4", 5},        {"1+2;x", 3},
  };
  for (const auto& c : cases) EXPECT_NEAR(Eval(c.text), c.expected, 1e-15L) << c.text;
}

TEST_F(ExprTest, PowerRules)
{
  const TValueCase cases[] = {
    {"0^0", 1},       {"5^0", 1},        {"0^2", 0},        {"0^0.5", 0},
    {"(-2)^3", -8},   {"(-2)^-2", 0.25L}, {"3^40", 12157665459056928801.0L},  // exact by squaring
    {"4^0.5", 2},     {"0^-1", std::numeric_limits<long double>::infinity()},
    {"10^5000", std::numeric_limits<long double>::infinity()},  // overflow gives infinity
  };
  for (const auto& c : cases) EXPECT_EQ(Eval(c.text), c.expected) << c.text;
  EXPECT_EQ(Power(-2, 2147483647.0L), -std::numeric_limits<long double>::infinity());
  EXPECT_EQ(Power(1, -2147483647.0L), 1);
}

TEST(Operators, EqualityToleranceIsRelativeAboveOne)
{
  EXPECT_TRUE(EqualWithinTolerance(1e20L, 1e20L + 1e3L));     // 1e-17 relative
  EXPECT_FALSE(EqualWithinTolerance(1e20L, 1e20L + 1e5L));    // 1e-15 relative
  EXPECT_TRUE(EqualWithinTolerance(1e-30L, 0));               // absolute 1e-16 near zero
  EXPECT_FALSE(EqualWithinTolerance(2e-16L, 0));
}

TEST_F(ExprTest, InfinitiesAreOrdinaryValues)
{
  const long double inf = std::numeric_limits<long double>::infinity();
  const TValueCase cases[] = {
    {"1/0", inf}, {"-1/0", -inf}, {"inf+1", inf}, {"-inf", -inf}, {"1/inf", 0}, {"inf>1", 1},
  };
  for (const auto& c : cases) EXPECT_EQ(Eval(c.text), c.expected) << c.text;
}

TEST_F(ExprTest, NumberFormats)
{
  const TValueCase cases[] = {
    {"42", 42},            {"1.5", 1.5L},          {"1,5", 1.5L},          {".5", 0.5L},
    {",25", 0.25L},        {"5.", 5},              {"1e3", 1000},          {"1E3", 1000},
    {"2.5e-3", 0.0025L},   {"1e+2", 100},          {"-1.5", -1.5L},        {"007", 7},
    {"$ff", 255},          {"$FF", 255},           {"$ff+1", 256},         {"$7FFFFFFF", 2147483647},
    {"$FFFFFFFF", -1},     {"$80000000", -2147483648.0L},                  {"1e-5000", 0},
    {"12345678901234567890123", 12345678901234567890123.0L},              // more digits than fit
    {"0.1", 0.1L},         {"123456789.123456789", 123456789.123456789L}, {"1e4000", 1e4000L},
  };
  for (const auto& c : cases) EXPECT_EQ(Eval(c.text), c.expected) << c.text;
}

TEST(NumberText, IgnoresTheProcessLocale)
{
  // Under a locale with a decimal comma the C library would stop reading "1.5" at the point.
  const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
  bool switched = false;
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"})
    if (!switched) switched = std::setlocale(LC_NUMERIC, name) != nullptr;
  if (!switched) GTEST_SKIP() << "no locale with a decimal comma is installed";
  EXPECT_EQ(DecimalTextToValue("1.5e-300"), 1.5e-300L);  // beyond the exact fast path
  EXPECT_EQ(DecimalTextToValue("1.5"), 1.5L);
  std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(NumberText, RejectsIncompleteNumbers)
{
  for (const char* text : {"", ".", "-", "1e", "1e+", "e5", "1.2.3", "1e5e", "1-", "--1", "1.5,", "0x10", "inf"})
    EXPECT_FALSE(DecimalTextToValue(text)) << text;
  EXPECT_FALSE(DecimalTextToValue("1e5000"));  // overflows the extended range
}

} // namespace
} // namespace vt
