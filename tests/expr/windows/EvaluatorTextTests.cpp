// The result line, the plot's labels and the symbol list's rows.
#include "expr/windows/EvaluatorText.h"

#include "expr/ExpressionEval.h"
#include "expr/SymbolTable.h"

#include <gtest/gtest.h>

#include <limits>

namespace vt {
namespace {

// Compares three formatters with fixed texts: the result line, the plot's labels and the rows of
// the symbol list. In the result line the hexadecimal part uses the nearest integer, so
// 3.00000000001 shows 3, and negative values appear in 32-bit two's complement, so -1 shows
// FFFFFFFF. The binary part is padded to eight digits and is present for 255 but gone at 256.
TEST(EvaluatorText, ResultLines)
{
  constexpr long double Infinity = std::numeric_limits<long double>::infinity();
  const struct {
    long double Value;
    const char* Line;
  } cases[] = {
    {255, "255     Hex: FF     Bin: 11111111"},
    {3.00000000001L, "3.00000000001     Hex: 3     Bin: 00000011"},
    {256, "256     Hex: 100"},
    {-1, "-1     Hex: FFFFFFFF"},
    {-2147483648.0L, "-2147483648     Hex: 80000000"},
    {2147483648.0L, "2147483648"},       // beyond 32 bits: no hexadecimal form
    {0.5, "0.5"},                        // not above 0.5
    {0, "0"},
    {12.25, "12.25"},                    // not integral
    {1e11, "1.00000000000000E+11"},
    {-0.00001L, "-1.00000000000000E-5"},
    {1e10, "10000000000"},               // the bound itself is still written out
    {Infinity, "Infinity"},
    {-Infinity, "-Infinity"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatResultLine(c.Value), c.Line) << static_cast<double>(c.Value);
}

TEST(EvaluatorText, PlotLabelsTakeFiveSignificantDigits)
{
  // Five significant digits turn 123456 into 1.2346E5 and -12.34567 into -12.346.
  const struct {
    long double Value;
    const char* Label;
  } cases[] = {
    {-10, "-10"}, {0.5, "0.5"}, {-12.34567L, "-12.346"}, {1e10, "1E10"}, {1e-5L, "1E-5"}, {123456, "1.2346E5"},
    {1e1000L, "1E1000"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatPlotLabel(c.Value), c.Label);
}

TEST(EvaluatorText, SymbolRowsByKind)
{
  TSymbolTable table;
  AddStandardSymbols(table);
  // One definition of each kind: a value, a function without parameters and a function of t. The
  // closing 0 is the expression to evaluate. The rows below show a value as its number and a
  // function as its text.
  Evaluate(":r = 3; :area() = pi*r^2; :f(t) = t^2+1; 0", &table);
  const struct {
    const char* Name;
    const char* Symbol;
    const char* Description;
  } cases[] = {
    {"r", "r", "3"},
    {"area", "area", "pi*r^2"},
    {"f", "f(t)", "t^2+1"},
    {"num.root", "num.root(expression,x)", "Root of expression in x"},
    {"num.solve", "num.solve(equation,x)", "Solve equation in x"},
  };
  for (const auto& c : cases) {
    const TSymbolListRow row = SymbolListRow(c.Name, *table.Find(c.Name));
    EXPECT_EQ(row.Symbol, c.Symbol);
    EXPECT_EQ(row.Description, c.Description);
  }
  // For a built-in function the test fixes only the symbol text; its description just has to
  // exist.
  EXPECT_EQ(SymbolListRow("sin", *table.Find("sin")).Symbol, "sin(x)");
  EXPECT_FALSE(SymbolListRow("sin", *table.Find("sin")).Description.empty());
}

} // namespace
} // namespace vt
