// The stored record of TBitmapObject (the layout is in BitmapObject.h).
//
// A record states its picture's size before the pixels, and a damaged one can state any size. The pixels
// are therefore read in growing steps (ReadGrowing) before the picture is made, so the memory taken never
// runs far ahead of the bytes that really arrived, even inside a compressed document; a size beyond the
// picture limit is refused before anything is read.
#include "objects/BitmapObject.h"

#include "foundation/InputLimits.h"
#include "model/FileVersions.h"
#include "objects/PictureForms.h"

#include <cstring>
#include <vector>

namespace vt {

namespace {

void WriteRows(TBaseStream& stream, const TLinearBitmap& image)
{
  const int64_t rowBytes = int64_t(image.Width()) * image.BytesPerPixel();
  for (int y = 0; y < image.Height(); ++y) stream.Write(image.ScanLine(y), rowBytes);
}

// An image of the stored size and format whose rows (top first, tight) are read from the stream.
std::unique_ptr<TLinearBitmap> ReadImage(TBaseStream& stream, int width, int height, TPixelFormat format)
{
  const int64_t rowBytes = int64_t(width) * BytesPerPixelOf(format);
  auto image = std::make_unique<TLinearBitmap>();
  auto fill = [&](const std::byte* rows) {
    image->New(width, height, 0, format);
    for (int y = 0; y < height; ++y) std::memcpy(image->ScanLine(y), rows + y * rowBytes, size_t(rowBytes));
  };
  // Pixels the read window holds have arrived already, so they go straight into the picture.
  if (const std::byte* rows = stream.TakeFromWindow(static_cast<size_t>(rowBytes * height))) {
    fill(rows);
    return image;
  }
  std::vector<std::byte> rows;
  const int64_t got = ReadGrowing(stream, rowBytes * height, [&rows](int64_t size) {
    rows.resize(static_cast<size_t>(size));
    return rows.data();
  });
  // A stream that reports short reads instead of raising: the rows that did not arrive are not there to copy.
  if (got < rowBytes * height) RaiseInOutError("Read less than expected");
  fill(rows.data());
  return image;
}

} // namespace

void TBitmapObject::SaveToStream(TBaseStream& stream)
{
  TPictureObject::SaveToStream(stream);
  // The picture and mask are kept in stored form; these copies only cover pictures changed in place
  // through the references GetProperty hands out.
  TLinearBitmap converted;
  const TLinearBitmap* picture = Bitmap.get();
  if (!IsStoredForm(*picture)) {
    converted.Assign(*picture);
    BringToStoredForm(converted);
    picture = &converted;
  }
  std::unique_ptr<TLinearBitmap> fitted;
  const TLinearBitmap* mask = ColorKeyMask.get();
  if (mask && (mask->PixelFormat() != pf8bit || mask->Width() != picture->Width() ||
               mask->Height() != picture->Height())) {
    fitted = CoverageMask(*mask, picture->Width(), picture->Height());
    mask = fitted.get();
  }

  WriteValue<uint8_t>(stream, Halftone ? 1 : 0);
  WriteValue<uint8_t>(stream, mask ? 1 : 0);
  WriteValue<int32_t>(stream, picture->Width());
  WriteValue<int32_t>(stream, picture->Height());
  if (picture->PixelFormat() == pf8bit) {
    WriteValue<uint8_t>(stream, 8);
    stream.Write(picture->Palette(), PaletteBytes);
  } else {
    WriteValue<uint8_t>(stream, 24);
  }
  WriteRows(stream, *picture);
  if (mask) WriteRows(stream, *mask);
  WriteValue<uint8_t>(stream, static_cast<uint8_t>(Opacity));
}

void TBitmapObject::LoadVersioned(TBaseStream& stream, int version)
{
  TPictureObject::LoadVersioned(stream, version);
  const bool halftone = ReadValue<uint8_t>(stream) != 0;
  const bool hasMask = ReadValue<uint8_t>(stream) == 1;
  const int32_t width = ReadValue<int32_t>(stream);
  const int32_t height = ReadValue<int32_t>(stream);
  const uint8_t bitsPerPixel = ReadValue<uint8_t>(stream);
  if (bitsPerPixel != 8 && bitsPerPixel != 24) RaiseInvalidRecord();
  const TPixelFormat format = bitsPerPixel == 8 ? pf8bit : pf24bit;
  // Unsigned: two sides of up to 2^31 and three bytes a pixel stay inside 64 bits.
  if (width <= 0 || height <= 0 || uint64_t(width) * uint64_t(height) * (bitsPerPixel / 8) > uint64_t(MaxBitmapBytes))
    RaiseInvalidRecord();
  CheckPictureSize(width, height);

  uint8_t palette[PaletteBytes];
  if (format == pf8bit) stream.Read(palette, PaletteBytes);
  std::unique_ptr<TLinearBitmap> picture = ReadImage(stream, width, height, format);
  if (format == pf8bit) std::memcpy(picture->Palette(), palette, PaletteBytes);
  std::unique_ptr<TLinearBitmap> mask;
  if (hasMask) {
    mask = ReadImage(stream, width, height, pf8bit);
    mask->SetGrayPalette();
  }
  const int32_t opacity = version >= fvBitmapOpacity ? ReadValue<uint8_t>(stream) : 255;

  Halftone = halftone;
  KeepPictureAndMask(*picture, std::move(mask));
  Opacity = opacity;
  drawCache.reset();
}

} // namespace vt
