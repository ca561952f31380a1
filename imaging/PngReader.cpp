// The PNG decoder: a chunk loop over a buffered CRC-checked view of the file, and the image decoder that
// inflates the IDAT data row by row.
//
// Nothing is allocated from a size in the file before it has been checked: IHDR's dimensions against the
// bitmap limit and the picture limit, chunk lengths against the standard's limit, and the small chunks are
// read into fixed buffers, whatever length they claim. Nor before the data is there: the first row is read
// into a buffer that grows as its bytes arrive, and only once it is complete are the picture and the other
// row buffers made. A header that declares a row of gigabytes over a few bytes of data fails after those.
//
// Once the image is complete, the file may end anywhere: the buffered stream is made non-strict, and a short
// read ends the chunk loop (TFileEnded) instead of failing the load.
#include "imaging/PngReader.h"

#include "foundation/Adler32.h"
#include "foundation/BufferedStream.h"
#include "foundation/CRC32Stream.h"
#include "foundation/Deflate.h"
#include "foundation/Errors.h"
#include "foundation/InputLimits.h"
#include "foundation/StreamUtils.h"
#include "imaging/PngAdam7.h"
#include "imaging/PngFilters.h"
#include "imaging/PngFormat.h"
#include "imaging/PngIdatStream.h"
#include "imaging/PngRows.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

namespace vt {

using namespace png;

namespace {

struct TPngHeader {
  uint32_t Width = 0;
  uint32_t Height = 0;
  uint8_t BitDepth = 0;
  uint8_t ColorType = 0;
  uint8_t FilterMethod = 0;
  uint8_t Interlace = 0;

  int Samples() const { return SamplesPerPixel(ColorType); }
  bool HasAlphaSamples() const { return ColorType == ctGrayAlpha || ColorType == ctTruecolorAlpha; }
  TPixelFormat Format() const
  {
    if (ColorType == ctTruecolor || ColorType == ctTruecolorAlpha) return pf24bit;
    return BitDepth == 16 ? pf16bitGray : pf8bit;
  }
};

// A short read after the image is complete: the file ends there.
struct TFileEnded {};

// What the chunk loop does after a chunk handler.
enum class TAfterChunk { CheckCrc, SkipCrc };

class TPngDecoder {
public:
  TPngDecoder(TBaseStream& stream, bool loadAlpha) : buffered(&stream, -1, 0), crc(&buffered), loadAlpha(loadAlpha)
  {
    // Until the image is complete every short read is an error, whatever the caller's stream was set to.
    buffered.SetStrict(true);
  }

  TPngImageInfo Decode(TLinearBitmap& result);

private:
  void ReadSignature();
  void ReadChunks();
  TAfterChunk ReadHeader(uint32_t length);
  TAfterChunk ReadPalette(uint32_t length);
  TAfterChunk ReadGamma(uint32_t length);
  TAfterChunk ReadTransparency(uint32_t length);
  TAfterChunk ReadImage(uint32_t length);
  void ReadRows(TBaseStream& inflater, TAdler32& adler);
  void AllocateImage();
  void FinishZlibStream(TIDATStream& idat, TDeflateStream& inflater, TAdler32& adler);
  void AlphaFromPalette();

  // Chunk type and data go through the CRC; lengths and CRCs are read from the file directly.
  void Fetch(void* buffer, uint32_t count);
  void FetchRaw(void* buffer, uint32_t count);
  void Skip(TBaseStream& from, int64_t count);

  TBufferedStream buffered;
  TCRC32Stream crc;
  const bool loadAlpha;
  bool isMng = false;
  bool haveHeader = false;
  bool imageDone = false;
  TPngHeader header;
  std::array<uint8_t, PaletteBytes> palette{};
  TLinearBitmap image;
  TPngImageInfo info;
};

TPngImageInfo TPngDecoder::Decode(TLinearBitmap& result)
{
  ReadSignature();
  ReadChunks();
  if (!imageDone) RaisePngError(TextUnsupportedData);
  if (image.PixelFormat() == pf8bit) std::memcpy(image.Palette(), palette.data(), PaletteBytes);
  AlphaFromPalette();
  result.TakeOver(image);
  return std::move(info);
}

void TPngDecoder::ReadSignature()
{
  std::array<uint8_t, 8> signature;
  FetchRaw(signature.data(), 8);
  if (signature == MngSignature)
    isMng = true;
  else if (signature != PngSignature)
    RaisePngError(TextInvalidHeader);
}

void TPngDecoder::ReadChunks()
{
  try {
    for (;;) {
      uint8_t field[4];
      FetchRaw(field, 4);
      const uint32_t length = LoadBigEndian32(field);
      crc.ResetCRC();
      Fetch(field, 4);
      const uint32_t type = LoadBigEndian32(field);
      if (length > MaxChunkLength) RaisePngError(TextInvalidData);

      TAfterChunk after = TAfterChunk::CheckCrc;
      switch (type) {
      case IHDR: after = ReadHeader(length); break;
      case PLTE: after = ReadPalette(length); break;
      case IDAT: after = ReadImage(length); break;
      case gAMA: after = ReadGamma(length); break;
      case tRNS: after = ReadTransparency(length); break;
      case IEND: Skip(crc, length); break;
      default:
        if (!IsAncillary(type) && type != MHDR && type != MEND && type != DEFI)
          RaisePngError(TextUnsupportedData);
        after = TAfterChunk::SkipCrc;
        Skip(buffered, length);
        break;
      }
      if (after == TAfterChunk::SkipCrc) {
        Skip(buffered, 4);
        continue;
      }
      const uint32_t computed = crc.GetCRC();
      FetchRaw(field, 4);
      if (LoadBigEndian32(field) != computed) RaisePngError(TextCrcError);
      if (type == IEND) return;
    }
  } catch (const TFileEnded&) {
  }
}

TAfterChunk TPngDecoder::ReadHeader(uint32_t length)
{
  if (length != IhdrLength || haveHeader) RaisePngError(TextInvalidData);
  uint8_t data[IhdrLength];
  Fetch(data, IhdrLength);
  header.Width = LoadBigEndian32(data);
  header.Height = LoadBigEndian32(data + 4);
  header.BitDepth = data[8];
  header.ColorType = data[9];
  header.FilterMethod = data[11];
  header.Interlace = data[12];
  info.BitDepth = header.BitDepth;

  constexpr uint32_t maxSide = uint32_t(std::numeric_limits<int32_t>::max());
  if (header.Width == 0 || header.Height == 0 || header.Width > maxSide || header.Height > maxSide ||
      !IsValidDepth(header.ColorType, header.BitDepth) || header.Interlace > InterlaceAdam7)
    RaisePngError(TextInvalidData);
  if (header.FilterMethod == FilterMethodIntrapixel && isMng) {
    if (header.Format() != pf24bit) RaisePngError(TextUnsupportedPixelFormat);
  } else if (header.FilterMethod != FilterMethodAdaptive) {
    RaisePngError(TextInvalidData);
  }
  // The picture limit and the bitmap's own, checked before anything is allocated; the row buffers are
  // bounded likewise.
  CheckPictureSize(header.Width, header.Height);
  const uint64_t pixelBytes = DecodedPixelBytes(header.ColorType, header.BitDepth);
  if (uint64_t(header.Width) * header.Height * pixelBytes > uint64_t(MaxBitmapBytes) ||
      RowBytes(header.Width, header.Samples(), header.BitDepth) >= uint64_t(MaxBitmapBytes))
    RaisePngError("Out of memory");
  haveHeader = true;

  WriteGrayPalette(palette.data());
  if (header.ColorType == ctGray && header.BitDepth < 8) {
    // The 2^depth gray levels, spread over 0..255; the entries above them black.
    const int levels = 1 << header.BitDepth;
    palette.fill(0);
    for (int i = 0; i < levels; ++i) std::memset(&palette[3 * i], i * 255 / (levels - 1), 3);
  }
  return TAfterChunk::CheckCrc;
}

TAfterChunk TPngDecoder::ReadPalette(uint32_t length)
{
  const bool isPaletteImage = haveHeader && header.ColorType == ctPalette;
  const bool isSuggestion = haveHeader && loadAlpha &&
                            (header.ColorType == ctTruecolor || header.ColorType == ctTruecolorAlpha);
  if (!isPaletteImage && !isSuggestion) {
    Skip(buffered, length);
    return TAfterChunk::SkipCrc;
  }
  const uint32_t entries = std::min<uint32_t>(length / 3, PaletteEntries);
  std::array<uint8_t, PaletteBytes> rgb{};
  Fetch(rgb.data(), 3 * entries);
  Skip(crc, length - 3 * entries);
  std::array<uint8_t, PaletteBytes> bgr{};
  for (uint32_t i = 0; i < entries; ++i) {
    bgr[3 * i] = rgb[3 * i + 2];
    bgr[3 * i + 1] = rgb[3 * i + 1];
    bgr[3 * i + 2] = rgb[3 * i];
  }
  if (isPaletteImage)
    palette = bgr;
  else
    info.SuggestedPalette = bgr;
  return TAfterChunk::CheckCrc;
}

TAfterChunk TPngDecoder::ReadGamma(uint32_t length)
{
  if (length == 4) {
    uint8_t data[4];
    Fetch(data, 4);
    info.Gamma = LoadBigEndian32(data) / 100000.0;
  } else {
    Skip(crc, length);
  }
  return TAfterChunk::CheckCrc;
}

TAfterChunk TPngDecoder::ReadTransparency(uint32_t length)
{
  std::array<uint8_t, PaletteEntries> data;
  const uint32_t taken = std::min<uint32_t>(length, PaletteEntries);
  Fetch(data.data(), taken);
  Skip(crc, length - taken);
  if (!haveHeader) return TAfterChunk::CheckCrc;

  switch (header.ColorType) {
  case ctGray:
    if (taken >= 2) info.TransparentColor = LoadBigEndian16(data.data());
    break;
  case ctTruecolor:
    // Only the low byte of each 16-bit field counts, so only 8-bit images can use the colour.
    if (taken >= 6 && header.BitDepth == 8) info.TransparentColor = data[1] | data[3] << 8 | data[5] << 16;
    break;
  case ctPalette:
    if (loadAlpha) {
      info.PaletteAlpha.emplace();
      info.PaletteAlpha->fill(255);
      std::copy_n(data.begin(), taken, info.PaletteAlpha->begin());
    } else {
      const auto transparent = std::find(data.begin(), data.begin() + taken, 0);
      if (transparent != data.begin() + taken) info.TransparentColor = int32_t(transparent - data.begin());
    }
    break;
  }
  return TAfterChunk::CheckCrc;
}

TAfterChunk TPngDecoder::ReadImage(uint32_t length)
{
  if (!haveHeader) RaisePngError(TextInvalidData);
  if (imageDone) {
    // Image data after the end of the zlib stream carries nothing.
    Skip(crc, length);
    return TAfterChunk::CheckCrc;
  }
  TIDATStream idat(buffered, crc, length);
  uint8_t zlibHeader[2];
  idat.Read(zlibHeader, 2);
  if ((zlibHeader[0] & 0x0F) != ZlibMethodDeflate || (zlibHeader[0] >> 4) > ZlibMaxWindowBits)
    RaisePngError(TextInvalidData);
  TDeflateStream inflater(&idat, 0);
  TAdler32 adler;
  ReadRows(inflater, adler);
  FinishZlibStream(idat, inflater, adler);
  idat.SkipRestOfChunk();
  crc.SetStrict(false);

  if (header.FilterMethod == FilterMethodIntrapixel)
    for (int y = 0; y < image.Height(); ++y) AddGreen(image.ScanLine(y), header.Width, 3, 2, 0);
  imageDone = true;
  return TAfterChunk::CheckCrc;
}

void TPngDecoder::AllocateImage()
{
  image.New(int(header.Width), int(header.Height), 0, header.Format());
  if (loadAlpha && header.HasAlphaSamples()) {
    info.AlphaChannel = std::make_unique<TLinearBitmap>(int(header.Width), pf8bit, int(header.Height));
    info.AlphaChannel->SetGrayPalette();
  }
}

void TPngDecoder::ReadRows(TBaseStream& inflater, TAdler32& adler)
{
  const int samples = header.Samples();
  const int depth = header.BitDepth;
  const size_t bpp = FilterBytesPerPixel(samples, depth);
  const size_t fullRow = size_t(RowBytes(header.Width, samples, depth)) + 1;
  const bool interlaced = header.Interlace == InterlaceAdam7;

  // The first row (of the first pass with pixels) as its bytes arrive; then everything else.
  std::vector<uint8_t> current;
  // (The first pass of an interlaced image always has pixels.)
  const TAdam7Pass firstPass = interlaced ? Adam7Passes[0] : TAdam7Pass{0, 0, 1, 1};
  const int64_t firstRow = RowBytes(firstPass.Width(header.Width), samples, depth) + 1;
  if (ReadGrowing(inflater, firstRow, [&current](int64_t size) {
        current.resize(size_t(size));
        return reinterpret_cast<std::byte*>(current.data());
      }) < firstRow)
    RaiseInOutError("Read less than expected");
  current.resize(fullRow);
  std::vector<uint8_t> previous(fullRow);
  AllocateImage();
  uint8_t* row = current.data();
  uint8_t* above = previous.data();
  bool firstRowRead = true;
  const size_t pixelBytes = size_t(image.BytesPerPixel());
  TLinearBitmap* alpha = info.AlphaChannel.get();
  // An interlaced row is decoded here first and then spread over its columns.
  std::vector<uint8_t> passPixels(interlaced ? header.Width * pixelBytes : 0);
  std::vector<uint8_t> passAlpha(interlaced && alpha ? header.Width : 0);

  constexpr TAdam7Pass wholeImage{0, 0, 1, 1};
  const TAdam7Pass* passes = interlaced ? Adam7Passes.data() : &wholeImage;
  const size_t passCount = interlaced ? Adam7Passes.size() : 1;
  for (size_t p = 0; p < passCount; ++p) {
    const TAdam7Pass& pass = passes[p];
    const uint32_t width = pass.Width(header.Width);
    const uint32_t height = pass.Height(header.Height);
    if (width == 0 || height == 0) continue;
    const size_t rowBytes = size_t(RowBytes(width, samples, depth));
    std::memset(above, 0, rowBytes + 1);
    for (uint32_t j = 0; j < height; ++j) {
      if (!firstRowRead) inflater.Read(row, int64_t(rowBytes + 1));
      firstRowRead = false;
      adler.Update(row, rowBytes + 1);
      UnfilterRow(row[0], row + 1, above + 1, rowBytes, bpp);
      const int y = int(pass.Y0 + j * pass.DY);
      uint8_t* target = image.ScanLine(y);
      uint8_t* targetAlpha = alpha ? alpha->ScanLine(y) : nullptr;
      if (!interlaced) {
        DecodeRow(header.ColorType, header.BitDepth, row + 1, width, target, targetAlpha);
      } else {
        DecodeRow(header.ColorType, header.BitDepth, row + 1, width, passPixels.data(),
                  alpha ? passAlpha.data() : nullptr);
        for (uint32_t i = 0; i < width; ++i) {
          const size_t x = pass.X0 + size_t(i) * pass.DX;
          std::memcpy(target + x * pixelBytes, &passPixels[i * pixelBytes], pixelBytes);
          if (alpha) targetAlpha[x] = passAlpha[i];
        }
      }
      std::swap(row, above);
    }
  }
}

void TPngDecoder::FinishZlibStream(TIDATStream& idat, TDeflateStream& inflater, TAdler32& adler)
{
  // The rows may end before the deflate stream does (an empty final block, or surplus data): read on to its
  // end so that the trailer is found wherever it lies, also in a later IDAT chunk. The surplus bytes count
  // for the checksum but are not used.
  inflater.SetStrict(false);
  uint8_t surplus[4096];
  while (const int64_t n = inflater.Read(surplus, sizeof surplus)) adler.Update(surplus, size_t(n));
  uint8_t trailer[4];
  if (idat.Read(trailer, 4) != 4) RaiseInOutError("Read less than expected");
  if (LoadBigEndian32(trailer) != adler.Value()) RaisePngError(TextAdlerError);
}

void TPngDecoder::AlphaFromPalette()
{
  // The palette's alpha values become a per-pixel alpha plane, so that a caller that asks for alpha gets it
  // from palette images too.
  if (!info.PaletteAlpha ||
      std::all_of(info.PaletteAlpha->begin(), info.PaletteAlpha->end(), [](uint8_t a) { return a == 255; }))
    return;
  auto alpha = std::make_unique<TLinearBitmap>(image.Width(), pf8bit, image.Height());
  alpha->SetGrayPalette();
  for (int y = 0; y < image.Height(); ++y) {
    const uint8_t* indices = image.ScanLine(y);
    uint8_t* out = alpha->ScanLine(y);
    for (int x = 0; x < image.Width(); ++x) out[x] = (*info.PaletteAlpha)[indices[x]];
  }
  info.AlphaChannel = std::move(alpha);
}

void TPngDecoder::Fetch(void* buffer, uint32_t count)
{
  if (crc.Read(buffer, count) < count) throw TFileEnded{};
}

void TPngDecoder::FetchRaw(void* buffer, uint32_t count)
{
  if (buffered.Read(buffer, count) < count) throw TFileEnded{};
}

void TPngDecoder::Skip(TBaseStream& from, int64_t count)
{
  if (from.CopyTo(nullptr, count) < count) throw TFileEnded{};
}

} // namespace

TPngImageInfo ReadPng(TBaseStream& stream, TLinearBitmap& bitmap, bool loadAlpha)
{
  bitmap.Dispose();
  TPngDecoder decoder(stream, loadAlpha);
  return decoder.Decode(bitmap);
}

} // namespace vt
