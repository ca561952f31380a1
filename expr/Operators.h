// The twelve binary operators, all left-associative, on five precedence levels:
//   1  |  &        logical or, and (non-zero is true; results are 1 or 0)
//   2  = # > <     comparisons within a relative tolerance
//   3  + -
//   4  * / %       % is frac(left / right) * right, with the sign of the left operand
//   5  ^           power
#pragma once

#include <cstddef>
#include <cstdint>

namespace vt {

enum class TOperator : uint8_t {
  None,  // the bottom of the parser's operand stack
  Or, And, Equal, NotEqual, Greater, Less, Add, Subtract, Multiply, Divide, Remainder, Power,
};

// The operator written as c, or None.
TOperator OperatorFromChar(char c);
int Precedence(TOperator op);

// |a - b| <= max(min(|a|, |b|) * 1e-16, 1e-16)
bool EqualWithinTolerance(long double a, long double b);
long double Power(long double base, long double exponent);
// base to the power of magnitude (1 / that when negative), as Power computes integral exponents: repeated
// squaring keeps integral powers exact where the product is, and defined for negative bases. Inline, for
// the solvers' inner loop.
inline long double RepeatedSquaring(long double base, uint32_t magnitude, bool negative)
{
  uint32_t remaining = magnitude;
  long double result = 1;
  long double square = base;
  while (remaining != 0) {
    if (remaining & 1) result *= square;
    remaining >>= 1;
    if (remaining != 0) square *= square;
  }
  return negative ? 1 / result : result;
}

// The value of a binary operator, leaving an invalid operation in the floating-point flag.
long double CombineUnchecked(TOperator op, long double left, long double right);

// Applies a binary operator. An invalid operation in "^" or "%" raises an EExpressionError at position;
// in the other operators it raises the plain EInvalidOperation.
long double ApplyOperator(TOperator op, long double left, long double right, size_t position);

} // namespace vt
