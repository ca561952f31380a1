// User definitions written in the text itself, after a ":":
//   ":r = 3;"           a value, evaluated once
//   ":area() = pi*r^2;" an expression, evaluated at each reference to "area"
//   ":f(x) = x^2+1;"    a function of one argument
// A definition replaces any symbol of the same name, the standard ones included.
#pragma once

#include "expr/Parser.h"

namespace vt {

// Reads the definition that follows the ":" at the cursor and enters it into the state's table.
void ReadDefinition(TParseState& state);

} // namespace vt
