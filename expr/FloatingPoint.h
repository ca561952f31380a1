// Extended precision and the invalid-operation flag.
//
// Every value of the evaluator is an x87 80-bit extended number. Its control word stays as the C library
// set it (full 64-bit precision), because the library's long double functions expect exactly that.
//
// Floating-point traps stay masked: on Linux an unmasked trap kills the process. Division by zero, overflow
// and underflow give infinities and zeros as they should; an invalid operation is detected from the sticky
// exception flag instead. The flag is cleared when an evaluation starts and after every detection, so a set
// flag always belongs to the operation just computed. Results pass through a volatile before the flag is
// read, since the compiler does not treat the flags as something an operation writes.
#pragma once

#include "expr/ExpressionError.h"

#include <cfenv>
#include <cfloat>
#include <cstdint>

static_assert(LDBL_MANT_DIG == 64, "the evaluator needs the x87 80-bit extended type as long double");

namespace vt {

inline void ClearInvalidOperation()
{
  std::feclearexcept(FE_INVALID);
}

// The invalid-operation flag of the x87 unit or of the SSE unit is set: what fetestexcept(FE_INVALID)
// answers, read inline (the library call stores both status words to memory and loads them back, which
// costs as much as a solver's whole trial evaluation).
inline bool InvalidOperationFlagged()
{
#if defined(__x86_64__) && defined(__GNUC__)
  uint16_t x87Status;
  __asm__ volatile("fnstsw %0" : "=a"(x87Status));
  return ((x87Status | __builtin_ia32_stmxcsr()) & FE_INVALID) != 0;
#else
  return std::fetestexcept(FE_INVALID) != 0;
#endif
}

// True when an invalid operation happened since the flag was last cleared; clears it again.
inline bool TakeInvalidOperation()
{
  if (!InvalidOperationFlagged()) return false;
  ClearInvalidOperation();
  return true;
}

// Calls compute() and raises EInvalidOperation when it was an invalid operation.
template <class Compute>
long double ComputeChecked(Compute compute)
{
  const volatile long double result = compute();
  if (TakeInvalidOperation()) throw EInvalidOperation();
  return result;
}

} // namespace vt
