/*
 * Turns numbers and symbols into the texts shown to the user. FormatResultValue chooses between
 * fixed and scientific notation, and FormatResultLine builds on it by adding the hexadecimal and
 * binary forms. The scientific results and the plot labels are printed by snprintf and then pass
 * through CompactExponent, while NaN and infinities branch off to NonFiniteText first.
 * SymbolListRow picks a row's texts by the symbol's kind. No state is kept between calls.
 */
#include "expr/windows/EvaluatorText.h"

#include "expr/Symbols.h"
#include "expr/widgets/NumberPicture.h"
#include "foundation/TextFormat.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace vt {
namespace {

std::string NonFiniteText(long double value)
{
  // NaN has to be tested first: it compares false with 0 and would otherwise come out as Infinity.
  if (std::isnan(value)) return LookupString("NaN");
  return value < 0 ? "-" + LookupString("Infinity") : LookupString("Infinity");
}

// printf's exponent ("e+05", "e-10") in the program's form: a capital E, the sign only when negative
// unless forced, and no leading zeros.
std::string CompactExponent(std::string text, bool keepPlus)
{
  const size_t e = text.find_first_of("eE");
  if (e == std::string::npos) return text;
  std::string mantissa = text.substr(0, e);
  const char sign = text[e + 1];
  // Starts after the "e" and its sign, which printf always writes. The loop below leaves at least
  // one digit, so "1e+00" gives "1E0" and "1E-05" gives "1E-5".
  size_t digits = e + 2;
  while (digits + 1 < text.size() && text[digits] == '0') ++digits;
  std::string exponent = "E";
  if (sign == '-' || keepPlus) exponent += sign;
  return mantissa + exponent + text.substr(digits);
}

// The class name of a function the list knows nothing else about, readable rather than mangled.
std::string ClassName(const TSymbol& symbol)
{
  int status = 0;
  // __cxa_demangle allocates its result with malloc, so it must be released with free rather than
  // delete. It returns null on failure, and the mangled name is used then.
  const std::unique_ptr<char, decltype(&std::free)> name(
    abi::__cxa_demangle(typeid(symbol).name(), nullptr, nullptr, &status), &std::free);
  return status == 0 && name ? name.get() : typeid(symbol).name();
}

} // namespace

std::string FormatResultValue(long double value)
{
  if (!std::isfinite(value)) return NonFiniteText(value);
  const long double magnitude = std::fabs(value);
  // Exactly 0 is kept out because its magnitude is below 1e-4. The limits themselves stay in fixed
  // notation, so 1e10 is written with all its digits.
  if (value != 0 && (magnitude < 1e-4L || magnitude > 1e10L)) {
    char text[64];
    std::snprintf(text, sizeof text, "%.14Le", value);
    return CompactExponent(text, true);
  }
  return FormatNumberPicture("0.############", value);
}

std::string FormatResultLine(long double value)
{
  std::string line = FormatResultValue(value);
  // The range test must precede the cast to int32_t below, since converting a value that does not
  // fit is undefined.
  if (!std::isfinite(value) || value < -2147483648.0L || value > 2147483647.0L) return line;
  const long double nearest = std::nearbyint(value);
  // Tolerates rounding errors: 2.99999999 is 1e-8 away from 3 and still gets "Hex: 3", while
  // 2.9999 gets no extra form. The second test leaves out 0 and values that would round to it.
  if (std::fabs(value - nearest) >= 1e-7L || std::fabs(value) <= 0.5L) return line;
  const auto n = static_cast<int32_t>(nearest);
  char hex[16];
  // The unsigned cast gives the two's complement, so -1 prints as FFFFFFFF.
  std::snprintf(hex, sizeof hex, "%X", static_cast<uint32_t>(n));
  line += std::string("     ") + LookupString("Hex:") + " " + hex;
  if (n >= 0 && n <= 255) {
    std::string bits;
    // Goes from the highest bit down to keep leading zeros: 5 becomes 00000101.
    for (int bit = 7; bit >= 0; --bit) bits += (n >> bit) & 1 ? '1' : '0';
    line += std::string("     ") + LookupString("Bin:") + " " + bits;
  }
  return line;
}

std::string FormatPlotLabel(long double value)
{
  if (!std::isfinite(value)) return NonFiniteText(value);
  char text[64];
  // 1e10 is printed as "1E+10", and CompactExponent then drops the plus to give "1E10".
  std::snprintf(text, sizeof text, "%.5LG", value);
  return CompactExponent(text, false);
}

TSymbolListRow SymbolListRow(std::string_view name, const TSymbol& symbol)
{
  const std::string plain(name);
  // The static casts below rely on Kind() matching the object's real class.
  switch (symbol.Kind()) {
  case TSymbolKind::Value:
    return {plain, FormatResultValue(static_cast<const TSymbolValue&>(symbol).Value)};
  case TSymbolKind::Expression:
    return {plain, static_cast<const TSymbolExpression&>(symbol).Text};
  case TSymbolKind::Symbolic: {
    const auto& function = static_cast<const TSymbolicFunction&>(symbol);
    return {plain + "(" + function.ParameterText() + ")", function.Description()};
  }
  case TSymbolKind::Function:
    // The Function kind covers several classes, so the real one is found by dynamic_cast. A class
    // that is neither of the two is described by its class name.
    if (const auto* standard = dynamic_cast<const TStandardFunction*>(&symbol))
      return {plain + "(x)", standard->Description()};
    if (const auto* user = dynamic_cast<const TExpressionFunction*>(&symbol))
      return {plain + "(" + user->ParameterName + ")", user->Text};
    return {plain + "(x)", ClassName(symbol)};
  }
  return {plain, {}};
}

} // namespace vt
