// Marks a symbol busy while it is evaluated, so that a reference to itself ends in an error instead of an
// endless recursion; the mark is cleared on every way out.
#pragma once

#include "expr/ExpressionError.h"

#include <string>

namespace vt {

class TBusyMark {
public:
  // Raises EExpressionError with message at position 0 when the symbol is busy already.
  TBusyMark(bool& busy, const std::string& message) : busy_(busy)
  {
    if (busy_) throw EExpressionError(message, 0);
    busy_ = true;
  }
  ~TBusyMark() { busy_ = false; }
  TBusyMark(const TBusyMark&) = delete;
  TBusyMark& operator=(const TBusyMark&) = delete;

private:
  bool& busy_;
};

} // namespace vt
