// The PNG encoder: the chunk sequence IHDR, gAMA, PLTE, tRNS, one IDAT, IEND.
//
// The whole image goes into a single IDAT chunk, compressed while it is written; its length is known only
// at the end, so a placeholder is written first and patched by seeking back. Every row is filtered with the
// filter that scores best for it (PngFilters.h).
#include "imaging/PngWriter.h"

#include "foundation/Adler32.h"
#include "foundation/BufferedStream.h"
#include "foundation/CRC32Stream.h"
#include "foundation/Deflate.h"
#include "foundation/MemStream.h"
#include "foundation/Rounding.h"
#include "imaging/PngFilters.h"
#include "imaging/PngFormat.h"
#include "imaging/PngRows.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace vt {

using namespace png;

namespace {

// How the picture is stored.
struct TPngLayout {
  uint8_t BitDepth = 8;
  uint8_t ColorType = ctGray;
  uint8_t FilterMethod = FilterMethodAdaptive;
  int Samples = 1;
  const TLinearBitmap* Alpha = nullptr;
  // Entries of the PLTE chunk; 0 for none.
  int PaletteEntries = 0;
  const uint8_t* Palette = nullptr;  // (blue, green, red) entries
};

int HighestIndexUsed(const TLinearBitmap& bitmap)
{
  uint8_t highest = 0;
  for (int y = 0; y < bitmap.Height(); ++y) {
    const uint8_t* row = bitmap.ScanLine(y);
    highest = std::max(highest, *std::max_element(row, row + bitmap.Width()));
  }
  return highest;
}

// The entries up to the last one that is not black, at least one.
int UsedPaletteEntries(const uint8_t* palette)
{
  int entries = PaletteEntries;
  while (entries > 1 && palette[3 * (entries - 1)] == 0 && palette[3 * (entries - 1) + 1] == 0 &&
         palette[3 * (entries - 1) + 2] == 0)
    --entries;
  return entries;
}

const TLinearBitmap* CheckedAlpha(const TLinearBitmap& bitmap, const TLinearBitmap* alpha)
{
  if (!alpha) return nullptr;
  if (alpha->PixelFormat() != pf8bit || alpha->Width() != bitmap.Width() || alpha->Height() != bitmap.Height())
    RaisePngError(TextInvalidAlpha);
  return alpha;
}

TPngLayout ChooseLayout(const TLinearBitmap& bitmap, const TPngSaveInfo& info, bool mng)
{
  TPngLayout layout;
  const TPixelFormat format = bitmap.PixelFormat();
  if (format == pf8bit || format == pf16bitGray) {
    const int highestIndex = format == pf8bit ? HighestIndexUsed(bitmap) : 0;
    if (format == pf16bitGray)
      layout.BitDepth = 16;
    else if ((info.BitDepth == 1 || info.BitDepth == 2 || info.BitDepth == 4) && highestIndex < 1 << info.BitDepth)
      layout.BitDepth = uint8_t(info.BitDepth);
    if (layout.BitDepth < 8 || !bitmap.IsGray()) {
      layout.ColorType = ctPalette;
      layout.Palette = bitmap.Palette();
      // Every index the pixels use needs its entry, black or not; a transparent entry too.
      int entries = std::max(UsedPaletteEntries(layout.Palette), highestIndex + 1);
      if (info.TransparentColor >= 0 && info.TransparentColor < PaletteEntries)
        entries = std::max(entries, info.TransparentColor + 1);
      layout.PaletteEntries = std::min(entries, 1 << layout.BitDepth);
    } else if ((layout.Alpha = CheckedAlpha(bitmap, info.AlphaChannel))) {
      layout.ColorType = ctGrayAlpha;
      layout.Samples = 2;
    }
  } else if (format == pf24bit) {
    layout.Alpha = CheckedAlpha(bitmap, info.AlphaChannel);
    layout.ColorType = layout.Alpha ? ctTruecolorAlpha : ctTruecolor;
    layout.Samples = layout.Alpha ? 4 : 3;
    if (mng) layout.FilterMethod = FilterMethodIntrapixel;
    if (info.SuggestedPalette) {
      layout.Palette = info.SuggestedPalette->data();
      layout.PaletteEntries = UsedPaletteEntries(layout.Palette);
    }
  } else {
    RaisePngError(TextUnsupportedPixelFormat);
  }
  if (!CanEncodeRow(layout.Samples, layout.BitDepth)) RaisePngError(TextUnsupportedPixelFormat);
  return layout;
}

void WriteChunk(TBaseStream& out, uint32_t type, const uint8_t* data, uint32_t length)
{
  uint8_t field[4];
  StoreBigEndian32(field, length);
  out.Write(field, 4);
  TCRC32Stream crc(&out);
  StoreBigEndian32(field, type);
  crc.Write(field, 4);
  if (length) crc.Write(data, length);
  StoreBigEndian32(field, crc.GetCRC());
  out.Write(field, 4);
}

void WriteHeader(TBaseStream& out, const TLinearBitmap& bitmap, const TPngLayout& layout)
{
  uint8_t data[IhdrLength];
  StoreBigEndian32(data, uint32_t(bitmap.Width()));
  StoreBigEndian32(data + 4, uint32_t(bitmap.Height()));
  data[8] = layout.BitDepth;
  data[9] = layout.ColorType;
  data[10] = 0;  // compression method: deflate
  data[11] = layout.FilterMethod;
  data[12] = InterlaceNone;
  WriteChunk(out, IHDR, data, IhdrLength);
}

void WritePalette(TBaseStream& out, const TPngLayout& layout)
{
  uint8_t rgb[PaletteBytes];
  for (int i = 0; i < layout.PaletteEntries; ++i) {
    rgb[3 * i] = layout.Palette[3 * i + 2];
    rgb[3 * i + 1] = layout.Palette[3 * i + 1];
    rgb[3 * i + 2] = layout.Palette[3 * i];
  }
  WriteChunk(out, PLTE, rgb, uint32_t(3 * layout.PaletteEntries));
}

void WriteGamma(TBaseStream& out, double gamma)
{
  const int32_t value = RoundInt(gamma * 100000);
  if (value <= 0) return;
  uint8_t data[4];
  StoreBigEndian32(data, uint32_t(value));
  WriteChunk(out, gAMA, data, 4);
}

void WriteTransparency(TBaseStream& out, const TPngLayout& layout, int32_t color)
{
  uint8_t data[PaletteEntries];
  switch (layout.ColorType) {
  case ctGray:
    data[0] = uint8_t(color >> 8);
    data[1] = uint8_t(color);
    return WriteChunk(out, tRNS, data, 2);
  case ctTruecolor: {
    const uint8_t rgb[6] = {0, uint8_t(color), 0, uint8_t(color >> 8), 0, uint8_t(color >> 16)};
    return WriteChunk(out, tRNS, rgb, 6);
  }
  case ctPalette:
    // Opaque entries up to the transparent one; an index the palette does not hold marks nothing.
    if (color >= layout.PaletteEntries) return;
    std::memset(data, 255, size_t(color));
    data[color] = 0;
    return WriteChunk(out, tRNS, data, uint32_t(color + 1));
  }
}

// The zlib stream of all rows: header, deflate data, Adler-32 of the filtered rows.
void WriteImageData(TBaseStream& out, const TLinearBitmap& bitmap, const TPngLayout& layout)
{
  const uint32_t width = uint32_t(bitmap.Width());
  const size_t rowBytes = size_t(RowBytes(width, layout.Samples, layout.BitDepth));
  const size_t bpp = FilterBytesPerPixel(layout.Samples, layout.BitDepth);
  std::vector<uint8_t> current(rowBytes), previous(rowBytes), filtered(rowBytes + 1);
  uint8_t* row = current.data();
  uint8_t* above = previous.data();

  out.Write(ZlibHeader.data(), ZlibHeader.size());
  TAdler32 adler;
  TDeflateStream deflater(&out, 1);
  for (int y = 0; y < bitmap.Height(); ++y) {
    EncodeRow(layout.Samples, layout.BitDepth, bitmap.ScanLine(y), layout.Alpha ? layout.Alpha->ScanLine(y) : nullptr,
              width, row);
    if (layout.FilterMethod == FilterMethodIntrapixel) SubtractGreen(row, width, layout.Samples, 0, 2);
    filtered[0] = ChooseFilter(row, above, rowBytes, bpp, filtered.data() + 1);
    deflater.Write(filtered.data(), int64_t(rowBytes + 1));
    adler.Update(filtered.data(), rowBytes + 1);
    std::swap(row, above);
  }
  deflater.Finish();
  uint8_t trailer[4];
  StoreBigEndian32(trailer, adler.Value());
  out.Write(trailer, 4);
}

void WriteImageChunk(TSeekableStream& out, const TLinearBitmap& bitmap, const TPngLayout& layout)
{
  const int64_t start = out.GetPosition();
  uint8_t field[4] = {};
  out.Write(field, 4);  // the length, patched below
  TCRC32Stream crc(&out);
  {
    TBufferedStream buffered(&crc, 0, -1);
    StoreBigEndian32(field, IDAT);
    buffered.Write(field, 4);
    WriteImageData(buffered, bitmap, layout);
    buffered.Flush();
  }
  const int64_t end = out.GetPosition();
  out.Seek(start);
  StoreBigEndian32(field, uint32_t(end - start - 8));
  out.Write(field, 4);
  out.Seek(end);
  StoreBigEndian32(field, crc.GetCRC());
  out.Write(field, 4);
}

void WriteFile(TSeekableStream& out, const TLinearBitmap& bitmap, const TPngSaveInfo& info, bool mng)
{
  const TPngLayout layout = ChooseLayout(bitmap, info, mng);
  const auto& signature = mng ? MngSignature : PngSignature;
  out.Write(signature.data(), signature.size());
  WriteHeader(out, bitmap, layout);
  // gAMA goes before PLTE, where the standard puts it: decoders drop a gAMA that follows PLTE.
  if (info.Gamma > 0) WriteGamma(out, info.Gamma);
  if (layout.PaletteEntries > 0) WritePalette(out, layout);
  if (info.TransparentColor >= 0 && layout.ColorType != ctGrayAlpha && layout.ColorType != ctTruecolorAlpha)
    WriteTransparency(out, layout, info.TransparentColor);
  WriteImageChunk(out, bitmap, layout);
  WriteChunk(out, IEND, nullptr, 0);
}

} // namespace

void WritePng(TBaseStream& stream, const TLinearBitmap& bitmap, const TPngSaveInfo& info, bool mng)
{
  if (auto* seekable = dynamic_cast<TSeekableStream*>(&stream)) return WriteFile(*seekable, bitmap, info, mng);
  TMemStream buffer;
  WriteFile(buffer, bitmap, info, mng);
  buffer.Seek(0);
  stream.CopyFrom(buffer);
}

} // namespace vt
