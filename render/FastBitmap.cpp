#include "render/FastBitmap.h"

#include "foundation/Errors.h"
#include "foundation/Rounding.h"
#include "foundation/TextFormat.h"

#include <algorithm>

namespace vt {

TFastBitmap::TFastBitmap(int32_t width, int32_t height, int32_t bitsPerPixel, TColor color) : color_(color)
{
  SetSize(width, height, bitsPerPixel);
}

void TFastBitmap::SetSize(int32_t width, int32_t height, int32_t bitsPerPixel)
{
  SetSizeUnfilled(width, height, bitsPerPixel);
  Fill(color_);
}

void TFastBitmap::SetSizeUnfilled(int32_t width, int32_t height, int32_t bitsPerPixel)
{
  const int32_t depth = bitsPerPixel == 0 ? bitsPerPixel_ : bitsPerPixel;
  const size_t bytes = PixelBufferBytes(width, height, depth); // raises for bad depths and sizes
  pixels_ = bytes == 0 ? nullptr : std::make_unique_for_overwrite<uint8_t[]>(bytes);
  width_ = width;
  height_ = height;
  bitsPerPixel_ = depth;
  stride_ = static_cast<int32_t>(AlignedStride(width, depth));
  if (depth == 8) {
    for (int i = 0; i < 256; ++i) {
      const auto v = static_cast<uint8_t>(i);
      grayPalette_[i] = {v, v, v, 0};
    }
  }
}

void TFastBitmap::Fill(TColor color)
{
  color_ = color;
  if (!pixels_) return;
  // The fourth byte of 32-bit pixels is 0xFF, as the canvas writes it: opaque for the platform's images.
  const uint8_t bgra[4] = {ColorBlue(color), ColorGreen(color), ColorRed(color), 0xFF};
  const auto gray = static_cast<uint8_t>(
      RoundInt((299.0 * ColorRed(color) + 587.0 * ColorGreen(color) + 114.0 * ColorBlue(color)) / 1000.0));
  const int bytes = bitsPerPixel_ / 8;
  uint8_t* first = Row(0);
  if (bytes == 1) {
    std::fill_n(first, width_, gray);
  } else {
    for (int32_t x = 0; x < width_; ++x) std::copy_n(bgra, bytes, first + x * bytes);
  }
  // The other rows are copies of the first, which moves whole rows at a time.
  const size_t rowBytes = static_cast<size_t>(width_) * bytes;
  for (int32_t y = 1; y < height_; ++y) std::copy_n(first, rowBytes, Row(y));
}

void TFastBitmap::ClearAll()
{
  const size_t bytes = std::min<size_t>(static_cast<size_t>(width_) * 4, static_cast<size_t>(stride_));
  for (int32_t y = 0; y < height_; ++y) std::fill_n(Row(y), bytes, uint8_t{0});
}

TPixelBufferView TFastBitmap::View()
{
  TPixelBufferView view{pixels_.get(), width_, height_, bitsPerPixel_, stride_};
  if (bitsPerPixel_ == 8) {
    view.Palette = grayPalette_.data();
    view.PaletteSize = 256;
  }
  return view;
}

TPixelBufferView TFastBitmap::View() const
{
  // Pictures are only read through views; the canvas API takes them unqualified.
  return const_cast<TFastBitmap*>(this)->View();
}

std::unique_ptr<TCanvas> TFastBitmap::CreateCanvas(TCanvasKind kind)
{
  return CreateBitmapCanvas(View(), kind);
}

TFastBitmap MakePremultiplied(const TPixelBufferView& picture, const TPixelBufferView& mask)
{
  if (mask.BitsPerPixel != 8 || mask.Width != picture.Width || mask.Height != picture.Height)
    throw Exception(LookupString("The mask does not fit the picture"));
  TFastBitmap result(picture.Width, picture.Height, 32, clBlack);
  if (picture.IsEmpty()) return result;
  // The canvas converts any depth to 32 bits; a plain stretch at the same size copies pixel for pixel.
  result.CreateCanvas()->StretchDraw({0, 0, picture.Width, picture.Height}, picture, false);
  for (int32_t y = 0; y < mask.Height; ++y) {
    const uint8_t* coverage = mask.Row(y);
    uint8_t* pixel = result.Row(y);
    for (int32_t x = 0; x < mask.Width; ++x, pixel += 4) {
      const uint8_t m = coverage[x];
      for (int c = 0; c < 3; ++c) pixel[c] = static_cast<uint8_t>(RoundInt(m * pixel[c] / 255.0));
      pixel[3] = m;
    }
  }
  return result;
}

void AlphaBlendConstant(const TFastBitmap& source, TCanvas& canvas, const TRect& r, uint8_t alpha)
{
  canvas.AlphaBlend(r, source.View(), alpha, false);
}

void AlphaBlendPremultiplied(const TFastBitmap& source, TCanvas& canvas, const TRect& r, uint8_t alpha)
{
  canvas.AlphaBlend(r, source.View(), alpha, true);
}

} // namespace vt
