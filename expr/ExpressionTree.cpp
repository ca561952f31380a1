#include "expr/ExpressionTree.h"

#include "expr/ExpressionError.h"
#include "expr/FloatingPoint.h"
#include "expr/SymbolTable.h"
#include "expr/Tokenizer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace vt {

// Mirrors ParseExpression and its operand readers; every way the parser would fail, define or call out
// answers false instead.
class TExpressionTree::TReader {
public:
  TReader(std::string_view text, TExpressionTree& tree) : cursor_{text, 1}, tree_(tree) {}

  bool ReadExpression()
  {
    Emit({TStep::Number});  // the bottom entry, 0
    TOperator stack[6] = {TOperator::None};
    size_t top = 0;
    TOperator pending = TOperator::Add;
    cursor_.SkipBlanks();
    do {
      if (!cursor_.AtEnd() && cursor_.Current() == ':') return false;  // a definition
      const TOperator op = cursor_.AtEnd() ? TOperator::None : OperatorFromChar(cursor_.Current());
      if (op != TOperator::None) {
        if (top == 0 && op != TOperator::Add && op != TOperator::Subtract) return false;
        ++cursor_.Position;
        cursor_.SkipBlanks();
        pending = op;
      } else if (top > 0) {
        return false;
      }
      // The parser combines after reading the operand; in the program the combining comes first, so that
      // the operand lands on top. Nothing in a taken text has side effects, so only the order of independent
      // computations changes.
      while (Precedence(stack[top]) >= Precedence(pending)) Emit({TStep::Combine, stack[top--]});
      if (!ReadOperand()) return false;
      stack[++top] = pending;
      cursor_.SkipBlanks();
    } while (!cursor_.AtEnd() && cursor_.Current() != ')' && cursor_.Current() != ';');
    if (top == 0) return false;  // "Value expected"
    while (top > 0) Emit({TStep::Combine, stack[top--]});
    ++cursor_.Position;
    return true;
  }

private:
  bool ReadOperand()
  {
    if (cursor_.AtEnd()) return false;
    const char c = cursor_.Current();
    if (IsNumberStart(c)) {
      try {
        Emit({TStep::Number, TOperator::None, cursor_.ReadNumber()});
      } catch (const Exception&) {
        return false;
      }
      return true;
    }
    if (c == '(') {
      ++cursor_.Position;
      return ReadExpression();
    }
    if (!IsNameStart(c)) return false;
    const std::string_view name = cursor_.ReadName();
    TSymbol* symbol = tree_.table_->Find(name);
    if (!symbol) {
      if (tree_.table_->UndefinedIsError) return false;
      Emit({TStep::Number});
      return true;
    }
    if (symbol->Kind() == TSymbolKind::Value) {
      Emit({TStep::Symbol, TOperator::None, 0, &static_cast<TSymbolValue*>(symbol)->Value});
      return true;
    }
    auto* function = dynamic_cast<TStandardFunction*>(symbol);
    if (!function || cursor_.Current() != '(' || cursor_.AtEnd()) return false;
    ++cursor_.Position;
    if (!ReadExpression()) return false;
    Emit({TStep::Function, TOperator::None, 0, nullptr, function});
    return true;
  }

  void Emit(const TInstruction& instruction)
  {
    depth_ += instruction.Step == TStep::Combine ? -1 : instruction.Step == TStep::Function ? 0 : 1;
    tree_.stackDepth_ = std::max(tree_.stackDepth_, depth_);
    tree_.Emit(instruction);
  }

  TTextCursor cursor_;
  TExpressionTree& tree_;
  size_t depth_ = 0;
};

std::unique_ptr<TExpressionTree> TExpressionTree::Build(std::string_view text, TSymbolTable& table)
{
  if (text.empty()) return nullptr;
  auto tree = std::unique_ptr<TExpressionTree>(new TExpressionTree);
  tree->table_ = &table;
  TReader reader(text, *tree);
  if (!reader.ReadExpression()) return nullptr;
  return tree;
}

void TExpressionTree::Emit(const TInstruction& instruction)
{
  if (instruction.Step == TStep::Combine && !program_.empty()) {
    TInstruction& operand = program_.back();
    if (operand.Step == TStep::Number) {
      // Power's repeated squaring, for the exponents it uses it for.
      const long double e = operand.Number;
      const bool integral = std::fabs(e) <= 2147483647.0L && std::trunc(e) == e && e != 0;
      operand.Step = instruction.Op == TOperator::Power && integral ? TStep::IntegralPower : TStep::CombineNumber;
      if (operand.Step == TStep::IntegralPower) operand.Magnitude = static_cast<uint32_t>(std::fabs(e));
      operand.Op = instruction.Op;
      return;
    }
    if (operand.Step == TStep::Symbol) {
      operand.Step = TStep::CombineSymbol;
      operand.Op = instruction.Op;
      return;
    }
  }
  program_.push_back(instruction);
}

namespace {

// CombineUnchecked with the four arithmetic operators written out, so that they need no call.
inline long double Combined(TOperator op, long double left, long double right)
{
  switch (op) {
  case TOperator::Add: return left + right;
  case TOperator::Subtract: return left - right;
  case TOperator::Multiply: return left * right;
  case TOperator::Divide: return left / right;
  default: return CombineUnchecked(op, left, right);
  }
}

// Power(base, exponent) for an integral exponent other than 0 within 32 bits, whose magnitude is given.
inline long double IntegralPower(long double base, long double exponent, uint32_t magnitude)
{
  if (base == 0 && exponent > 0) return 0;
  return RepeatedSquaring(base, magnitude, exponent < 0);
}

} // namespace

long double TExpressionTree::Evaluate() const
{
  // The stack of a text nested as deeply as the parser allows stays small; a deeper one cannot be built.
  constexpr size_t kInlineDepth = 64;
  long double inlineStack[kInlineDepth];
  std::vector<long double> largeStack;
  long double* stack = inlineStack;
  if (stackDepth_ > kInlineDepth) {
    largeStack.resize(stackDepth_);
    stack = largeStack.data();
  }
  size_t below = 0;  // values on the stack under the accumulator
  long double top = 0;
  for (const TInstruction& instruction : program_) {
    switch (instruction.Step) {
    case TStep::Number:
      stack[below++] = top;
      top = instruction.Number;
      break;
    case TStep::Symbol:
      stack[below++] = top;
      top = *instruction.Value;
      break;
    case TStep::Function: top = instruction.Function->CallFunction(*table_, top); break;
    case TStep::Combine: top = Combined(instruction.Op, stack[--below], top); break;
    case TStep::CombineNumber: top = Combined(instruction.Op, top, instruction.Number); break;
    case TStep::CombineSymbol: top = Combined(instruction.Op, top, *instruction.Value); break;
    case TStep::IntegralPower: top = IntegralPower(top, instruction.Number, instruction.Magnitude); break;
    }
  }
  const volatile long double result = top;
  if (TakeInvalidOperation()) throw EInvalidOperation();
  return result;
}

} // namespace vt
