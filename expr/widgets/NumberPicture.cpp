#include "expr/widgets/NumberPicture.h"

#include <cmath>
#include <cstdio>

namespace vt {

namespace {

constexpr long double PlainNotationLimit = 1e15L;

struct TPicture {
  int IntegerDigits = 0;   // "0" before the point: the least number of integer digits
  int FixedDecimals = 0;   // "0" after the point
  int OptionalDecimals = 0;  // "#" after the point
};

TPicture ParsePicture(std::string_view picture)
{
  TPicture parsed;
  bool afterPoint = false;
  for (const char c : picture) {
    if (c == '.') {
      afterPoint = true;
    } else if (c == '0') {
      if (afterPoint) {
        // A "0" after a "#" still makes every decimal up to it fixed.
        parsed.FixedDecimals += parsed.OptionalDecimals + 1;
        parsed.OptionalDecimals = 0;
      } else {
        ++parsed.IntegerDigits;
      }
    } else if (c == '#' && afterPoint) {
      ++parsed.OptionalDecimals;
    }
  }
  return parsed;
}

// 15 significant digits with an exponent and without trailing zeros: "1E100", "-2.5E20", "1.5E-7".
std::string Scientific(long double value)
{
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.14LE", value);
  std::string text = buffer;
  const size_t e = text.find('E');
  std::string mantissa = text.substr(0, e);
  std::string exponent = text.substr(e + 1);
  if (mantissa.find('.') != std::string::npos) {
    while (mantissa.back() == '0') mantissa.pop_back();
    if (mantissa.back() == '.') mantissa.pop_back();
  }
  const bool negativeExponent = exponent.front() == '-';
  exponent.erase(0, 1);
  while (exponent.size() > 1 && exponent.front() == '0') exponent.erase(0, 1);
  return mantissa + 'E' + (negativeExponent ? "-" : "") + exponent;
}

} // namespace

std::string FormatNumberPicture(std::string_view picture, long double value)
{
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
  if (std::fabs(value) >= PlainNotationLimit) return Scientific(value);

  const TPicture parsed = ParsePicture(picture);
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*Lf", parsed.FixedDecimals + parsed.OptionalDecimals, value);
  std::string text = buffer;

  bool negative = false;
  if (text.front() == '-') {
    negative = true;
    text.erase(0, 1);
  }
  size_t point = text.find('.');
  if (point != std::string::npos) {
    size_t keep = text.size();
    while (keep > point + 1 + parsed.FixedDecimals && text[keep - 1] == '0') --keep;
    if (keep == point + 1) keep = point;
    text.resize(keep);
  }
  point = text.find('.');
  const size_t integerEnd = point == std::string::npos ? text.size() : point;
  // "%f" writes at least one integer digit; the picture may ask for fewer ("#.#") or more ("00.0").
  if (parsed.IntegerDigits == 0 && integerEnd == 1 && text.front() == '0') {
    text.erase(0, 1);
  } else if (static_cast<int>(integerEnd) < parsed.IntegerDigits) {
    text.insert(0, parsed.IntegerDigits - integerEnd, '0');
  }
  // A value that rounds to zero is written without its sign.
  const bool allZero = text.find_first_not_of("0.") == std::string::npos;
  if (text.empty()) text.push_back('0');
  return negative && !allZero ? std::string("-").append(text) : text;
}

} // namespace vt
