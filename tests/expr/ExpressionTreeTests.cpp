// An expression read once into a program must give, at every value of its variable, exactly what the
// parser gives for the text: the same bits, or a failure where the parser fails.
#include "ExprFixture.h"

#include "expr/ExpressionTree.h"
#include "expr/FloatingPoint.h"
#include "expr/SymbolTable.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

namespace vt {
namespace {

// Runs each text through both the parser and a built tree, against one symbol table in which x is
// rebound from point to point. An exception on either side becomes an empty optional, so failures
// are compared like values. Results match bit for bit, which tells -0 from 0 where == would not;
// two NaNs match whatever their bits.
bool SameBits(long double a, long double b)
{
  if (std::isnan(a) && std::isnan(b)) return true;
  return std::memcmp(&a, &b, 10) == 0;  // the 80 bits of the value, not the padding
}

class ExpressionTreeTest : public ExprTest {
protected:
  std::optional<long double> Textual(const std::string& text)
  {
    try {
      return Eval(text);
    } catch (const Exception&) {
      // The invalid-operation flag is sticky, so it is cleared lest this failure carry over into
      // the next evaluation.
      ClearInvalidOperation();
      return std::nullopt;
    }
  }
  std::optional<long double> FromTree(const TExpressionTree& tree)
  {
    try {
      return tree.Evaluate();
    } catch (const Exception&) {
      ClearInvalidOperation();
      return std::nullopt;
    }
  }
};

TEST_F(ExpressionTreeTest, GivesTheParsersValueAtEveryPoint)
{
  const char* const texts[] = {
    "x^3-x-1", "-x", "-x^2", "x-x", "0-x", "x*0", "2^3^2", "x^-2", "x^0", "x^2.5", "(-8)^x", "x^x",
    "x%3", "-7%x", "x/0", "0/x", "1/x", "x=2", "x#2", "x>1", "x<1 | x>2", "x>0 & x<3", "0.1+0.2=0.3",
    "sin(x)+sqrt(x)", "ln(x)*cos(x/2)", "abs(-x)^2", "floor(x)+round(x)-frac(x)", "exp(x)-exp(x)",
    "((x+1)*(x-1", "x;garbage(", "$FF+x", "1,5*x", "2*-3+x", "pi*x^2", "fac(x)", "bin(x)", "inf-x",
    "x*inf", "arctanh(x)", "  x  *  2  ",
  };
  const long double points[] = {0, -0.0L, 1, -1, 2, 0.5L, -2.5L, 3, 1e300L, -1e-300L,
                                std::numeric_limits<long double>::infinity(), 5};
  // x must be bound before Build, which refuses unknown names while UndefinedIsError is true.
  TTemporaryBinding x(table, "x", 0);
  for (const char* text : texts) {
    // Built once per text, so each later SetValue has to reach the existing tree.
    const auto tree = TExpressionTree::Build(text, table);
    ASSERT_TRUE(tree) << text;
    for (const long double point : points) {
      x.SetValue(point);
      const std::optional<long double> expected = Textual(text);
      const std::optional<long double> actual = FromTree(*tree);
      // Must stop here on a mismatch: *actual is read below after checking expected alone.
      ASSERT_EQ(actual.has_value(), expected.has_value()) << text << " at " << static_cast<double>(point);
      if (expected) {
        EXPECT_TRUE(SameBits(*actual, *expected)) << text << " at " << static_cast<double>(point);
      }
    }
  }
}

TEST_F(ExpressionTreeTest, LeavesTextsThatDefineCallOutOrFailToTheParser)
{
  // The closing 0 supplies the value without which a text of definitions raises an error.
  Eval(":f(t)=t*2; :g()=3; 0");
  TTemporaryBinding x(table, "x", 1);
  // "y" comes after ":y=x; y" and must still be refused, so Build may not carry out the
  // definition.
  for (const char* text : {":y=x; y", "f(x)", "g+x", "num.root(x-t, t)", "x+", "x x", "*x", "y", "sin x",
                           "1e+", "x+()", ""})
    EXPECT_FALSE(TExpressionTree::Build(text, table)) << text;
}

TEST_F(ExpressionTreeTest, AMissingNameIsZeroWhereTheTableAllowsIt)
{
  table.UndefinedIsError = false;
  const auto tree = TExpressionTree::Build("nothing+2", table);
  ASSERT_TRUE(tree);
  EXPECT_EQ(tree->Evaluate(), 2);
}

} // namespace
} // namespace vt
