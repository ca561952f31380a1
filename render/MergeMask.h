// The pixels where the antialiasing merge takes the supersampled rendering: every pixel whose 3 x 3
// neighbourhood holds a pixel where the first pass differs from the reference.
#pragma once

#include "render/FastBitmap.h"

#include <cstdint>
#include <vector>

namespace vt {

class TMergeMask {
public:
  // Only the inner pixels are compared; the border rows and columns are marked through their neighbours.
  // Both bitmaps are 32 bits per pixel and of the same size.
  TMergeMask(const TFastBitmap& reference, const TFastBitmap& target);

  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  bool Empty() const { return empty_; }
  // A byte per pixel of row y, nonzero where the pixel is merged.
  const uint8_t* Row(int32_t y) const { return &marks_[static_cast<size_t>(y) * width_]; }

private:
  int32_t width_;
  int32_t height_;
  std::vector<uint8_t> marks_;
  bool empty_ = true;
};

} // namespace vt
