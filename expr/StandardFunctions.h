// The standard constants and functions of one argument.
#pragma once

#include "expr/SymbolTable.h"

namespace vt {

// Adds pi, e, inf, kb, Mb, Gb and the standard functions of one argument.
void AddStandardFunctions(TSymbolTable& table);

// The functions with rules of their own, for the tests.
long double Factorial(long double x);
long double BinaryNumber(long double x);

} // namespace vt
