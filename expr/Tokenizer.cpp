#include "expr/Tokenizer.h"

#include "expr/ExpressionError.h"
#include "expr/NumberText.h"
#include "foundation/TextFormat.h"

#include <cstdint>
#include <string>

namespace vt {
namespace {

int HexDigitValue(char c)
{
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool IsDecimalNumberChar(char c)
{
  return IsDigit(c) || c == ',' || c == '.' || c == 'E' || c == 'e';
}

[[noreturn]] void ThrowInvalidNumber(size_t position)
{
  throw EExpressionError(LookupString("Invalid number format"), position);
}

} // namespace

void TTextCursor::SkipBlanks()
{
  while (!AtEnd() && IsBlank(Text[Position - 1])) ++Position;
}

std::string_view TTextCursor::ReadName()
{
  const size_t start = Position;
  while (!AtEnd() && IsNameChar(Text[Position - 1])) ++Position;
  return Text.substr(start - 1, Position - start);
}

void TTextCursor::Expect(char c)
{
  if (AtEnd() || Current() != c)
    throw EExpressionError(FormatText(LookupString("%s expected"), {std::string_view(&c, 1)}), Position);
  ++Position;
}

long double TTextCursor::ReadNumber()
{
  const size_t start = Position;
  if (Current() == '$') {
    // At most eight hexadecimal digits, read as a 32-bit two's-complement integer: "$FFFFFFFF" is -1.
    ++Position;
    uint32_t bits = 0;
    size_t digits = 0;
    for (; !AtEnd() && HexDigitValue(Current()) >= 0; ++Position, ++digits)
      bits = (bits << 4) | static_cast<uint32_t>(HexDigitValue(Current()));
    if (digits == 0 || digits > 8) ThrowInvalidNumber(Position);
    return static_cast<int32_t>(bits);
  }

  // The first character is taken as it is; a sign is allowed again only right behind the exponent letter.
  ++Position;
  while (!AtEnd()) {
    const char c = Current();
    const char previous = Text[Position - 2];
    if (!IsDecimalNumberChar(c) && !((c == '+' || c == '-') && (previous == 'E' || previous == 'e'))) break;
    ++Position;
  }
  std::string number(Text.substr(start - 1, Position - start));
  // A comma is the decimal separator as well: "1,5" is 1.5.
  if (const size_t comma = number.find(','); comma != std::string::npos) number[comma] = '.';
  const auto value = DecimalTextToValue(number);
  if (!value) ThrowInvalidNumber(Position);
  return *value;
}

} // namespace vt
