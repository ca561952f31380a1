/*
 * Turns a chosen colour into the value a picture stores for it, then compares that value with each
 * pixel to build the mask.
 */
#include "dialogs/ColorKeyMask.h"

#include "imaging/LinearBitmap.h"

namespace vt {

uint32_t KeyOfColor(const TLinearBitmap& picture, TColor color)
{
  if (picture.PixelFormat() == pf8bit) return static_cast<uint32_t>(picture.NearestPaletteIndex(color));
  return color;
}

std::unique_ptr<TLinearBitmap> MakeKeyMask(const TLinearBitmap& picture, uint32_t key)
{
  const TPixelFormat format = picture.PixelFormat();
  if (format != pf8bit && format != pf24bit) RaiseBitmapError("Unsupported pixel format");
  auto mask = std::make_unique<TLinearBitmap>();
  mask->New(picture.Width(), picture.Height(), 0, pf8bit);
  mask->SetGrayPalette();
  for (int y = 0; y < picture.Height(); ++y) {
    const uint8_t* p = picture.ScanLine(y);
    uint8_t* m = mask->ScanLine(y);
    for (int x = 0; x < picture.Width(); ++x) {
      // MakeColor takes the three bytes in the reverse of their stored order: for x = 2 they are
      // p[8], p[7] and p[6].
      const uint32_t pixel = format == pf8bit ? p[x] : MakeColor(p[3 * x + 2], p[3 * x + 1], p[3 * x]);
      m[x] = pixel == key ? 0 : 255;
    }
  }
  return mask;
}

} // namespace vt
