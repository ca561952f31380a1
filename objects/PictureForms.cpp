#include "objects/PictureForms.h"

#include "render/BitmapResize.h"

#include <algorithm>
#include <cstring>

namespace vt {

bool IsStoredForm(const TLinearBitmap& picture)
{
  return picture.Present() && (picture.PixelFormat() == pf8bit || picture.PixelFormat() == pf24bit);
}

void BringToStoredForm(TLinearBitmap& picture)
{
  if (!picture.Present()) {
    picture.New(1, 1, 0, pf24bit);
    picture.Clear(clWhite);
  } else if (picture.PixelFormat() == pf16bitGray) {
    picture.ConvertTo(pf8bit);
  } else if (picture.PixelFormat() == pf32bit) {
    picture.ConvertTo(pf24bit);
  }
}

std::unique_ptr<TLinearBitmap> CoverageMask(const TLinearBitmap& source, int width, int height)
{
  auto mask = std::make_unique<TLinearBitmap>();
  if (source.IsGray()) {
    // Gray levels are the coverage itself; 16-bit levels keep their high byte.
    mask->Assign(source);
    mask->ConvertTo(pf8bit);
  } else {
    // A colour picture's palette order or colour cube means nothing as coverage: take each pixel's gray.
    mask->New(source.Width(), source.Height(), 0, pf8bit);
    for (int y = 0; y < source.Height(); ++y) {
      uint8_t* out = mask->ScanLine(y);
      for (int x = 0; x < source.Width(); ++x) out[x] = GrayLevel(source.GetPixel(x, y));
    }
  }
  mask->SetGrayPalette();
  FitMask(*mask, width, height);
  return mask;
}

std::unique_ptr<TLinearBitmap> OpaqueMask(int width, int height)
{
  auto mask = std::make_unique<TLinearBitmap>();
  mask->New(width, height, 0, pf8bit);
  mask->SetGrayPalette();
  mask->Fill(255);
  return mask;
}

void FitMask(TLinearBitmap& mask, int width, int height)
{
  ResizeBitmapInPlace(mask, width, height, 1.0);
}

TFastBitmap OpaqueForm(const TLinearBitmap& picture)
{
  TFastBitmap form;
  if (!picture.Present()) return form;
  // A plain stretch at the same size copies pixel for pixel, converts any depth to 32 bits and paints every
  // pixel (the fourth byte opaque), so the bitmap need not be filled first.
  form.SetSizeUnfilled(picture.Width(), picture.Height(), 32);
  picture.Draw(*form.CreateCanvas(), {0, 0, picture.Width(), picture.Height()}, false);
  return form;
}

namespace {

// round(coverage * channel / 255) for coverage and channel in 0..255. The quotient is never exactly a half
// (255 is odd), and for products up to 255 * 255 the shifts give the rounded quotient exactly.
inline uint8_t Premultiplied(unsigned coverage, unsigned channel)
{
  const unsigned x = coverage * channel + 128;
  return static_cast<uint8_t>((x + (x >> 8)) >> 8);
}

// One row: the picture's blue, green, red (at bgr(x)) weighted by the coverage, which also becomes the
// fourth byte.
template <class PixelAt>
void PremultiplyRow(const uint8_t* coverage, uint8_t* out, int width, PixelAt bgr)
{
  for (int x = 0; x < width; ++x, out += 4) {
    const uint8_t* in = bgr(x);
    const unsigned m = coverage[x];
    out[0] = Premultiplied(m, in[0]);
    out[1] = Premultiplied(m, in[1]);
    out[2] = Premultiplied(m, in[2]);
    out[3] = static_cast<uint8_t>(m);
  }
}

// One pass from the stored forms (24 bits, or 8 bits with a palette of blue, green, red) to premultiplied
// 32 bits: what converting the picture to 32 bits and then weighting every pixel gives, without the two
// intermediate bitmaps.
TFastBitmap PremultipliedFromStoredForm(const TLinearBitmap& picture, const TLinearBitmap& mask)
{
  TFastBitmap result;
  const int width = picture.Width(), height = picture.Height();
  result.SetSizeUnfilled(width, height, 32);
  const uint8_t* palette = picture.Palette();
  for (int y = 0; y < height; ++y) {
    const uint8_t* in = picture.ScanLine(y);
    if (picture.PixelFormat() == pf8bit)
      PremultiplyRow(mask.ScanLine(y), result.Row(y), width, [&](int x) { return palette + 3 * in[x]; });
    else
      PremultiplyRow(mask.ScanLine(y), result.Row(y), width, [&](int x) { return in + 3 * x; });
  }
  return result;
}

} // namespace

TFastBitmap PremultipliedForm(const TLinearBitmap& picture, const TLinearBitmap& mask)
{
  const bool storedForm = picture.Present() && (picture.PixelFormat() == pf24bit ||
                                                (picture.PixelFormat() == pf8bit && picture.Palette()));
  if (storedForm && mask.Present() && mask.PixelFormat() == pf8bit && mask.Width() == picture.Width() &&
      mask.Height() == picture.Height())
    return PremultipliedFromStoredForm(picture, mask);
  // Other depths go through the canvas's conversion. The mask's rows need the 4-byte alignment of a
  // pixel-buffer view.
  TFastBitmap coverage;
  coverage.SetSizeUnfilled(mask.Width(), mask.Height(), 8);
  const size_t rowBytes = size_t(std::max(mask.Width(), 0));
  for (int y = 0; y < mask.Height(); ++y) std::memcpy(coverage.Row(y), mask.ScanLine(y), rowBytes);
  return MakePremultiplied(OpaqueForm(picture).View(), coverage.View());
}

} // namespace vt
