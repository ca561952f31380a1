/*
 * Gives the invalid floating point operation error its looked-up message.
 */
#include "expr/ExpressionError.h"

#include "foundation/TextFormat.h"

namespace vt {

EInvalidOperation::EInvalidOperation() : Exception(LookupString("Invalid floating point operation")) {}

} // namespace vt
