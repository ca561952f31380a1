/*
 * Evaluates symbols backed by text or by a C++ function, and normalizes definition text. Text
 * symbols pass their stored text to the evaluator with the caller's table, guarded by a busy flag
 * in the symbol. A user function also binds its parameter in that same table first, while a
 * standard function calls its math pointer directly.
 */
#include "expr/Symbols.h"

#include "expr/ExpressionEval.h"
#include "expr/FloatingPoint.h"
#include "expr/Tokenizer.h"
#include "foundation/TextFormat.h"

namespace vt {
namespace {

// Marks a symbol busy while its text is evaluated, so that a reference to itself is an error rather than
// an endless recursion; cleared on every way out.
class TBusyMark {
public:
  explicit TBusyMark(bool& busy) : busy_(busy)
  {
    // Throwing from the constructor means the destructor does not run, so the flag set by the
    // outer evaluation stays set.
    if (busy_) throw EExpressionError(LookupString("Recursive reference"), 0);
    busy_ = true;
  }
  ~TBusyMark() { busy_ = false; }
  TBusyMark(const TBusyMark&) = delete;
  TBusyMark& operator=(const TBusyMark&) = delete;

private:
  bool& busy_;
};

} // namespace

std::string PrepareExpressionText(std::string_view text)
{
  std::string prepared(text);
  for (char& c : prepared)
    if (IsBlank(c)) c = ' ';
  const size_t first = prepared.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  prepared.erase(0, first);
  prepared.erase(prepared.find_last_not_of(' ') + 1);
  // One semicolon at most is dropped: "2*x ;" becomes "2*x", but "a;;" becomes "a;". A lone ";"
  // gives an empty text, because npos + 1 wraps to 0.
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
  const TBusyMark mark(busy_);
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
  const TBusyMark mark(busy_);
  // Destroyed before mark, so the parameter name has its earlier meaning back before the function
  // stops being busy.
  const TTemporaryBinding parameter(table, ParameterName, x);
  return Evaluate(Text, &table, true);
}

} // namespace vt
