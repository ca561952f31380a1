#include "platform/PixelBuffer.h"

#include "foundation/Errors.h"
#include "foundation/TextFormat.h"

#include <limits>

namespace vt {

size_t PixelBufferBytes(int32_t width, int32_t height, int32_t bitsPerPixel)
{
  if (bitsPerPixel != 8 && bitsPerPixel != 24 && bitsPerPixel != 32)
    throw Exception(LookupString("Unsupported pixel format"));
  if (width < 0 || height < 0) throw Exception(LookupString("Invalid bitmap size"));
  const int64_t stride = AlignedStride(width, bitsPerPixel);
  // The platform's images address their bytes with an int; larger buffers could not be drawn.
  if (stride * height > std::numeric_limits<int32_t>::max()) throw Exception(LookupString("Bitmap too large"));
  return static_cast<size_t>(stride * height);
}

} // namespace vt
