// Canvases over pixel buffers, for code that must not see the platform's headers.
#pragma once

#include "platform/Canvas.h"

#include <memory>

namespace vt {

enum class TCanvasKind : uint8_t {
  Display, // what users see: text may be smoothed, pictures may be filtered
  Hit,     // index-coded hit testing: every pixel gets exactly the colour drawn, nothing is blended
};

// A canvas drawing into a 24- or 32-bit buffer owned by the caller, which must outlive the canvas.
// Raises "Unsupported pixel format" for other depths.
std::unique_ptr<TCanvas> CreateBitmapCanvas(const TPixelBufferView& target, TCanvasKind kind = TCanvasKind::Display);

} // namespace vt
