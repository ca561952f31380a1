// Qt images over our pixel buffers, sharing the pixels instead of copying them.
#pragma once

#include "platform/PixelBuffer.h"

#include <QImage>

namespace vt {

// A QImage over the buffer's pixels: 8 bits with the buffer's palette (padded to 256 entries with
// black; a gray ramp without a palette), 24 bits blue-green-red, 32 bits as opaque colour or, with premultiplied, as premultiplied
// colour with per-pixel opacity in the fourth byte. The buffer must outlive the image.
QImage WrapPixels(const TPixelBufferView& pixels, bool premultiplied);

} // namespace vt
