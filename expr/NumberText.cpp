// Most numbers typed into a dialog are short ("210", "2.5", "1e3"). Those with at most 19 significant digits
// and a decimal exponent within +-27 convert exactly on a fast path: the digits fit the 64-bit mantissa,
// 10^27 is the largest power of ten an x87 extended holds exactly, and one multiplication or division of
// two exact values rounds correctly. Everything else goes through the C library in the "C" locale.
#include "expr/NumberText.h"

#include "expr/FloatingPoint.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace vt {
namespace {

constexpr int kExactPowers = 27;
constexpr int kMantissaDigits = 19;

constexpr std::array<long double, kExactPowers + 1> kPowersOfTen = [] {
  std::array<long double, kExactPowers + 1> powers{};
  long double p = 1;
  for (auto& power : powers) {
    power = p;
    p *= 10;
  }
  return powers;
}();

long double ConvertWithCLibrary(std::string_view text)
{
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
  const std::string terminated(text);
  return strtold_l(terminated.c_str(), nullptr, cLocale);
}

} // namespace

std::optional<long double> DecimalTextToValue(std::string_view text)
{
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';

  uint64_t mantissa = 0;
  int significant = 0;
  int scale = 0;  // decimal exponent of the mantissa's last digit
  bool anyDigit = false;
  bool fitsMantissa = true;
  bool inFraction = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '.' && !inFraction) {
      inFraction = true;
      continue;
    }
    if (c < '0' || c > '9') break;
    anyDigit = true;
    if (mantissa == 0 && c == '0') {
      if (inFraction) --scale;
      continue;
    }
    if (significant == kMantissaDigits) {
      fitsMantissa = false;
      continue;
    }
    mantissa = mantissa * 10 + static_cast<uint64_t>(c - '0');
    ++significant;
    if (inFraction) --scale;
  }
  if (!anyDigit) return std::nullopt;

  int exponent = 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool negativeExponent = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negativeExponent = text[i++] == '-';
    const size_t digitsStart = i;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
      if (exponent < 100000) exponent = exponent * 10 + (text[i] - '0');  // far beyond any finite value
    if (i == digitsStart) return std::nullopt;
    if (negativeExponent) exponent = -exponent;
  }
  if (i != text.size()) return std::nullopt;

  long double value;
  const int decimalExponent = scale + exponent;
  if (mantissa == 0) {
    value = 0;
  } else if (fitsMantissa && decimalExponent >= -kExactPowers && decimalExponent <= kExactPowers) {
    const auto exact = static_cast<long double>(mantissa);
    value = decimalExponent >= 0 ? exact * kPowersOfTen[decimalExponent] : exact / kPowersOfTen[-decimalExponent];
  } else {
    value = ConvertWithCLibrary(text.substr(negative ? 1 : 0));
    if (std::isinf(value)) return std::nullopt;
  }
  return negative ? -value : value;
}

} // namespace vt
