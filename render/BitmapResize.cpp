// The choice of scaling method, nearest-neighbour sampling and the helpers the methods share.
#include "render/BitmapResize.h"

#include "foundation/Errors.h"
#include "foundation/TextFormat.h"
#include "render/ResizeSupport.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace vt {

void PrepareTarget(const TLinearBitmap& source, TLinearBitmap& dest, int64_t width, int64_t height)
{
  // Checked here by division, so that no product of two large sizes can overflow on the way to New.
  if (width > 0 && height > 0 && width > MaxBitmapBytes / height / std::max(1, BytesPerPixelOf(source.PixelFormat())))
    throw ELinearBitmap(LookupString("Out of memory"));
  dest.New(static_cast<int>(width), static_cast<int>(height), 0, source.PixelFormat());
  if (source.PixelFormat() == pf8bit) std::memcpy(dest.Palette(), source.Palette(), PaletteBytes);
}

void RequirePixelFormat(const TLinearBitmap& bitmap, std::initializer_list<TPixelFormat> formats)
{
  if (std::find(formats.begin(), formats.end(), bitmap.PixelFormat()) == formats.end())
    throw ELinearBitmap(LookupString("Unsupported pixel format"));
}

void ResizeNearest(const TLinearBitmap& source, int width, int height, TLinearBitmap& dest)
{
  RequirePixelFormat(source, {pf8bit, pf16bitGray, pf24bit, pf32bit});
  ProduceInto(source, dest, [&](TLinearBitmap& target) {
    PrepareTarget(source, target, width, height);
    const int pixelBytes = source.BytesPerPixel();
    // Positions grow by repeated addition; the clamp guards against the sum creeping past the last pixel.
    const double stepX = double(source.Width()) / width;
    const double stepY = double(source.Height()) / height;
    std::vector<int> columnOffsets(width);
    double x = 0;
    for (int j = 0; j < width; ++j, x += stepX)
      columnOffsets[j] = std::min(static_cast<int>(x), source.Width() - 1) * pixelBytes;
    double y = 0;
    for (int i = 0; i < height; ++i, y += stepY) {
      const uint8_t* row = source.ScanLine(std::min(static_cast<int>(y), source.Height() - 1));
      uint8_t* out = target.ScanLine(i);
      for (int j = 0; j < width; ++j) std::memcpy(out + j * pixelBytes, row + columnOffsets[j], pixelBytes);
    }
  });
}

void ResizeNearest(TLinearBitmap& bitmap, int width, int height)
{
  ResizeNearest(bitmap, width, height, bitmap);
}

void ResizeBitmap(const TLinearBitmap& source, TLinearBitmap& dest, int width, int height, double gamma)
{
  const int w = source.Width();
  const int h = source.Height();
  if (w <= 0 || width <= 0 || height <= 0) {
    dest.Dispose();
    return;
  }
  if (width == w && height == h) {
    if (&dest != &source) dest.Assign(source);
    return;
  }
  const TPixelFormat format = source.PixelFormat();
  if (format == pf8bit && !source.IsGray()) {
    ResizeNearest(source, width, height, dest);
    return;
  }
  // The methods below average channels of one byte (or, bilinear only, 16-bit gray levels); a fourth
  // byte of unknown meaning is not averaged.
  RequirePixelFormat(source, {pf8bit, pf16bitGray, pf24bit});

  const bool opposite = (width < w && height > h) || (width > w && height < h);
  ProduceInto(source, dest, [&](TLinearBitmap& target) {
    if (!opposite && format != pf16bitGray) {
      if (width == w / 2 && height == h / 2) return HalveBitmap(source, target, gamma);
      if (width == 2 * int64_t(w) && height == 2 * int64_t(h)) return DoubleBitmap(source, target, gamma);
      if (2 * int64_t(width) < w || 2 * int64_t(height) < h) {
        PrepareTarget(source, target, width, height);
        return ResizeBox(source, target, gamma);
      }
    }
    PrepareTarget(source, target, width, height);
    ResizeBilinear(source, target, gamma);
  });
}

void ResizeBitmapInPlace(TLinearBitmap& bitmap, int width, int height, double gamma)
{
  if (bitmap.Width() == width && bitmap.Height() == height) return;
  ResizeBitmap(bitmap, bitmap, width, height, gamma);
}

} // namespace vt
