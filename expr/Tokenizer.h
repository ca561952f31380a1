// The lexical side of the evaluator: a cursor over the text with the character classes, names, numbers
// and the "X expected" checks. Positions are 1-based byte indices, as error positions are.
#pragma once

#include <cstddef>
#include <string_view>

namespace vt {

// Blanks are space, tab, carriage return and line feed.
constexpr bool IsBlank(char c)
{
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

constexpr bool IsDigit(char c)
{
  return c >= '0' && c <= '9';
}

constexpr bool IsNameStart(char c)
{
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

// Names continue with letters, digits, "_" and ".", so "num.Guess" is one name.
constexpr bool IsNameChar(char c)
{
  return IsNameStart(c) || IsDigit(c) || c == '.';
}

// The characters that start a number operand.
constexpr bool IsNumberStart(char c)
{
  return c == '$' || c == ',' || c == '-' || c == '.' || IsDigit(c);
}

struct TTextCursor {
  std::string_view Text;
  size_t Position = 1;

  bool AtEnd() const { return Position > Text.size(); }
  // The character at the position; '\0' beyond the end (test AtEnd where the text may hold a '\0').
  char Current() const { return AtEnd() ? '\0' : Text[Position - 1]; }
  void SkipBlanks();
  // Reads the name that starts at the position (the caller has seen IsNameStart).
  std::string_view ReadName();
  // Steps past c, or raises "%s expected" with c at the position.
  void Expect(char c);
  // Reads a decimal or "$" hexadecimal number; raises "Invalid number format" behind the number text.
  long double ReadNumber();
};

} // namespace vt
