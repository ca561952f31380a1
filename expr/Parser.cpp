// Operator precedence is handled with a small stack of (operator, value) entries instead of one recursive
// function per level: each operand is pushed with the operator before it, after combining every entry of
// higher or equal precedence below it (which makes all operators left-associative). The entries on the
// stack therefore rise strictly in precedence, so six of them (the bottom and one per level) suffice.
// The bottom entry holds 0 and the first pending operator is "+", which is how a leading "-" negates
// ("-2^2" is -4).
#include "expr/Parser.h"

#include "expr/Definitions.h"
#include "expr/EvaluationLimits.h"
#include "expr/ExpressionError.h"
#include "expr/Operators.h"
#include "foundation/TextFormat.h"

#include <limits>
#include <string>

namespace vt {
namespace {

// The character at the cursor for a message: the whole UTF-8 sequence, so the message stays valid text.
std::string_view CharacterAt(const TTextCursor& cursor)
{
  const std::string_view rest = cursor.Text.substr(cursor.Position - 1);
  const auto lead = static_cast<unsigned char>(rest[0]);
  size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  if (length > rest.size()) return rest.substr(0, 1);
  for (size_t i = 1; i < length; ++i)
    if ((static_cast<unsigned char>(rest[i]) & 0xC0) != 0x80) return rest.substr(0, 1);
  return rest.substr(0, length);
}

[[noreturn]] void ThrowUnexpectedCharacter(const TTextCursor& cursor)
{
  throw EExpressionError(LookupString("Unexpected character:") + " " + std::string(CharacterAt(cursor)),
                         cursor.Position);
}

// name(argument): errors in the argument or in the function come back one character before the point
// where reading stopped, which for an error of the function itself is its closing parenthesis.
long double CallFunction(TParseState& state, TSymbolFunction& function)
{
  state.Expect('(');
  try {
    const long double argument = ParseExpression(state);
    return function.CallFunction(state.Table, argument);
  } catch (const EExpressionLimit&) {
    throw;
  } catch (const Exception& e) {
    throw EExpressionError(e.Message(), state.Position - 1);
  }
}

// name(...): the function reads its own arguments; its expression errors keep their positions.
long double CallSymbolicFunction(TParseState& state, TSymbolicFunction& function)
{
  state.Expect('(');
  state.SkipBlanks();
  long double value;
  try {
    value = function.EvaluateCall(state.Text, state.Position, state.Table);
  } catch (const EExpressionError&) {
    throw;
  } catch (const Exception& e) {
    throw EExpressionError(e.Message(), state.Position - 1);
  }
  state.SkipBlanks();
  state.Expect(')');
  return value;
}

long double ReadSymbolReference(TParseState& state)
{
  const std::string_view name = state.ReadName();
  TSymbol* symbol = state.Table.Find(name);
  if (!symbol) {
    if (state.Table.UndefinedIsError)
      throw EExpressionError(LookupString("Undefined symbol:") + " " + std::string(name), state.Position);
    return 0;
  }
  if (symbol->Kind() == TSymbolKind::Value) return static_cast<TSymbolValue*>(symbol)->Value;

  // The evaluation below may replace or delete the name; the symbol stays alive until it is done.
  const std::shared_ptr<TSymbol> keepAlive = symbol->shared_from_this();
  switch (symbol->Kind()) {
  case TSymbolKind::Expression: return static_cast<TSymbolExpression*>(symbol)->EvaluateSymbol(state.Table);
  case TSymbolKind::Function: return CallFunction(state, *static_cast<TSymbolFunction*>(symbol));
  case TSymbolKind::Symbolic: return CallSymbolicFunction(state, *static_cast<TSymbolicFunction*>(symbol));
  case TSymbolKind::Value: break;
  }
  return 0;
}

long double ParseOperand(TParseState& state)
{
  if (state.AtEnd()) throw EExpressionError(LookupString("Value expected"), state.Position);
  const char c = state.Current();
  if (IsNumberStart(c)) return state.ReadNumber();
  if (c == '(') {
    ++state.Position;
    return ParseExpression(state);
  }
  if (IsNameStart(c)) return ReadSymbolReference(state);
  ThrowUnexpectedCharacter(state);
}

struct TStackEntry {
  TOperator op;
  long double value;
};

class TOperandStack {
public:
  // Combines the top entries while their operator binds at least as tightly as precedence.
  void Reduce(int precedence, size_t position)
  {
    while (Precedence(entries_[top_].op) >= precedence) {
      TStackEntry& lower = entries_[top_ - 1];
      lower.value = ApplyOperator(entries_[top_].op, lower.value, entries_[top_].value, position);
      --top_;
    }
  }
  void Push(TOperator op, long double value) { entries_[++top_] = {op, value}; }
  bool HasValue() const { return top_ > 0; }
  long double BottomValue() const { return entries_[0].value; }

private:
  TStackEntry entries_[6] = {{TOperator::None, 0}};
  size_t top_ = 0;
};

} // namespace

long double ParseExpression(TParseState& state)
{
  const TNestingLevel level(state.Position);
  TOperandStack stack;
  TOperator pending = TOperator::Add;
  state.SkipBlanks();
  do {
    if (!state.AtEnd() && state.Current() == ':') {
      ++state.Position;
      ReadDefinition(state);
      state.SkipBlanks();
      continue;
    }
    const TOperator op = state.AtEnd() ? TOperator::None : OperatorFromChar(state.Current());
    if (op != TOperator::None) {
      if (!stack.HasValue() && op != TOperator::Add && op != TOperator::Subtract) ThrowUnexpectedCharacter(state);
      ++state.Position;
      state.SkipBlanks();
      pending = op;
    } else if (stack.HasValue()) {
      throw EExpressionError(LookupString("Operator expected"), state.Position);
    }
    const long double operand = ParseOperand(state);
    stack.Reduce(Precedence(pending), state.Position);
    stack.Push(pending, operand);
    state.SkipBlanks();
  } while (!state.AtEnd() && state.Current() != ')' && state.Current() != ';');

  long double result;
  if (stack.HasValue()) {
    stack.Reduce(1, state.Position);
    result = stack.BottomValue();
  } else if (state.ValueRequired) {
    throw EExpressionError(LookupString("Value expected"), state.Position);
  } else {
    result = std::numeric_limits<long double>::quiet_NaN();
  }
  ++state.Position;  // past the ending character, or beyond the end of the text
  return result;
}

} // namespace vt
