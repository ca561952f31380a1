/*
 * Turns a metafile into pixels and pixels into a metafile, holding the whole file in memory in
 * both directions. Loading reads the stream to its end, settles a picture size, plays the records
 * into a local 24-bit picture and hands that over last, so an error on the way leaves the target
 * bitmap as it was. Saving builds the complete metafile first and writes it in one call, so a
 * failure while building puts nothing into the stream. No state is kept between calls.
 */
#include "imaging/WMFLoader.h"

#include "foundation/Errors.h"
#include "foundation/InputLimits.h"
#include "foundation/Streams.h"
#include "foundation/TextFormat.h"
#include "imaging/LinearBitmap.h"
#include "platform/BitmapCanvas.h"
#include "platform/EmfRecorder.h"
#include "platform/Metafile.h"
#include "platform/WmfWriter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <unordered_set>
#include <vector>

namespace vt {

namespace {

// Every byte left in the stream, at most MaxTemporaryFileBytes of them.
std::vector<uint8_t> ReadRest(TBaseStream& stream)
{
  const bool wasStrict = stream.Strict;
  stream.SetStrict(false);
  std::vector<uint8_t> bytes;
  constexpr int64_t Piece = 1 << 16;
  for (;;) {
    const size_t at = bytes.size();
    // Grows by a full piece, then trims to what arrived; a negative result counts as 0, so bytes
    // already read stay.
    bytes.resize(at + Piece);
    const int64_t got = stream.Read(bytes.data() + at, Piece);
    bytes.resize(at + size_t(std::max<int64_t>(got, 0)));
    if (got <= 0) break;
    // Tested after each piece, so memory passes the limit by at most 64 KiB before the error.
    if (int64_t(bytes.size()) > MaxTemporaryFileBytes) {
      stream.SetStrict(wasStrict);
      RaiseInOutError("Picture data is larger than %d bytes", {std::to_string(MaxTemporaryFileBytes)});
    }
  }
  stream.SetStrict(wasStrict);
  return bytes;
}

// Reads three bytes per pixel, so the picture must be 24-bit. It gives up at the 257th distinct
// colour.
bool AtMost256Colors(const TLinearBitmap& bitmap)
{
  std::unordered_set<uint32_t> colors;
  // A packed colour is at most 0xFFFFFF, so this start value matches none and the first pixel is
  // always counted.
  uint32_t last = 0xFFFFFFFF; // runs of one colour, the common case in drawings, cost no lookup
  for (int y = 0; y < bitmap.Height(); ++y) {
    const uint8_t* p = bitmap.ScanLine(y);
    for (int x = 0; x < bitmap.Width(); ++x, p += 3) {
      const uint32_t color = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
      if (color == last) continue;
      last = color;
      colors.insert(color);
      if (colors.size() > 256) return false;
    }
  }
  return true;
}

// An 8-, 24- or 32-bit copy of the picture with rows padded to 4 bytes, as pixel views need them.
TLinearBitmap AlignedCopy(const TLinearBitmap& bitmap)
{
  TLinearBitmap source(bitmap);
  const TPixelFormat format = source.PixelFormat();
  if (format != pf8bit && format != pf24bit && format != pf32bit) source.ConvertTo(pf24bit);
  TLinearBitmap aligned;
  const int stride = int(AlignedStride(source.Width(), 8 * source.BytesPerPixel()));
  aligned.New(source.Width(), source.Height(), stride, source.PixelFormat());
  // The row copies below stop at the last pixel; this gives the padding bytes a fixed value.
  aligned.Fill(0);
  for (int y = 0; y < source.Height(); ++y)
    std::memcpy(aligned.ScanLine(y), source.ScanLine(y), size_t(source.Width()) * source.BytesPerPixel());
  if (source.Palette()) std::memcpy(aligned.Palette(), source.Palette(), PaletteBytes);
  return aligned;
}

} // namespace

std::string TWMFLoader::GetLoadFilter() const
{
  return LookupString("Windows metafile") + " (*.wmf,*.emf)|*.wmf;*.emf";
}

std::string TWMFLoader::GetSaveFilter() const
{
  return LookupString("Windows Enhanced metafile") + " (*.emf)|*.emf|" + LookupString("Windows metafile") +
         " (*.wmf)|*.wmf";
}

void TWMFLoader::LoadFromStream(TBaseStream& stream, const std::string&, TLinearBitmap& bitmap)
{
  const TMetafile metafile(ReadRest(stream));
  TSize size = metafile.Size();
  if (size.Width <= 0 || size.Height <= 0) RaiseBitmapError("Invalid bitmap size");
  const int longer = std::max(size.Width, size.Height);
  if (longer > MaxMetafilePictureSide) {
    // For example, 16384 x 100 gives scale 0.5 and 8192 x 50. At 100000 x 3 the height rounds to
    // 0, so it is raised to 1.
    const double scale = double(MaxMetafilePictureSide) / longer;
    size = {std::max(1, int(std::lround(size.Width * scale))), std::max(1, int(std::lround(size.Height * scale)))};
  }
  CheckPictureSize(size.Width, size.Height);
  TLinearBitmap picture;
  picture.New(size.Width, size.Height, int(AlignedStride(size.Width, 24)), pf24bit);
  picture.Fill(0xFF);
  const TPixelBufferView view{picture.Data(), size.Width, size.Height, 24, picture.BytesPerLine(), nullptr, 0};
  {
    // The canvas draws through a view holding the picture's raw data pointer and stride, so its
    // scope ends before Pack and ConvertTo touch that storage.
    auto canvas = CreateBitmapCanvas(view);
    metafile.Draw(*canvas, {0, 0, size.Width, size.Height});
  }
  picture.Pack();
  if (AtMost256Colors(picture)) picture.ConvertTo(pf8bit);
  bitmap.TakeOver(picture);
}

void TWMFLoader::SaveToStream(TBaseStream& stream, const std::string& ext, const TLinearBitmap& bitmap)
{
  if (!bitmap.Present()) RaiseBitmapError("Invalid bitmap size");
  std::vector<uint8_t> bytes;
  // Tests the first character only, so the extension must come without its dot; an empty one
  // selects the Windows metafile.
  if (!ext.empty() && (ext[0] == 'E' || ext[0] == 'e')) {
    TEmfRecorder recorder({bitmap.Width(), bitmap.Height()});
    bitmap.Draw(recorder, {0, 0, bitmap.Width(), bitmap.Height()}, false);
    bytes = recorder.Finish().Bytes();
  } else {
    TLinearBitmap aligned = AlignedCopy(bitmap);
    std::array<TPaletteEntry, PaletteEntries> palette{};
    if (aligned.Palette())
      for (int i = 0; i < PaletteEntries; ++i)
        palette[i] = {aligned.Palette()[3 * i], aligned.Palette()[3 * i + 1], aligned.Palette()[3 * i + 2], 0};
    // The view only points at the aligned copy and the local palette, so both must live until
    // WritePictureWmf returns.
    const TPixelBufferView view{aligned.Data(), aligned.Width(), aligned.Height(), 8 * aligned.BytesPerPixel(),
                                aligned.BytesPerLine(), aligned.Palette() ? palette.data() : nullptr,
                                aligned.Palette() ? PaletteEntries : 0};
    bytes = WritePictureWmf(view);
  }
  stream.Write(bytes.data(), int64_t(bytes.size()));
}

} // namespace vt
