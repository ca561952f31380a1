// Decoding bitmap files through the shared bitmap module, and writing them. The file is read forward
// through TBufferedFile; header fields are read at their file offsets inside its window, pixel data from the
// data offset on.
#include "imaging/UniDIB.h"

#include "foundation/Errors.h"
#include "foundation/InputLimits.h"
#include "foundation/MemStream.h"
#include "foundation/StreamUtils.h"
#include "foundation/Streams.h"
#include "foundation/TextFormat.h"
#include "imaging/BufferedFile.h"
#include "imaging/ByteOrder.h"
#include "platform/Dib.h"
#include "platform/DibRle.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <vector>

namespace vt {

namespace {

constexpr uint16_t FileSignature = 19778;  // "BM"
constexpr int FileHeaderBytes = 14;
// The longest information header, and the masks that may follow a 40-byte one.
constexpr int64_t MaxInfoBytes = 124;
constexpr int64_t TrailingMaskBytes = 12;

// What the headers say, before anything is allocated.
struct TFileHeader {
  TDibLayout layout;
  int64_t dataOffset = 0;
  int64_t rowBytes = 0;       // Windows 2.x: the header's bytes per row; otherwise 0 (the padded DIB row)
  bool fixedColors = false;   // Windows 2.x bitmaps have no table
};

// Reads the header; returns dibOk or dibUnsupported, and raises ETruncated for a file that ends in it.
int ReadHeader(TBufferedFile& file, TFileHeader& header)
{
  TDibLayout& layout = header.layout;
  const uint16_t signature = LoadLittleEndian16(file.Get(0, 2));
  if (signature == FileSignature) {
    const uint8_t* p = file.Get(0, FileHeaderBytes + 4);
    header.dataOffset = LoadLittleEndian32(p + 10);
    const int64_t headerSize = LoadLittleEndian32(p + 14);
    if (headerSize > MaxInfoBytes) return dibUnsupported;
    // The masks after a 40-byte header are read when the file has them; the layout says if it needed them.
    const int64_t available = std::max<int64_t>(file.End() - FileHeaderBytes, 0);
    const int64_t wanted = std::max(headerSize, std::min(headerSize + TrailingMaskBytes, available));
    const TDibCheck check =
        ReadDibLayout(std::span(file.Get(FileHeaderBytes, size_t(wanted)), size_t(wanted)), layout);
    if (check == TDibCheck::Truncated) throw ETruncated();
    if (check == TDibCheck::Unsupported) return dibUnsupported;
    // Table entries have four bytes when the table fits so before the pixels, else three.
    const int64_t tableStart = FileHeaderBytes + int64_t(layout.TableOffset);
    layout.EntryBytes = header.dataOffset >= tableStart + 4 * int64_t(layout.TableEntries()) ? 4 : 3;
  } else if (signature == 0) {
    const uint8_t* p = file.Get(0, 10);
    layout.Width = LoadLittleEndian16(p + 2);
    layout.Height = LoadLittleEndian16(p + 4);
    header.rowBytes = LoadLittleEndian16(p + 6);
    layout.Planes = p[8];
    layout.Bits = p[9];
    header.dataOffset = 10;
    header.fixedColors = true;
  } else {
    return dibUnsupported;
  }
  return DibLayoutDecodable(layout) ? dibOk : dibUnsupported;
}

// The fixed colours of Windows 2.x: black and white, or the 16 standard colours (black in the rest).
std::array<TPaletteEntry, 256> FixedColors(uint32_t bits)
{
  static constexpr uint8_t Standard[16][3] = {  // red, green, blue
    {0, 0, 0}, {0, 0, 170}, {0, 170, 0}, {0, 170, 170}, {170, 0, 0}, {170, 0, 170}, {170, 85, 0},
    {170, 170, 170}, {85, 85, 85}, {85, 85, 255}, {85, 255, 85}, {85, 255, 255}, {255, 85, 85},
    {255, 85, 255}, {255, 255, 85}, {255, 255, 255}};
  std::array<TPaletteEntry, 256> colors{};
  if (bits == 1) {
    colors[1] = {255, 255, 255, 0};
  } else {
    for (int i = 0; i < 16; ++i) colors[i] = {Standard[i][2], Standard[i][1], Standard[i][0], 0};
  }
  return colors;
}

std::array<TPaletteEntry, 256> ReadColors(TBufferedFile& file, const TFileHeader& header)
{
  const TDibLayout& layout = header.layout;
  if (!layout.Indexed()) return {};
  if (header.fixedColors) return FixedColors(layout.Bits);
  const size_t bytes = size_t(layout.TableEntries()) * layout.EntryBytes;
  return ReadDibColorTable(layout, std::span(file.Get(FileHeaderBytes + layout.TableOffset, bytes), bytes));
}

// The run-length codes in the file, from the data offset on; data that ends early is a read error here.
class TFileRunBytes : public TDibRunBytes {
public:
  TFileRunBytes(TBufferedFile& file, int64_t start) : file_(file), start_(start) {}
  const uint8_t* Get(size_t offset, size_t count) override { return file_.Get(start_ + int64_t(offset), count); }

private:
  TBufferedFile& file_;
  const int64_t start_;
};

// Puts one decoded row (indices, or blue, green, red and alpha) into row y of the picture.
void StoreRow(const uint8_t* decoded, TLinearBitmap& picture, int y)
{
  uint8_t* out = picture.ScanLine(y);
  if (picture.PixelFormat() == pf8bit) {
    std::memcpy(out, decoded, size_t(picture.Width()));
    return;
  }
  for (int x = 0; x < picture.Width(); ++x, decoded += 4, out += 3) std::memcpy(out, decoded, 3);
}

void ReadRows(TBufferedFile& file, const TFileHeader& header, TLinearBitmap& picture)
{
  const TDibLayout& layout = header.layout;
  const int height = picture.Height();
  std::vector<uint8_t> decoded(size_t(picture.Width()) * (layout.Indexed() ? 1 : 4));
  if (layout.RunLength()) {
    TFileRunBytes codes(file, header.dataOffset);
    const std::vector<uint8_t> indices = ExpandDibRuns(codes, layout.Bits, picture.Width(), height);
    for (int r = 0; r < height; ++r)
      std::memcpy(picture.ScanLine(layout.TopDown() ? r : height - 1 - r), &indices[size_t(r) * picture.Width()],
                  size_t(picture.Width()));
    return;
  }
  const int64_t fileRow = header.rowBytes != 0 ? header.rowBytes : layout.Stride();
  const size_t used = size_t((layout.Width * layout.Bits + 7) / 8);
  file.Reserve(size_t(3 * fileRow + 10));
  for (int r = 0; r < height; ++r) {
    DecodeDibRow(layout, file.Get(header.dataOffset + r * fileRow, used), decoded.data());
    StoreRow(decoded.data(), picture, layout.TopDown() ? r : height - 1 - r);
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
  TFileHeader header;
  if (int result = ReadHeader(*file, header); result != dibOk) return result;

  const TDibLayout& layout = header.layout;
  const int64_t width = layout.Width;
  const int64_t height = layout.Rows();
  if (width <= 0 || height <= 0) return dibFailed;
  const int64_t padded = layout.Stride();
  CheckPictureSize(width, height);
  if (padded * height > MaxBitmapBytes) return dibFailed;
  if (!layout.RunLength()) {
    const int64_t fileRow = header.rowBytes != 0 ? header.rowBytes : padded;
    if (fileRow < (width * layout.Bits + 7) / 8) return dibFailed;
    // The rows must be in the file before they are allocated.
    if (file->End() < header.dataOffset + fileRow * height) return dibReadError;
  }

  auto result = std::make_unique<TUniDIB>();
  result->BitCount = int(layout.Bits);
  const std::array<TPaletteEntry, 256> colors = ReadColors(*file, header);
  result->Picture.New(int(width), int(height), 0, layout.Indexed() ? pf8bit : pf24bit);
  if (layout.Indexed()) {
    uint8_t* palette = result->Picture.Palette();
    for (int i = 0; i < PaletteEntries; ++i) std::memcpy(palette + 3 * i, &colors[size_t(i)], 3);
  }
  ReadRows(*file, header, result->Picture);
  dib = std::move(result);
  return dibOk;
}

// The picture as the shared writer sees it; palette receives the picture's palette in its form.
TPixelBufferView WriterView(const TLinearBitmap& bitmap, std::array<TPaletteEntry, 256>& palette)
{
  TPixelBufferView view;
  view.Bits = const_cast<uint8_t*>(bitmap.Data());  // only read
  view.Width = bitmap.Width();
  view.Height = bitmap.Height();
  view.BitsPerPixel = 8 * bitmap.BytesPerPixel();
  view.Stride = bitmap.BytesPerLine();
  if (bitmap.PixelFormat() == pf8bit) {
    const uint8_t* entries = bitmap.Palette();
    for (int i = 0; i < PaletteEntries; ++i) palette[size_t(i)] = {entries[3 * i], entries[3 * i + 1], entries[3 * i + 2], 0};
    view.Palette = palette.data();
    view.PaletteSize = PaletteEntries;
  }
  return view;
}

} // namespace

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
  bitmap.TakeOver(dib->Picture);
}

void WriteDIB(TBaseStream& stream, const TLinearBitmap& bitmap, bool withFileHeader)
{
  const TPixelFormat format = bitmap.PixelFormat();
  if (format != pf8bit && format != pf24bit && format != pf32bit)
    throw ELinearBitmap(LookupString("Unsupported pixel format"));
  std::array<TPaletteEntry, 256> palette{};
  const TPixelBufferView view = WriterView(bitmap, palette);
  const std::vector<uint8_t> info = DibInfoHeader(view);
  const int64_t stride = (int64_t(view.Width) * view.BitsPerPixel + 31) / 32 * 4;
  const uint32_t dataOffset = uint32_t(FileHeaderBytes + info.size());

  if (withFileHeader) {
    WriteValue<uint16_t>(stream, FileSignature);
    WriteValue<uint32_t>(stream, uint32_t(dataOffset + stride * view.Height));
    WriteValue<uint32_t>(stream, 0);
    WriteValue<uint32_t>(stream, dataOffset);
  }
  stream.Write(info.data(), int64_t(info.size()));
  std::vector<uint8_t> row(static_cast<size_t>(stride));
  for (int32_t y = 0; y < view.Height; ++y) {
    DibStoredRow(view, y, row.data());
    stream.Write(row.data(), stride);
  }
}

void ReadPackedDIB(const uint8_t* block, size_t size, TLinearBitmap& bitmap)
{
  // Rebuild the file header the reader expects: the pixels follow the header, its masks and its table.
  TDibLayout layout;
  if (ReadDibLayout(std::span(block, size), layout) != TDibCheck::Ok)
    throw EUnsupportedFileFormat(LookupString("Unsupported file format"));
  TMemStream file;
  WriteValue<uint16_t>(file, FileSignature);
  WriteValue<uint32_t>(file, uint32_t(FileHeaderBytes + size));
  WriteValue<uint32_t>(file, 0);
  WriteValue<uint32_t>(file, uint32_t(FileHeaderBytes + layout.InfoBytes()));
  file.Write(block, int64_t(size));
  file.Seek(0);
  ReadDIBInto(file, bitmap);
}

} // namespace vt
