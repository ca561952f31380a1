// The texts of the evaluator window and the plot: the result line, the symbol list's rows and the plot's
// axis labels. Plain functions, so that the formats can be checked without a window.
//
// Results are written with up to 12 decimals ("0.############") unless they are not 0 and below 1e-4 or
// above 1e10 in magnitude; those take scientific notation with 15 significant digits ("1.00000000000000E+11").
// An integral result of more than 0.5 in magnitude that fits 32 bits adds its hexadecimal form (negative
// numbers as their 32-bit two's complement), and one of 0..255 its eight binary digits. Infinite results
// are written "Infinity" or "-Infinity" and never get the other forms.
#pragma once

#include <string>
#include <string_view>

namespace vt {

class TSymbol;

std::string FormatResultValue(long double value);
// The value followed by "     Hex: FF" and "     Bin: 11111111" where they apply.
std::string FormatResultLine(long double value);
// General format with 5 significant digits, the shortest of fixed and scientific ("0.5", "1E10", "-12.346").
std::string FormatPlotLabel(long double value);

struct TSymbolListRow {
  std::string Symbol;
  std::string Description;
};
// How the symbol list shows a symbol: a value by its value, an expression or user function by its text, a
// function by its name with its parameters and its description.
TSymbolListRow SymbolListRow(std::string_view name, const TSymbol& symbol);

} // namespace vt
