// TLinearBitmap::Draw: hands the pixels to a canvas as a pixel-buffer view. Rows that are not 4-byte
// aligned, and 16-bit gray images (shown as 8 bits with the gray ramp), go through a converted copy; other
// images are drawn in place.
#include "imaging/LinearBitmap.h"

#include "platform/Canvas.h"

#include <array>
#include <cstring>

namespace vt {

void TLinearBitmap::Draw(TCanvas& canvas, const TRect& rect, bool halftone) const
{
  if (!Present()) return;
  TLinearBitmap converted;
  const TLinearBitmap* shown = this;
  if (pixelFormat_ == pf16bitGray || bytesPerLine_ % 4 != 0) {
    const int64_t aligned = (int64_t(width_) * (pixelFormat_ == pf16bitGray ? 1 : bytesPerPixel_) + 3) / 4 * 4;
    converted.New(width_, height_, int(aligned), pixelFormat_ == pf16bitGray ? pf8bit : pixelFormat_);
    for (int y = 0; y < height_; ++y) {
      const uint8_t* in = ScanLine(y);
      uint8_t* out = converted.ScanLine(y);
      if (pixelFormat_ == pf16bitGray) {
        for (int x = 0; x < width_; ++x) out[x] = in[2 * x + 1];  // the high byte of each level
      } else {
        std::memcpy(out, in, size_t(width_) * bytesPerPixel_);
      }
    }
    if (palette_) std::memcpy(converted.palette_.get(), palette_.get(), PaletteBytes);
    shown = &converted;
  }

  std::array<TPaletteEntry, PaletteEntries> palette{};
  TPixelBufferView view;
  view.Bits = const_cast<uint8_t*>(shown->Data());  // a picture to stretch is only read
  view.Width = width_;
  view.Height = height_;
  view.BitsPerPixel = 8 * shown->bytesPerPixel_;
  view.Stride = shown->bytesPerLine_;
  if (shown->palette_) {
    for (int i = 0; i < PaletteEntries; ++i)
      palette[size_t(i)] = {shown->palette_[3 * i], shown->palette_[3 * i + 1], shown->palette_[3 * i + 2], 0};
    view.Palette = palette.data();
    view.PaletteSize = PaletteEntries;
  }
  canvas.StretchDraw(rect, view, halftone);
}

} // namespace vt
