/*
 * Turns the codec's error texts into ELinearBitmap exceptions, translating when thrown.
 */
#include "imaging/PngFormat.h"

#include "foundation/Errors.h"
#include "foundation/TextFormat.h"

namespace vt::png {

void RaisePngError(std::string_view text)
{
  throw ELinearBitmap(LookupString(text));
}

} // namespace vt::png
