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

TFastBitmap PremultipliedForm(const TLinearBitmap& picture, const TLinearBitmap& mask)
{
  // The mask's rows need the 4-byte alignment of a pixel-buffer view.
  TFastBitmap coverage;
  coverage.SetSizeUnfilled(mask.Width(), mask.Height(), 8);
  const size_t rowBytes = size_t(std::max(mask.Width(), 0));
  for (int y = 0; y < mask.Height(); ++y) std::memcpy(coverage.Row(y), mask.ScanLine(y), rowBytes);
  return MakePremultiplied(OpaqueForm(picture).View(), coverage.View());
}

} // namespace vt
