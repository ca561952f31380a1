#include "expr/ExpressionArgument.h"

#include "expr/ExpressionError.h"
#include "expr/Tokenizer.h"
#include "foundation/TextFormat.h"

namespace vt {
namespace {

// Finds the "," that ends the expression argument, skipping nested parentheses; leaves the cursor on it.
void FindArgumentSeparator(TTextCursor& cursor)
{
  int depth = 0;
  for (; !cursor.AtEnd(); ++cursor.Position) {
    const char c = cursor.Current();
    if (c == '(') {
      ++depth;
    } else if (c == ')') {
      if (--depth < 0) break;
    } else if (c == ',' && depth == 0) {
      return;
    }
  }
  cursor.Expect(',');  // raises "%s expected" with "," where the scan stopped
}

} // namespace

TExpressionArgument ReadExpressionArgument(std::string_view text, size_t& position)
{
  TTextCursor cursor{text, position};
  TExpressionArgument argument;
  argument.ExpressionStart = cursor.Position;
  FindArgumentSeparator(cursor);
  argument.Expression = text.substr(argument.ExpressionStart - 1, cursor.Position - argument.ExpressionStart);
  ++cursor.Position;
  cursor.SkipBlanks();
  argument.NameStart = cursor.Position;
  if (cursor.AtEnd() || !IsNameStart(cursor.Current()))
    throw EExpressionError(LookupString("Name expected"), cursor.Position);
  argument.Name = cursor.ReadName();
  position = cursor.Position;
  return argument;
}

} // namespace vt
