// Writing a picture as a Windows metafile: a placeable header giving its size at 96 per inch, the window,
// and one stretched device-independent bitmap. Sizes beyond the format's 16-bit coordinates raise
// EMetafileError.
#pragma once

#include "platform/PixelBuffer.h"

#include <cstdint>
#include <vector>

namespace vt {

std::vector<uint8_t> WritePictureWmf(const TPixelBufferView& picture);

} // namespace vt
