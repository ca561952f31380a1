#include "render/MergeMask.h"

#include "render/PixelWords.h"

namespace vt {

TMergeMask::TMergeMask(const TFastBitmap& reference, const TFastBitmap& target)
    : width_(target.Width()), height_(target.Height()), marks_(static_cast<size_t>(width_) * height_, 0)
{
  const int32_t w = width_;
  // A row of differences at a time (its first and last column stay clear), spread to the horizontal
  // neighbours and then into the rows above and below; rows without a difference are passed over. Every
  // loop runs straight along a row, which the compiler turns into vector code.
  std::vector<uint8_t> differs(static_cast<size_t>(w), 0);
  std::vector<uint8_t> spread(static_cast<size_t>(w), 0);
  for (int32_t y = 1; y < height_ - 1; ++y) {
    const uint8_t* drawn = target.Row(y);
    const uint8_t* plain = reference.Row(y);
    uint8_t any = 0;
    for (int32_t x = 1; x < w - 1; ++x) {
      differs[x] = ((PixelAt(drawn, x) ^ PixelAt(plain, x)) & ColorBits) != 0;
      any |= differs[x];
    }
    if (any == 0) continue;
    empty_ = false;
    spread[0] = differs[1];
    for (int32_t x = 1; x < w - 1; ++x) spread[x] = differs[x - 1] | differs[x] | differs[x + 1];
    spread[w - 1] = differs[w - 2];
    for (int32_t near = y - 1; near <= y + 1; ++near) {
      uint8_t* row = &marks_[static_cast<size_t>(near) * w];
      for (int32_t x = 0; x < w; ++x) row[x] |= spread[x];
    }
  }
}

} // namespace vt
