// A bitmap that owns its pixels and hands out rows by address: the drawing target of the renderer and
// the buffer its pixel loops work on. 8-, 24- and 32-bit pixels in the shared layout of PixelBuffer.h
// (rows top-down, blue-green-red, rows 4-byte aligned); 8-bit bitmaps carry a gray-ramp palette.
#pragma once

#include "platform/BitmapCanvas.h"
#include "platform/Canvas.h"
#include "platform/PixelBuffer.h"

#include <array>
#include <memory>

namespace vt {

class TFastBitmap {
public:
  // An empty 32-bit bitmap whose later sizes are filled white.
  TFastBitmap() = default;
  // A bitmap of that size and depth (8, 24 or 32 bits) filled with Color; 8-bit bitmaps are filled with
  // the gray level of Color. Raises "Unsupported pixel format" for other depths.
  TFastBitmap(int32_t width, int32_t height, int32_t bitsPerPixel, TColor color);

  // New size and depth (0 keeps the current depth); the pixels are filled with the bitmap's colour.
  void SetSize(int32_t width, int32_t height, int32_t bitsPerPixel = 0);
  // The same without filling, for callers that write every pixel themselves.
  void SetSizeUnfilled(int32_t width, int32_t height, int32_t bitsPerPixel = 0);
  void Fill(TColor color);
  // Zeroes the first 4 x Width bytes of every row (the whole row of a 32-bit bitmap).
  void ClearAll();

  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  int32_t Stride() const { return stride_; }
  int32_t BitsPerPixel() const { return bitsPerPixel_; }
  uint8_t* Bits() { return pixels_.get(); }
  const uint8_t* Bits() const { return pixels_.get(); }
  uint8_t* Row(int32_t y) { return pixels_.get() + static_cast<ptrdiff_t>(y) * stride_; }
  const uint8_t* Row(int32_t y) const { return pixels_.get() + static_cast<ptrdiff_t>(y) * stride_; }

  // The pixels as a view for canvases and pictures; valid until the next SetSize.
  TPixelBufferView View();
  TPixelBufferView View() const;
  // A canvas drawing into this bitmap (24 or 32 bits); it must not outlive the bitmap or its size.
  std::unique_ptr<TCanvas> CreateCanvas(TCanvasKind kind = TCanvasKind::Display);

private:
  int32_t width_ = 0;
  int32_t height_ = 0;
  int32_t stride_ = 0;
  int32_t bitsPerPixel_ = 32;
  TColor color_ = clWhite;
  std::unique_ptr<uint8_t[]> pixels_;
  std::array<TPaletteEntry, 256> grayPalette_{};
};

// A picture (8, 24 or 32 bits) in 32 bits with per-pixel opacity from an 8-bit mask of the same size
// (0 transparent, 255 opaque): every colour byte becomes round(m x byte / 255) and the fourth byte m.
// Raises a plain exception when the mask is not 8 bits or not the picture's size.
TFastBitmap MakePremultiplied(const TPixelBufferView& picture, const TPixelBufferView& mask);

// The whole of Source laid over R on the canvas with a constant opacity; the premultiplied form also
// honours the per-pixel opacity that MakePremultiplied put into the fourth byte.
void AlphaBlendConstant(const TFastBitmap& source, TCanvas& canvas, const TRect& r, uint8_t alpha);
void AlphaBlendPremultiplied(const TFastBitmap& source, TCanvas& canvas, const TRect& r, uint8_t alpha);

} // namespace vt
