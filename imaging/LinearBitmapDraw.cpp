// TLinearBitmap::Draw and ShownPixels: the pixels as a pixel-buffer view for a canvas or a platform image.
// Rows that are not 4-byte aligned, and 16-bit gray images (shown as 8 bits with the gray ramp), go through
// a converted copy; other images are shown in place.
#include "imaging/LinearBitmap.h"

#include "platform/Canvas.h"

#include <array>
#include <cstring>

namespace vt {

TPixelBufferView ShownPixels(const TLinearBitmap& bitmap, TLinearBitmap& copy,
                             std::array<TPaletteEntry, PaletteEntries>& palette)
{
  if (!bitmap.Present()) return {};
  const TLinearBitmap* shown = &bitmap;
  const TPixelFormat format = bitmap.PixelFormat();
  const int width = bitmap.Width(), height = bitmap.Height();
  if (format == pf16bitGray || bitmap.BytesPerLine() % 4 != 0) {
    const int bytes = format == pf16bitGray ? 1 : bitmap.BytesPerPixel();
    const int64_t aligned = (int64_t(width) * bytes + 3) / 4 * 4;
    copy.New(width, height, int(aligned), format == pf16bitGray ? pf8bit : format);
    for (int y = 0; y < height; ++y) {
      const uint8_t* in = bitmap.ScanLine(y);
      uint8_t* out = copy.ScanLine(y);
      if (format == pf16bitGray) {
        for (int x = 0; x < width; ++x) out[x] = in[2 * x + 1];  // the high byte of each level
      } else {
        std::memcpy(out, in, size_t(width) * bytes);
      }
    }
    if (bitmap.Palette()) std::memcpy(copy.Palette(), bitmap.Palette(), PaletteBytes);
    shown = &copy;
  }

  TPixelBufferView view;
  view.Bits = const_cast<uint8_t*>(shown->Data());  // a picture to show is only read
  view.Width = width;
  view.Height = height;
  view.BitsPerPixel = 8 * shown->BytesPerPixel();
  view.Stride = shown->BytesPerLine();
  if (const uint8_t* entries = shown->Palette()) {
    for (int i = 0; i < PaletteEntries; ++i)
      palette[size_t(i)] = {entries[3 * i], entries[3 * i + 1], entries[3 * i + 2], 0};
    view.Palette = palette.data();
    view.PaletteSize = PaletteEntries;
  }
  return view;
}

void TLinearBitmap::Draw(TCanvas& canvas, const TRect& rect, bool halftone) const
{
  TLinearBitmap copy;
  std::array<TPaletteEntry, PaletteEntries> palette{};
  const TPixelBufferView view = ShownPixels(*this, copy, palette);
  if (!view.IsEmpty()) canvas.StretchDraw(rect, view, halftone);
}

} // namespace vt
