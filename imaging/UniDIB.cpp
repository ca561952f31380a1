// Decoding bitmap files into TUniDIB, and writing them. The file is read forward through TBufferedFile;
// header fields are read at their file offsets inside its window, pixel data from the data offset on.
#include "imaging/UniDIB.h"

#include "foundation/Errors.h"
#include "foundation/InputLimits.h"
#include "foundation/MemStream.h"
#include "foundation/StreamUtils.h"
#include "foundation/Streams.h"
#include "foundation/TextFormat.h"
#include "imaging/BufferedFile.h"
#include "imaging/ByteOrder.h"
#include "imaging/LinearBitmap.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace vt {

namespace {

enum : uint32_t { BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2, BI_BITFIELDS = 3 };
constexpr uint16_t FileSignature = 19778;  // "BM"
constexpr int FileHeaderBytes = 14;
constexpr int InfoHeaderBytes = 40;

// What the headers say, before anything is allocated.
struct TDIBHeader {
  int64_t width = 0;
  int64_t height = 0;  // negative: rows top-down
  int planes = 0;
  int bits = 0;
  uint32_t compression = BI_RGB;
  int64_t dataOffset = 0;
  int64_t rowBytes = 0;       // Windows 2.x: the header's bytes per row; otherwise 0 (the padded DIB row)
  int64_t tableStart = 0;
  uint32_t colorCount = 0;
  bool hasTable = false;      // Windows 2.x bitmaps use fixed colours
};

// Reads the header; returns dibOk or dibUnsupported.
int ReadHeader(TBufferedFile& file, TDIBHeader& header)
{
  const uint16_t signature = LoadLittleEndian16(file.Get(0, 2));
  if (signature == FileSignature) {
    const uint8_t* p = file.Get(0, 18);
    header.dataOffset = LoadLittleEndian32(p + 10);
    const uint32_t headerSize = LoadLittleEndian32(p + 14);
    if (headerSize == 12) {
      p = file.Get(0, 26);
      header.width = LoadLittleEndian16(p + 18);
      header.height = LoadLittleEndian16(p + 20);
      header.planes = LoadLittleEndian16(p + 22);
      header.bits = LoadLittleEndian16(p + 24);
    } else if (headerSize == 40 || headerSize == 64) {
      p = file.Get(0, 50);
      header.width = int32_t(LoadLittleEndian32(p + 18));
      header.height = int32_t(LoadLittleEndian32(p + 22));
      header.planes = LoadLittleEndian16(p + 26);
      header.bits = LoadLittleEndian16(p + 28);
      header.compression = LoadLittleEndian32(p + 30);
      header.colorCount = LoadLittleEndian32(p + 46);
    } else {
      return dibUnsupported;
    }
    header.tableStart = 14 + headerSize;
    header.hasTable = true;
  } else if (signature == 0) {
    const uint8_t* p = file.Get(0, 10);
    header.width = LoadLittleEndian16(p + 2);
    header.height = LoadLittleEndian16(p + 4);
    header.rowBytes = LoadLittleEndian16(p + 6);
    header.planes = p[8];
    header.bits = p[9];
    header.dataOffset = 10;
  } else {
    return dibUnsupported;
  }
  if (header.planes != 1) return dibUnsupported;
  switch (header.bits) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default: return dibUnsupported;
  }
  const bool knownCompression = header.compression == BI_RGB || header.compression == BI_BITFIELDS ||
                                (header.compression == BI_RLE8 && header.bits == 8) ||
                                (header.compression == BI_RLE4 && header.bits == 4);
  return knownCompression ? dibOk : dibUnsupported;
}

void ReadColorTable(TBufferedFile& file, const TDIBHeader& header, TUniDIB& dib)
{
  if (header.bits > 8) return;
  const uint32_t maxEntries = 1u << header.bits;
  if (!header.hasTable) {
    // The fixed colours of Windows 2.x: black and white, or the 16 standard colours (black in the rest).
    static const uint8_t standard[16][3] = {  // red, green, blue
      {0, 0, 0}, {0, 0, 170}, {0, 170, 0}, {0, 170, 170}, {170, 0, 0}, {170, 0, 170}, {170, 85, 0},
      {170, 170, 170}, {85, 85, 85}, {85, 85, 255}, {85, 255, 85}, {85, 255, 255}, {255, 85, 85},
      {255, 85, 255}, {255, 255, 85}, {255, 255, 255}};
    if (header.bits == 1) {
      std::memset(dib.ColorTable[1], 255, 3);
    } else {
      for (int i = 0; i < 16; ++i) {
        dib.ColorTable[i][0] = standard[i][2];
        dib.ColorTable[i][1] = standard[i][1];
        dib.ColorTable[i][2] = standard[i][0];
      }
    }
    dib.ColorCount = std::min<int>(int(maxEntries), 16);
    return;
  }
  // A count beyond what the bit depth can index is a damaged header: only the indexable entries are read.
  const uint32_t count = header.colorCount == 0 ? maxEntries : std::min(header.colorCount, maxEntries);
  const int entryBytes = header.dataOffset >= header.tableStart + 4 * int64_t(count) ? 4 : 3;
  const uint8_t* table = file.Get(header.tableStart, count * entryBytes);
  for (uint32_t i = 0; i < count; ++i) std::memcpy(dib.ColorTable[i], table + i * entryBytes, 3);
  dib.ColorCount = int(count);
}

void ReadRows(TBufferedFile& file, const TDIBHeader& header, TUniDIB& dib, bool topDown)
{
  const int64_t fileRow = header.rowBytes != 0 ? header.rowBytes : dib.BytesPerLine;
  const size_t copy = size_t(std::min<int64_t>(fileRow, dib.BytesPerLine));
  file.Reserve(size_t(3 * fileRow + 10));
  for (int r = 0; r < dib.Height; ++r) {
    const uint8_t* row = file.Get(header.dataOffset + r * fileRow, copy);
    std::memcpy(dib.Row(topDown ? dib.Height - 1 - r : r), row, copy);
  }
}

// RLE8 and RLE4 as the published format defines them: (count, value) runs and escapes after a 0 byte.
void DecodeRunLength(TBufferedFile& file, const TDIBHeader& header, TUniDIB& dib, bool topDown)
{
  const bool rle4 = header.compression == BI_RLE4;
  int64_t at = header.dataOffset;
  while (dib.CursorRow < dib.Height) {
    const uint8_t count = file.Byte(at++);
    const uint8_t value = file.Byte(at++);
    if (count > 0) {
      for (int i = 0; i < count; ++i) dib.PutIndex(rle4 ? (i % 2 == 0 ? value >> 4 : value & 15) : value, topDown);
      continue;
    }
    switch (value) {
      case 0:  // end of row
        ++dib.CursorRow;
        dib.CursorColumn = 0;
        break;
      case 1:  // end of bitmap
        return;
      case 2:  // move right and on
        dib.CursorColumn = std::min(dib.CursorColumn + file.Byte(at), dib.Width);
        dib.CursorRow = std::min(dib.CursorRow + file.Byte(at + 1), dib.Height);
        at += 2;
        break;
      default: {  // value pixels stored as they are, padded to an even number of bytes
        const int bytes = rle4 ? (value + 1) / 2 : value;
        for (int i = 0; i < value; ++i) {
          const uint8_t b = file.Byte(at + (rle4 ? i / 2 : i));
          dib.PutIndex(rle4 ? (i % 2 == 0 ? b >> 4 : b & 15) : b, topDown);
        }
        at += bytes + (bytes & 1);
      }
    }
  }
}

int Decode(TBaseStream& stream, std::unique_ptr<TUniDIB>& dib)
{
  std::unique_ptr<TBufferedFile> file;
  try {
    file = std::make_unique<TBufferedFile>(stream);
  } catch (...) {
    return dibNoReader;
  }
  TDIBHeader header;
  if (int result = ReadHeader(*file, header); result != dibOk) return result;

  const int64_t width = header.width;
  const int64_t height = header.height < 0 ? -header.height : header.height;
  if (width <= 0 || height <= 0) return dibFailed;
  const int64_t padded = (width * header.bits + 31) / 32 * 4;
  CheckPictureSize(width, height);
  if (padded * height > MaxBitmapBytes) return dibFailed;
  const bool encoded = header.compression == BI_RLE8 || header.compression == BI_RLE4;
  if (!encoded) {
    const int64_t fileRow = header.rowBytes != 0 ? header.rowBytes : padded;
    if (fileRow < (width * header.bits + 7) / 8) return dibFailed;
    // The rows must be in the file before they are allocated.
    if (file->End() < header.dataOffset + fileRow * height) return dibReadError;
  }

  auto result = std::make_unique<TUniDIB>(int(width), int(height), header.bits);
  ReadColorTable(*file, header, *result);
  const bool topDown = header.height < 0;
  if (encoded) DecodeRunLength(*file, header, *result, topDown);
  else ReadRows(*file, header, *result, topDown);
  dib = std::move(result);
  return dibOk;
}

} // namespace

TUniDIB::TUniDIB(int width, int height, int bits)
    : Width(width), Height(height), BitCount(bits), BytesPerLine(int((int64_t(width) * bits + 31) / 32 * 4)),
      Bits(size_t(BytesPerLine) * height)
{
}

void TUniDIB::PutIndex(uint8_t index, bool topDown)
{
  if (CursorColumn >= Width || CursorRow >= Height) return;
  uint8_t* row = Row(topDown ? Height - 1 - CursorRow : CursorRow);
  if (BitCount == 8) {
    row[CursorColumn] = index;
  } else {  // 4 bits, high nibble first
    uint8_t& b = row[CursorColumn / 2];
    b = CursorColumn % 2 == 0 ? uint8_t((b & 0x0F) | index << 4) : uint8_t((b & 0xF0) | (index & 15));
  }
  ++CursorColumn;
}

void TUniDIB::DrawTo(TLinearBitmap& bitmap) const
{
  const bool indexed = BitCount <= 8;
  bitmap.New(Width, Height, 0, indexed ? pf8bit : pf24bit);
  if (indexed) {
    uint8_t* palette = bitmap.Palette();
    for (int i = 0; i < PaletteEntries; ++i) std::memcpy(palette + 3 * i, ColorTable[i], 3);
  }
  for (int y = 0; y < Height; ++y) {
    const uint8_t* in = Row(Height - 1 - y);
    uint8_t* out = bitmap.ScanLine(y);
    for (int x = 0; x < Width; ++x) {
      switch (BitCount) {
        case 1: out[x] = (in[x / 8] >> (7 - x % 8)) & 1; break;
        case 4: out[x] = x % 2 == 0 ? in[x / 2] >> 4 : in[x / 2] & 15; break;
        case 8: out[x] = in[x]; break;
        case 16: {
          const uint16_t v = LoadLittleEndian16(in + 2 * x);
          const int red = (v >> 10) & 31, green = (v >> 5) & 31, blue = v & 31;
          out[3 * x] = uint8_t(blue << 3 | blue >> 2);
          out[3 * x + 1] = uint8_t(green << 3 | green >> 2);
          out[3 * x + 2] = uint8_t(red << 3 | red >> 2);
          break;
        }
        default: std::memcpy(out + 3 * x, in + x * (BitCount / 8), 3); break;
      }
    }
  }
}

int ReadDIB(TBaseStream& stream, std::unique_ptr<TUniDIB>& dib)
{
  try {
    return Decode(stream, dib);
  } catch (const EPictureTooLarge&) {
    return dibTooLarge;
  } catch (const EInOutError&) {
    return dibReadError;
  } catch (...) {
    return dibFailed;
  }
}

void ReadDIBInto(TBaseStream& stream, TLinearBitmap& bitmap)
{
  std::unique_ptr<TUniDIB> dib;
  const int result = ReadDIB(stream, dib);
  if (result == dibTooLarge) RaisePictureTooLarge();
  if (result != dibOk) throw EUnsupportedFileFormat(LookupString("Unsupported file format"));
  dib->DrawTo(bitmap);
}

void WriteDIB(TBaseStream& stream, const TLinearBitmap& bitmap, bool withFileHeader)
{
  const TPixelFormat format = bitmap.PixelFormat();
  if (format != pf8bit && format != pf24bit && format != pf32bit)
    throw ELinearBitmap(LookupString("Unsupported pixel format"));
  const int bits = 8 * bitmap.BytesPerPixel();
  const int64_t stride = (int64_t(bitmap.Width()) * bits + 31) / 32 * 4;
  const int tableBytes = format == pf8bit ? 4 * PaletteEntries : 0;
  const int64_t imageBytes = stride * bitmap.Height();
  const uint32_t dataOffset = FileHeaderBytes + InfoHeaderBytes + tableBytes;

  if (withFileHeader) {
    WriteValue<uint16_t>(stream, FileSignature);
    WriteValue<uint32_t>(stream, uint32_t(dataOffset + imageBytes));
    WriteValue<uint32_t>(stream, 0);
    WriteValue<uint32_t>(stream, dataOffset);
  }
  WriteValue<uint32_t>(stream, InfoHeaderBytes);
  WriteValue<int32_t>(stream, bitmap.Width());
  WriteValue<int32_t>(stream, bitmap.Height());
  WriteValue<uint16_t>(stream, 1);  // planes
  WriteValue<uint16_t>(stream, uint16_t(bits));
  WriteValue<uint32_t>(stream, 0);  // no compression
  WriteValue<uint32_t>(stream, uint32_t(imageBytes));
  WriteValue<int32_t>(stream, 3780);  // 96 dots per inch, in dots per metre
  WriteValue<int32_t>(stream, 3780);
  WriteValue<uint32_t>(stream, tableBytes ? PaletteEntries : 0);
  WriteValue<uint32_t>(stream, 0);
  if (tableBytes) {
    uint8_t table[4 * PaletteEntries] = {};
    for (int i = 0; i < PaletteEntries; ++i) std::memcpy(table + 4 * i, bitmap.Palette() + 3 * i, 3);
    stream.Write(table, sizeof table);
  }
  std::vector<uint8_t> row(size_t(stride), 0);
  const size_t rowBytes = size_t(bitmap.Width()) * bitmap.BytesPerPixel();
  for (int y = bitmap.Height() - 1; y >= 0; --y) {
    std::memcpy(row.data(), bitmap.ScanLine(y), rowBytes);
    stream.Write(row.data(), stride);
  }
}

void ReadPackedDIB(const uint8_t* block, size_t size, TLinearBitmap& bitmap)
{
  if (size < 12) throw EUnsupportedFileFormat(LookupString("Unsupported file format"));
  // Rebuild the file header the reader expects: the pixels follow the header, the bit-field masks of an
  // information header and the colour table.
  const uint32_t headerSize = LoadLittleEndian32(block);
  uint32_t tableBytes = 0;
  if (headerSize == 12) {
    const int bits = LoadLittleEndian16(block + 10);
    if (bits <= 8) tableBytes = 3u << bits;
  } else if (headerSize >= 40 && size >= 40) {
    const int bits = LoadLittleEndian16(block + 14);
    const uint32_t compression = LoadLittleEndian32(block + 16);
    const uint32_t used = LoadLittleEndian32(block + 32);
    if (bits <= 8) tableBytes = 4 * (used != 0 && used < (1u << bits) ? used : 1u << bits);
    if (compression == 3 && headerSize == 40) tableBytes += 12;
  }
  TMemStream file;
  WriteValue<uint16_t>(file, FileSignature);
  WriteValue<uint32_t>(file, uint32_t(FileHeaderBytes + size));
  WriteValue<uint32_t>(file, 0);
  WriteValue<uint32_t>(file, FileHeaderBytes + headerSize + tableBytes);
  file.Write(block, int64_t(size));
  file.Seek(0);
  ReadDIBInto(file, bitmap);
}

} // namespace vt
