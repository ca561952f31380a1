/*
 * Computes the binary operators for both the evaluating parser and the recorded expression
 * program. Precedence tells both when waiting operands must be combined. The parser goes through
 * ApplyOperator, which tests the invalid-operation flag after each operator; the recorded program
 * can use CombineUnchecked directly, because it tests the flag once at its end.
 */
#include "expr/Operators.h"

#include "expr/ExpressionError.h"
#include "expr/FloatingPoint.h"

#include <cmath>
#include <cstdint>

namespace vt {

TOperator OperatorFromChar(char c)
{
  switch (c) {
  case '|': return TOperator::Or;
  case '&': return TOperator::And;
  case '=': return TOperator::Equal;
  case '#': return TOperator::NotEqual;
  case '>': return TOperator::Greater;
  case '<': return TOperator::Less;
  case '+': return TOperator::Add;
  case '-': return TOperator::Subtract;
  case '*': return TOperator::Multiply;
  case '/': return TOperator::Divide;
  case '%': return TOperator::Remainder;
  case '^': return TOperator::Power;
  default: return TOperator::None;
  }
}

int Precedence(TOperator op)
{
  switch (op) {
  // Lower than any real operator, so the bottom stack entry ends the combining loops.
  case TOperator::None: return 0;
  case TOperator::Or:
  case TOperator::And: return 1;
  case TOperator::Equal:
  case TOperator::NotEqual:
  case TOperator::Greater:
  case TOperator::Less: return 2;
  case TOperator::Add:
  case TOperator::Subtract: return 3;
  case TOperator::Multiply:
  case TOperator::Divide:
  case TOperator::Remainder: return 4;
  case TOperator::Power: return 5;
  }
  return 0;
}

bool EqualWithinTolerance(long double a, long double b)
{
  constexpr long double kTolerance = 1e-16L;
  // The absolute floor takes over when the smaller magnitude is below 1: 0 and 1e-17 count as
  // equal although the relative bound is 0.
  return std::fabs(a - b) <= std::fmax(std::fmin(std::fabs(a), std::fabs(b)) * kTolerance, kTolerance);
}

long double Power(long double base, long double exponent)
{
  if (exponent == 0) return 1;
  if (base == 0 && exponent > 0) return 0;
  const long double magnitude = std::fabs(exponent);
  // The bound keeps the cast within 32 bits. Zero to a negative integral power ends in 1 / 0,
  // which is infinity and not an invalid operation.
  if (magnitude <= 2147483647.0L && std::trunc(exponent) == exponent)
    return RepeatedSquaring(base, static_cast<uint32_t>(magnitude), exponent < 0);
  // A negative base with a non-integral exponent makes the logarithm an invalid operation.
  return std::exp(exponent * std::log(base));
}

long double CombineUnchecked(TOperator op, long double left, long double right)
{
  switch (op) {
  case TOperator::Or: return left != 0 || right != 0 ? 1 : 0;
  case TOperator::And: return left != 0 && right != 0 ? 1 : 0;
  case TOperator::Equal: return EqualWithinTolerance(left, right) ? 1 : 0;
  case TOperator::NotEqual: return EqualWithinTolerance(left, right) ? 0 : 1;
  // Ruling out near-equal operands makes exactly one of =, > and < true for finite values.
  case TOperator::Greater: return left > right && !EqualWithinTolerance(left, right) ? 1 : 0;
  case TOperator::Less: return left < right && !EqualWithinTolerance(left, right) ? 1 : 0;
  case TOperator::Add: return left + right;
  case TOperator::Subtract: return left - right;
  case TOperator::Multiply: return left * right;
  case TOperator::Divide: return left / right;
  case TOperator::Remainder: {
    // For -7 % 3 the fraction -1/3 times 3 gives about -1. With 7 % 0, infinity minus infinity
    // raises the invalid flag.
    const long double quotient = left / right;
    return (quotient - std::trunc(quotient)) * right;
  }
  case TOperator::Power: return Power(left, right);
  case TOperator::None: break;
  }
  return right;
}

long double ApplyOperator(TOperator op, long double left, long double right, size_t position)
{
  try {
    return ComputeChecked([&] { return CombineUnchecked(op, left, right); });
  } catch (const EInvalidOperation& e) {
    // The other operators' error stays without a position until CallFunction in the parser adds
    // one for a function argument.
    if (op == TOperator::Power || op == TOperator::Remainder) throw EExpressionError(e.Message(), position);
    throw;
  }
}

} // namespace vt
