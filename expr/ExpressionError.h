// The errors of the expression evaluator.
#pragma once

#include "foundation/Errors.h"

#include <cstddef>
#include <string>

namespace vt {

// An error in the text being evaluated. Position is the 1-based index of the offending character (a byte
// index into the UTF-8 text), or 0 when the error has no place in the text. Entry boxes put the caret there.
class EExpressionError : public Exception {
public:
  EExpressionError(const std::string& message, size_t position) : Exception(message), position_(position) {}
  size_t Position() const { return position_; }

private:
  size_t position_;
};

// Evaluation stopped by one of the engine's safety limits (nesting depth, amount of work). It passes through
// the places that otherwise re-raise or swallow errors, so that it reaches the caller unchanged.
class EExpressionLimit : public EExpressionError {
public:
  using EExpressionError::EExpressionError;
};

// An invalid floating-point operation (0/0, inf-inf, the square root or logarithm of a negative number).
// Raised as a plain error where no position is known; the parser gives it a position where it can.
class EInvalidOperation : public Exception {
public:
  EInvalidOperation();
};

} // namespace vt
