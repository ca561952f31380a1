// The four solvers on functions with known minima and roots, their errors, and what they leave behind.
#include "ExprFixture.h"

#include <cmath>
#include <limits>

namespace vt {
namespace {

constexpr long double kInf = std::numeric_limits<long double>::infinity();

TEST_F(ExprTest, SolversFindKnownMinimaAndRoots)
{
  struct TCase {
    const char* text;
    long double expected;
    long double tolerance;
  };
  const TCase cases[] = {
    {"num.root(x^2-2, x)", std::sqrt(2.0L), 1e-15L},
    {"num.root(x^3-x-1, x)", 1.32471795724474602596L, 1e-15L},  // the plastic number
    {"num.root(cos(x)-x, x)", 0.73908513321516064166L, 1e-15L},
    {"num.root(ln(x), x)", 1, 1e-15L},
    {"num.solve(x^2=4, x)", 2, 1e-15L},
    {"num.solve(exp(x) = 2, x)", std::log(2.0L), 1e-15L},
    {"num.min((x-3)^2+1, x)", 1, 1e-15L},
    {"num.min(cosh(x-1), x)", 1, 1e-15L},
    {"num.argmin((x-3)^2, x)", 3, 1e-8L},      // a flat minimum is located only to about sqrt(epsilon)
    {"num.argmin(abs(x+2.5), x)", -2.5L, 1e-15L},
    {"num.min(x^2, x)", 0, 0},                 // results below 1e-100 become 0
    {"num.argmin(-x, x)", kInf, 0},            // and beyond 1e100 infinity
    {"num.min(-x, x)", -kInf, 0},
    {"2*num.root(y-3, y)+1", 7, 1e-15L},       // a solver is an operand like any other
  };
  for (const auto& c : cases) {
    const long double value = Eval(c.text);
    if (c.tolerance == 0)
      EXPECT_EQ(value, c.expected) << c.text;
    else
      EXPECT_NEAR(value, c.expected, c.tolerance) << c.text;
  }
}

TEST_F(ExprTest, RootsMeetTheTolerance)
{
  // What a root promises: the absolute value of the expression there is at most 1e-5.
  for (const char* expression : {"x^2-2", "sin(x)-0.3", "x^5-3*x+1", "1/x-4"}) {
    // ":x=num.root(...);" defines x as the root, and the rest of the text evaluates the expression there.
    const long double residual = Eval(std::string(":x=num.root(") + expression + ", x); " + expression);
    EXPECT_LE(std::fabs(residual), 1e-5L) << expression;
  }
}

TEST_F(ExprTest, SolverVariableIsPutBack)
{
  Eval(":x=5; 1");
  EXPECT_NEAR(Eval("num.root(x^2-2, x)"), 1.41421L, 1e-5L);
  EXPECT_EQ(Eval("x"), 5);
  EXPECT_THROW(Eval("num.root(x^2+1, x)"), EExpressionError);
  EXPECT_EQ(Eval("x"), 5);
  EXPECT_THROW(Eval("num.root(1+*x, x)"), EExpressionError);
  EXPECT_EQ(Eval("x"), 5);
  // A temporary variable that did not exist before is removed again, even when the text redefines it.
  Eval("num.root((:t=1)t-2+t, t)");
  EXPECT_EQ(table.Find("t"), nullptr);
}

TEST_F(ExprTest, SolversStartFromTheGuess)
{
  EXPECT_NEAR(Eval("num.root(x^2-4, x)"), 2, 1e-15L);
  Eval(":num.Guess=-3; 0");
  EXPECT_NEAR(Eval("num.root(x^2-4, x)"), -2, 1e-15L);
  EXPECT_NEAR(Eval("num.root(num.Guess^2-1, num.Guess)"), -1, 1e-15L);  // the guess itself as the variable
  EXPECT_EQ(Eval("num.Guess"), -3);
}

TEST_F(ExprTest, SolverErrors)
{
  const TErrorCase cases[] = {
    {"num.root(x^2+1, x)", "No solution found, try changing starting guess", 18},
    {"num.root(x^2", ", expected", 13},
    {"num.root(x))", ", expected", 11},
    {"num.root(x, 2)", "Name expected", 13},
    {"num.root(x, x y)", ") expected", 15},
    {"num.solve(x^2, x)", "= not found", 14},              // two before the variable
    {"num.solve(x=1=2, x)", "Extra = found", 14},           // at the second "="
    {"num.root(1+*x, x)", "Unable to evaluate guess: Unexpected character: *", 13},
    {"num.solve(x=1+*x, x)", "Unable to evaluate guess: Unexpected character: *", 16},
    {"num.root(undefinedname, x)", "Unable to evaluate guess: Undefined symbol: undefinedname", 24},
    {"num.root(sqrt(x-1), x)", "Unable to evaluate guess: Invalid floating point operation", 19},
    {"num.root(0/0+x, x)", "Invalid floating point operation", 17},  // a plain error, placed at the call
  };
  ExpectErrors(cases);
  Eval(":num.Guess()=1; 0");
  EXPECT_EQ(ErrorOf("num.root(x, x)").message, "Guess undefined");
  table.Remove("num.Guess");
  EXPECT_EQ(ErrorOf("num.root(x, x)").position, 14u);
}

} // namespace
} // namespace vt
