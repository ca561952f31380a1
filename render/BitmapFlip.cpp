// Lossless mirroring and quarter turns: pixels are only moved, whatever their format.
#include "render/BitmapRotate.h"
#include "render/ResizeSupport.h"

#include <algorithm>
#include <cstring>

namespace vt {
namespace {

// Builds the turned image of height x width: source pixel (c, r) goes to place(c, r) = (column, row).
template <typename Place>
void TurnQuarter(TLinearBitmap& bitmap, Place place)
{
  if (!bitmap.Present()) return;
  const int pixelBytes = bitmap.BytesPerPixel();
  TLinearBitmap turned;
  // Width and height trade places, so the pixels need a second image; the source stays intact
  // until the last one is copied.
  PrepareTarget(bitmap, turned, bitmap.Height(), bitmap.Width());
  for (int r = 0; r < bitmap.Height(); ++r) {
    const uint8_t* row = bitmap.ScanLine(r);
    for (int c = 0; c < bitmap.Width(); ++c) {
      const auto [column, targetRow] = place(c, r);
      std::memcpy(turned.ScanLine(targetRow) + column * pixelBytes, row + c * pixelBytes, pixelBytes);
    }
  }
  bitmap.TakeOver(turned);
}

// TurnQuarter unpacks this by position, so the column must stay first.
struct TPlace {
  int Column;
  int Row;
};

} // namespace

void FlipHorizontal(TLinearBitmap& bitmap)
{
  if (!bitmap.Present()) return;
  const int pixelBytes = bitmap.BytesPerPixel();
  const int width = bitmap.Width();
  for (int y = 0; y < bitmap.Height(); ++y) {
    uint8_t* row = bitmap.ScanLine(y);
    // The ends swap inwards until they meet: with width 5, columns 0 and 4, then 1 and 3, while
    // column 2 stays.
    for (int left = 0, right = width - 1; left < right; ++left, --right)
      std::swap_ranges(row + left * pixelBytes, row + (left + 1) * pixelBytes, row + right * pixelBytes);
  }
}

void FlipVertical(TLinearBitmap& bitmap)
{
  if (!bitmap.Present()) return;
  const int rowBytes = bitmap.Width() * bitmap.BytesPerPixel();
  for (int top = 0, bottom = bitmap.Height() - 1; top < bottom; ++top, --bottom)
    std::swap_ranges(bitmap.ScanLine(top), bitmap.ScanLine(top) + rowBytes, bitmap.ScanLine(bottom));
}

// Mirroring both ways sends (c, r) to (width - 1 - c, height - 1 - r), which is a half turn and
// needs no second image.
void TurnHalf(TLinearBitmap& bitmap)
{
  FlipVertical(bitmap);
  FlipHorizontal(bitmap);
}

// Counter-clockwise: in a picture 3 wide and 2 high, the top right pixel (2, 0) goes to (0, 0) and
// the top left one to (0, 2).
void TurnQuarterLeft(TLinearBitmap& bitmap)
{
  const int width = bitmap.Width();
  TurnQuarter(bitmap, [width](int c, int r) { return TPlace{r, width - 1 - c}; });
}

// Clockwise: in the same 3 x 2 picture the top left pixel goes to (1, 0), the top right corner of
// the 2 x 3 result.
void TurnQuarterRight(TLinearBitmap& bitmap)
{
  const int height = bitmap.Height();
  TurnQuarter(bitmap, [height](int c, int r) { return TPlace{height - 1 - r, c}; });
}

} // namespace vt
