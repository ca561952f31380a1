/*
 * Raises the accessors' shared error, which keeps Errors.h out of the header.
 */
#include "model/PropertyValue.h"

#include "foundation/Errors.h"
#include "foundation/TextFormat.h"

namespace vt {

void TPropertyValue::RaiseInvalidValue()
{
  throw Exception(LookupString("Invalid property value"));
}

} // namespace vt
