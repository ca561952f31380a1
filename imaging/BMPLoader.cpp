#include "imaging/BMPLoader.h"

#include "foundation/Errors.h"
#include "foundation/MemStream.h"
#include "foundation/StreamUtils.h"
#include "foundation/TextFormat.h"
#include "imaging/ByteOrder.h"
#include "imaging/LinearBitmap.h"
#include "imaging/UniDIB.h"

#include <cstring>
#include <vector>

namespace vt {

namespace {

constexpr int FileHeaderBytes = 14;
constexpr int InfoHeaderBytes = 40;

[[noreturn]] void RaiseUnsupportedFile()
{
  throw EUnsupportedFileFormat(LookupString("Unsupported file format"));
}

void DecodeInto(TBaseStream& stream, TLinearBitmap& bitmap)
{
  std::unique_ptr<TUniDIB> dib;
  if (ReadDIB(stream, dib) != dibOk) RaiseUnsupportedFile();
  dib->DrawTo(bitmap);
}

} // namespace

std::string TBMPLoader::GetLoadFilter() const
{
  return LookupString("Windows bitmap") + " (*.bmp)|*.bmp";
}

void TBMPLoader::LoadFromStream(TBaseStream& stream, const std::string& ext, TLinearBitmap& bitmap)
{
  DecodeInto(stream, bitmap);
}

void TBMPLoader::SaveToStream(TBaseStream& stream, const std::string& ext, const TLinearBitmap& bitmap)
{
  if (bitmap.PixelFormat() == pf16bitGray) {
    TLinearBitmap gray(bitmap);
    gray.ConvertTo(pf8bit);
    WriteDIB(stream, gray, true);
  } else {
    WriteDIB(stream, bitmap, true);
  }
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
    WriteValue<uint16_t>(stream, 19778);  // "BM"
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
  if (size < 12) RaiseUnsupportedFile();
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
  WriteValue<uint16_t>(file, 19778);
  WriteValue<uint32_t>(file, uint32_t(FileHeaderBytes + size));
  WriteValue<uint32_t>(file, 0);
  WriteValue<uint32_t>(file, FileHeaderBytes + headerSize + tableBytes);
  file.Write(block, int64_t(size));
  file.Seek(0);
  DecodeInto(file, bitmap);
}

} // namespace vt
