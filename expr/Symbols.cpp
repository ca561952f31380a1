/*
 * Normalises definition text and evaluates symbols. Expressions and user functions hand their
 * stored text to Evaluate with the caller's table, so the other names in it take their meaning at
 * that moment; built-in functions run a function pointer inside ComputeChecked.
 */
#include "expr/Symbols.h"

#include "expr/BusyMark.h"
#include "expr/ExpressionEval.h"
#include "expr/FloatingPoint.h"
#include "expr/Tokenizer.h"
#include "foundation/TextFormat.h"

namespace vt {

std::string PrepareExpressionText(std::string_view text)
{
  std::string prepared(text);
  for (char& c : prepared)
    if (IsBlank(c)) c = ' ';
  const size_t first = prepared.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  prepared.erase(0, first);
  prepared.erase(prepared.find_last_not_of(' ') + 1);
  // Just one semicolon goes: "a;;" becomes "a;". A lone ";" becomes empty, since npos + 1 wraps to
  // 0.
  if (prepared.back() == ';') {
    prepared.pop_back();
    prepared.erase(prepared.find_last_not_of(' ') + 1);
  }
  return prepared;
}

TSymbolExpression::TSymbolExpression(std::string text, size_t startPosition)
  : TSymbol(TSymbolKind::Expression), Text(std::move(text)), StartPosition(startPosition)
{
}

long double TSymbolExpression::EvaluateSymbol(TSymbolTable& table)
{
  const TBusyMark mark(busy_, LookupString("Recursive reference"));
  return Evaluate(Text, &table, true);
}

long double TStandardFunction::CallFunction(TSymbolTable&, long double x)
{
  return ComputeChecked([&] { return math_(x); });
}

std::string TStandardFunction::Description() const
{
  return description_.empty() ? LookupString("Standard function") : description_;
}

TExpressionFunction::TExpressionFunction(std::string parameterName, std::string text, size_t startPosition)
  : ParameterName(std::move(parameterName)), Text(std::move(text)), StartPosition(startPosition)
{
}

long double TExpressionFunction::CallFunction(TSymbolTable& table, long double x)
{
  const TBusyMark mark(busy_, LookupString("Recursive reference"));
  // Declared after the mark, so the name's earlier meaning is back before the mark ends. Functions
  // called from the text see this binding too: with g(y) = x+y and f(x) = g(2), f(5) gives 7.
  const TTemporaryBinding parameter(table, ParameterName, x);
  return Evaluate(Text, &table, true);
}

} // namespace vt
