/*
 * Parses one definition at the cursor and enters it into the symbol table. After the name, "="
 * leads to a value computed at once, while "(" leads to an expression or function whose body is
 * kept as text. Define comes last in each branch, so a syntax error raised on the way leaves the
 * table entry alone.
 */
#include "expr/Definitions.h"

#include "expr/ExpressionError.h"
#include "foundation/TextFormat.h"

#include <memory>
#include <string>

namespace vt {
namespace {

[[noreturn]] void ThrowNameExpected(const TTextCursor& cursor)
{
  throw EExpressionError(LookupString("Name expected"), cursor.Position);
}

struct TDefinitionBody {
  std::string text;
  size_t start;
};

// The text of an expression or function definition: everything up to the next ";" (which is consumed)
// or to the end of the text.
TDefinitionBody ReadBody(TParseState& state)
{
  // Position counts from 1 and string indices from 0. In ":area() = pi*r^2;" the body starts at
  // position 11, index 10; the semicolon is at index 16, so six characters are taken and the
  // cursor moves to 18, just past it.
  const size_t start = state.Position;
  const size_t semicolon = state.Text.find(';', start - 1);
  const size_t end = semicolon == std::string_view::npos ? state.Text.size() : semicolon;
  std::string text = PrepareExpressionText(state.Text.substr(start - 1, end - (start - 1)));
  state.Position = end + 2;
  if (text.empty()) throw EExpressionError(LookupString("Expression is empty"), start);
  return {std::move(text), start};
}

} // namespace

void ReadDefinition(TParseState& state)
{
  state.SkipBlanks();
  if (state.AtEnd() || !IsNameStart(state.Current())) ThrowNameExpected(state);
  const std::string name(state.ReadName());
  state.SkipBlanks();

  if (state.Current() == '=') {
    ++state.Position;
    const long double value = ParseExpression(state);
    state.Table.Define(name, std::make_shared<TSymbolValue>(value));
    return;
  }
  if (state.Current() != '(') throw EExpressionError(LookupString("= or ( expected"), state.Position);
  ++state.Position;
  state.SkipBlanks();

  if (state.Current() == ')') {
    ++state.Position;
    state.SkipBlanks();
    state.Expect('=');
    state.SkipBlanks();
    TDefinitionBody body = ReadBody(state);
    // The start position is stored with the text.
    state.Table.Define(name, std::make_shared<TSymbolExpression>(std::move(body.text), body.start));
    return;
  }
  if (state.AtEnd() || !IsNameStart(state.Current())) ThrowNameExpected(state);
  const std::string parameter(state.ReadName());
  state.SkipBlanks();
  state.Expect(')');
  state.SkipBlanks();
  state.Expect('=');
  state.SkipBlanks();
  TDefinitionBody body = ReadBody(state);
  state.Table.Define(name, std::make_shared<TExpressionFunction>(parameter, std::move(body.text), body.start));
}

} // namespace vt
