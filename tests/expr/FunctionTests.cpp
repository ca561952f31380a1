// The standard constants and functions at ordinary and boundary arguments.
#include "ExprFixture.h"

#include "expr/StandardFunctions.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace vt {
namespace {

// Marks the rows whose result must be exactly infinite, which the table test compares differently
// from finite ones.
constexpr long double kInf = std::numeric_limits<long double>::infinity();

struct TValueCase {
  const char* text;
  long double expected;
};

TEST_F(ExprTest, Constants)
{
  // Exact comparison is intended for all six constants: pi and e must equal the library's long
  // double values, and kb, Mb and Gb are 2^10, 2^20 and 2^30.
  EXPECT_EQ(Eval("pi"), std::numbers::pi_v<long double>);
  EXPECT_EQ(Eval("e"), std::numbers::e_v<long double>);
  EXPECT_EQ(Eval("inf"), kInf);
  EXPECT_EQ(Eval("kb"), 1024);
  EXPECT_EQ(Eval("Mb"), 1048576);
  EXPECT_EQ(Eval("Gb"), 1073741824);
}

TEST_F(ExprTest, FunctionsAtOrdinaryAndBoundaryArguments)
{
  const long double pi = std::numbers::pi_v<long double>;
  const long double e = std::numbers::e_v<long double>;
  // Several rows pin down a choice of rule. Halves round to the even neighbour, so 2.5 gives 2 and
  // 3.5 gives 4. frac keeps the sign of its argument. fac accepts an argument very close to a
  // whole number, so 5.0000001 counts as 5. bin reads the decimal digits as bits and drops the
  // fraction: 1011.4 becomes 1011, which is 8+2+1 = 11.
  const TValueCase cases[] = {
    {"sin(pi/6)", 0.5L},           {"sin(0)", 0},                 {"cos(pi)", -1},
    {"cos(0)", 1},                 {"tan(pi/4)", 1},              {"cot(pi/4)", 1},
    {"cot(0)", kInf},              {"arctan(1)", pi / 4},         {"arctan(inf)", pi / 2},
    {"arccos(0.5)", pi / 3},       {"arccos(1)", 0},              {"arccos(-1)", pi},
    {"arcsin(0.5)", pi / 6},       {"arcsin(1)", pi / 2},         {"arcsin(-1)", -pi / 2},
    {"sinh(1)", (e - 1 / e) / 2},  {"cosh(0)", 1},                {"cosh(1)", (e + 1 / e) / 2},
    {"tanh(0)", 0},                {"tanh(0.5)", std::tanh(0.5L)}, {"tanh(20000)", 1},  // sinh/cosh: inf/inf
    {"tanh(-20000)", -1},          {"arccosh(1)", 0},             {"arccosh(cosh(2))", 2},
    {"arccosh(inf)", kInf},        {"arcsinh(0)", 0},             {"arcsinh(sinh(3))", 3},
    {"arcsinh(-1e10)", -std::asinh(1e10L)},                        // the textbook form cancels to ln(0)
    {"arctanh(0)", 0},             {"arctanh(0.5)", std::atanh(0.5L)}, {"arctanh(1e-30)", 1e-30L},
    {"arctanh(1)", kInf},          {"arctanh(-1)", -kInf},        {"arctanh(1-1e-17)", kInf},  // within tolerance
    {"log10(1000)", 3},            {"log10(0)", -kInf},           {"log2(1024)", 10},
    {"ln(e)", 1},                  {"ln(1)", 0},                  {"ln(0)", -kInf},
    {"ln(inf)", kInf},             {"sqrt(2)^2", 2},              {"sqrt(0)", 0},
    {"sqrt(inf)", kInf},           {"exp(1)", e},                 {"exp(-inf)", 0},
    {"exp(100000)", kInf},         {"abs(-3)", 3},                {"abs(-inf)", kInf},
    {"ceil(1.2)", 2},              {"ceil(-1.2)", -1},            {"ceil(1e30)", 1e30L},  // the full range
    {"floor(1.8)", 1},             {"floor(-1.2)", -2},           {"floor(-1e30)", -1e30L},
    {"round(2.5)", 2},             {"round(3.5)", 4},             {"round(-2.5)", -2},
    {"round(2.4999)", 2},          {"round(1e30)", 1e30L},        {"frac(2.75)", 0.75L},
    {"frac(-2.75)", -0.75L},       {"frac(3)", 0},                {"fac(0)", 1},
    {"fac(1)", 1},                 {"fac(5)", 120},               {"fac(5.0000001)", 120},
    {"fac(20)", 2432902008176640000.0L}, {"fac(1755)", kInf},     {"fac(1e30)", kInf},  // ends on overflow
    {"bin(0)", 0},                 {"bin(1011)", 11},             {"bin(1111111111111111)", 65535},
    {"bin(1011.4)", 11},           {"rand(0)", 0},                {"randn(0)", 0},
  };
  for (const auto& c : cases) {
    const long double value = Eval(c.text);
    // Infinity needs plain equality, because the difference of two equal infinities is NaN and no
    // tolerance would accept it. Finite results may be off by 4 epsilon, scaled by the expected
    // size once that exceeds 1: 0.5 allows 4 epsilon, 120 allows 480.
    if (std::isinf(c.expected))
      EXPECT_EQ(value, c.expected) << c.text;
    else
      EXPECT_NEAR(value, c.expected, 4 * std::numeric_limits<long double>::epsilon() * std::fmax(1.0L, std::fabs(c.expected)))
        << c.text;
  }
}

TEST_F(ExprTest, FunctionErrorsAreReportedAtTheCall)
{
  // Positions count from 1 and point at the closing parenthesis of the call, so "1+sqrt(-4)"
  // reports 10. The bin rows separate two failures: a digit other than 0 or 1, and a number too
  // long. Seventeen ones fail here, while the sixteen ones in the previous test still give 65535.
  const TErrorCase cases[] = {
    {"sqrt(-1)", "Invalid floating point operation", 8},
    {"ln(-1)", "Invalid floating point operation", 6},
    {"log10(-1)", "Invalid floating point operation", 9},
    {"arcsin(2)", "Invalid floating point operation", 9},
    {"arccos(-2)", "Invalid floating point operation", 10},
    {"arccosh(0.5)", "Invalid floating point operation", 12},
    {"arctanh(2)", "Invalid floating point operation", 10},
    {"sin(inf)", "Invalid floating point operation", 8},
    {"frac(inf)", "Invalid floating point operation", 9},
    {"1+sqrt(-4)", "Invalid floating point operation", 10},
    {"fac(-1)", "Undefined", 7},
    {"fac(2.5)", "Undefined", 8},
    {"fac(inf)", "Undefined", 8},
    {"bin(2)", "Invalid binary number", 6},
    {"bin(-1)", "Invalid binary number", 7},
    {"bin(inf)", "Max 16 bits in binary number", 8},
    {"bin(11111111111111111)", "Max 16 bits in binary number", 22},
  };
  // A row that raises no error at all also fails, because ErrorOf reports it before the
  // comparison.
  ExpectErrors(cases);
}

TEST_F(ExprTest, RandomNumbersStayInTheirRange)
{
  long double sum = 0, sumOfSquares = 0;
  constexpr int kDraws = 4000;
  for (int i = 0; i < kDraws; ++i) {
    const long double u = Eval("rand(10)");
    ASSERT_GE(u, 0);
    // The range is half open: 0 may be drawn, 10 may not. The fatal assertion ends the test at the
    // first bad draw instead of repeating the failure thousands of times.
    ASSERT_LT(u, 10);
    // The argument of randn is the standard deviation; the mean is 0.
    const long double g = Eval("randn(2)");
    sum += g;
    sumOfSquares += g * g;
  }
  // Mean 0 and standard deviation 2: bounds of about six standard errors, so a correct generator never fails.
  EXPECT_NEAR(sum / kDraws, 0, 0.2L);
  // The root mean square about zero serves as the deviation, since the mean is checked just above.
  // Its standard error is about 2/sqrt(8000) = 0.022, against 2/sqrt(4000) = 0.032 for the mean.
  EXPECT_NEAR(std::sqrt(sumOfSquares / kDraws), 2, 0.15L);
}

TEST_F(ExprTest, DescriptionsOfStandardFunctions)
{
  EXPECT_EQ(static_cast<TStandardFunction*>(table.Find("sqrt"))->Description(), "Square root");
  // sin has no description of its own and shows the general text, unlike sqrt.
  EXPECT_EQ(static_cast<TStandardFunction*>(table.Find("sin"))->Description(), "Standard function");
  const auto* root = static_cast<TSymbolicFunction*>(table.Find("num.root"));
  EXPECT_EQ(root->Description(), "Root of expression in x");
  EXPECT_EQ(root->ParameterText(), "expression,x");
  EXPECT_EQ(static_cast<TSymbolicFunction*>(table.Find("num.solve"))->ParameterText(), "equation,x");
  // The dynamic_cast tests the symbol's type as well as its presence; the next line shows that it
  // also evaluates by name like a constant.
  EXPECT_NE(dynamic_cast<TParameterValue*>(table.Find("num.Guess")), nullptr);
  EXPECT_EQ(Eval("num.Guess"), 0.500000001L);
}

} // namespace
} // namespace vt
