// Icon and cursor files.
//
// Layout: a 6-byte directory header (reserved 0, type 1 = icon or 2 = cursor, image count), 16-byte entries
// (width, height, colour count, reserved, planes or hot spot x, bit count or hot spot y, byte size, offset),
// then the images. An image is either a PNG file or a device-independent bitmap whose information header
// gives twice the image's height: the colour (XOR) rows follow the colour table, the 1-bit AND mask rows
// (1 = transparent) follow them, both bottom-up and padded to 4 bytes.
//
// The whole file is read into memory (icons are small) and every entry's data is checked against it.
#include "imaging/ICOLoader.h"

#include "foundation/Errors.h"
#include "foundation/InputLimits.h"
#include "foundation/MemStream.h"
#include "foundation/StreamUtils.h"
#include "foundation/TextFormat.h"
#include "imaging/ByteOrder.h"
#include "imaging/LinearBitmap.h"
#include "imaging/PngFormat.h"
#include "imaging/PngReader.h"
#include "platform/Dib.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <utility>
#include <vector>

namespace vt {

namespace {

constexpr int DirectoryBytes = 6;
constexpr int EntryBytes = 16;
constexpr int InfoHeaderBytes = 40;
constexpr int StackGap = 4;
// Saving refuses this size itself, so 255 is the largest width or height that reaches the one-byte
// fields of the entry.
constexpr int MaxIconSize = 256;

// Rounds the bits of a row up to whole 32-bit words and returns bytes: 33 pixels of 1 bit give (33
// + 31) / 32 * 4 = 8, 5 pixels of 24 bits give (120 + 31) / 32 * 4 = 16.
int64_t PaddedRow(int64_t width, int bits)
{
  return (width * bits + 31) / 32 * 4;
}

// One decoded image of the file.
struct TIconImage {
  TLinearBitmap pixels;        // 8-bit with the colour table, 24- or 32-bit (alpha in the fourth byte)
  int bitCount = 0;            // of the stored image
  int colorCount = 0;          // entries of the colour table
  std::vector<uint8_t> masked; // per pixel, top row first: 1 where the AND mask (or alpha 0) hides it
  // Filled for icons too, where those entry fields hold planes and bit count, so it has a meaning
  // only for cursors.
  uint32_t hotSpot = 0;
};

// Brings the picture to blue, green, red and adds the separate alpha plane, if there is one, as a
// fourth byte. Only alpha 0 counts as hidden; a pixel of alpha 1 stays visible. Without alpha the
// mask stays all 0.
void DecodePng(const uint8_t* data, size_t size, TIconImage& image)
{
  TMemBlockStream stream(static_cast<const void*>(data), int64_t(size));
  TLinearBitmap decoded;
  const TPngImageInfo info = ReadPng(stream, decoded, true);
  const int width = decoded.Width(), height = decoded.Height();
  image.masked.assign(size_t(width) * height, 0);
  if (decoded.PixelFormat() != pf24bit) decoded.ConvertTo(pf24bit);
  if (!info.AlphaChannel) {
    image.pixels.TakeOver(decoded);
    image.bitCount = 24;
    return;
  }
  image.pixels.New(width, height, 0, pf32bit);
  image.bitCount = 32;
  for (int y = 0; y < height; ++y) {
    const uint8_t* in = decoded.ScanLine(y);
    const uint8_t* alpha = info.AlphaChannel->ScanLine(y);
    uint8_t* out = image.pixels.ScanLine(y);
    for (int x = 0; x < width; ++x) {
      std::memcpy(out + 4 * x, in + 3 * x, 3);
      out[4 * x + 3] = alpha[x];
      image.masked[size_t(y) * width + x] = alpha[x] == 0;
    }
  }
}

void DecodeBitmap(const uint8_t* data, size_t size, TIconImage& image)
{
  TDibLayout layout;
  const TDibCheck check = ReadDibLayout(std::span(data, size), layout);
  if (check == TDibCheck::Truncated) RaiseBitmapError("Error in bitmap data");
  if (check != TDibCheck::Ok || layout.HeaderBytes < InfoHeaderBytes || layout.Compression != BI_RGB ||
      !DibLayoutDecodable(layout))
    RaiseBitmapError("Unsupported file format");
  const int64_t width = layout.Width;
  // The header counts colour and mask rows together, so a stored height of 64 means 32 picture
  // rows; a height of 1 gives 0 and is refused.
  const int64_t height = layout.Rows() / 2;
  if (width <= 0 || height <= 0) RaiseBitmapError("Invalid bitmap size");
  CheckPictureSize(width, height);

  const uint32_t entries = layout.TableEntries();
  const int64_t colorStride = layout.Stride(), maskStride = PaddedRow(width, 1);
  // The parts are located by adding up their sizes. An image of 32 by 32 pixels and 4 bits with a
  // 40-byte header and 16 table entries has its colour rows at 40 + 64 = 104, its mask at 104 + 16
  // * 32 = 616 and its end at 616 + 4 * 32 = 744.
  const int64_t tableAt = layout.TableOffset, colorAt = tableAt + 4 * int64_t(entries);
  const int64_t maskAt = colorAt + colorStride * height;
  // The colour rows must be there; a missing mask counts as "nothing hidden", as some writers leave it out.
  if (maskAt > int64_t(size)) RaiseBitmapError("Error in bitmap data");
  const bool hasMask = maskAt + maskStride * height <= int64_t(size);

  // The table lies before the colour rows, so the check of maskAt against the size covers this
  // span as well.
  const auto colors = ReadDibColorTable(layout, std::span(data + tableAt, size_t(colorAt - tableAt)));
  image.bitCount = int(layout.Bits);
  image.colorCount = int(entries);
  // Indexed images are widened to one index per byte; bitCount keeps the stored depth, from which
  // DrawImage knows whether the upper palette entries are free.
  const TPixelFormat format = layout.Indexed() ? pf8bit : layout.Bits == 32 ? pf32bit : pf24bit;
  image.pixels.New(int(width), int(height), 0, format);
  if (format == pf8bit)
    for (int i = 0; i < PaletteEntries; ++i) std::memcpy(image.pixels.Palette() + 3 * i, &colors[size_t(i)], 3);
  std::vector<uint8_t> decoded(size_t(width) * 4);
  for (int64_t y = 0; y < height; ++y) {
    DecodeDibRow(layout, data + colorAt + (layout.TopDown() ? y : height - 1 - y) * colorStride, decoded.data());
    uint8_t* out = image.pixels.ScanLine(int(y));
    if (format == pf8bit) {
      std::memcpy(out, decoded.data(), size_t(width));
    } else {
      const int bytes = image.pixels.BytesPerPixel();  // the fourth byte of 32-bit images is their alpha
      for (int64_t x = 0; x < width; ++x) std::memcpy(out + bytes * x, &decoded[size_t(4 * x)], size_t(bytes));
    }
  }
  image.masked.assign(size_t(width * height), 0);
  if (!hasMask) return;
  for (int64_t y = 0; y < height; ++y) {
    const uint8_t* row = data + maskAt + (height - 1 - y) * maskStride;
    // The leftmost pixel is the highest bit: x = 10 is bit 7 - 2 = 5 of byte 1.
    for (int64_t x = 0; x < width; ++x) image.masked[size_t(y * width + x)] = (row[x / 8] >> (7 - x % 8)) & 1;
  }
}

// The caller must have checked that the directory holds this entry. The signature of the data
// decides between PNG and bitmap, not a field of the entry.
TIconImage DecodeEntry(const std::vector<uint8_t>& file, int index)
{
  const uint8_t* entry = file.data() + DirectoryBytes + EntryBytes * index;
  const uint32_t size = LoadLittleEndian32(entry + 8), offset = LoadLittleEndian32(entry + 12);
  // The first test keeps the subtraction from wrapping, and subtracting instead of adding avoids
  // an overflow in 32 bits: 0xFFFFFFF0 + 0x20 would come out as 0x10.
  if (offset > file.size() || size > file.size() - offset) RaiseBitmapError("Error in bitmap data");
  TIconImage image;
  const uint8_t* data = file.data() + offset;
  if (size >= png::PngSignature.size() && std::memcmp(data, png::PngSignature.data(), png::PngSignature.size()) == 0)
    DecodePng(data, size, image);
  else
    DecodeBitmap(data, size, image);
  image.hotSpot = uint32_t(LoadLittleEndian16(entry + 4)) | uint32_t(LoadLittleEndian16(entry + 6)) << 16;
  return image;
}

// The image at its own size with its masked pixels in the transparent colour.
void DrawImage(TIconImage& image, uint32_t transparent, TLinearBitmap& result)
{
  // The pixels move into result, so an image can be drawn only once; its mask and hot spot stay
  // usable.
  TLinearBitmap& pixels = image.pixels;
  const int width = pixels.Width(), height = pixels.Height();
  auto isMasked = [&](int x, int y) { return image.masked[size_t(y) * width + x] != 0; };
  if (pixels.PixelFormat() == pf8bit) {
    uint8_t* palette = pixels.Palette();
    int index = -1;
    for (int i = 0; i < image.colorCount && index < 0; ++i)
      if (MakeColor(palette[3 * i + 2], palette[3 * i + 1], palette[3 * i]) == transparent) index = i;
    // Images of 1 or 4 bits use indices up to 15, so entry 255 is free to take the transparent
    // colour and the picture can stay 8-bit.
    if (index < 0 && image.bitCount < 8) {
      index = PaletteEntries - 1;
      palette[3 * index] = BlueOf(transparent);
      palette[3 * index + 1] = GreenOf(transparent);
      palette[3 * index + 2] = RedOf(transparent);
    }
    if (index >= 0) {
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
          if (isMasked(x, y)) pixels.ScanLine(y)[x] = uint8_t(index);
      result.TakeOver(pixels);
      return;
    }
    pixels.ConvertTo(pf24bit);  // a full table without the transparent colour
  }
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      if (!isMasked(x, y)) continue;
      uint8_t* p = pixels.ScanLine(y) + x * pixels.BytesPerPixel();
      p[0] = BlueOf(transparent);
      p[1] = GreenOf(transparent);
      p[2] = RedOf(transparent);
    }
  result.TakeOver(pixels);
}

// The calling thread's chooser, set by TIconChoice.
thread_local TIconChooser threadChooser;

// The images handed to a chooser. All are decoded on construction, so a damaged entry fails the
// load before anybody is asked, and Entry and Draw work from memory. An index out of range raises
// std::out_of_range through at().
class TDecodedIcons : public TIconImages {
public:
  TDecodedIcons(const std::vector<uint8_t>& file, int count, bool cursor) : cursor_(cursor)
  {
    for (int i = 0; i < count; ++i) images_.push_back(DecodeEntry(file, i));
  }
  int Count() const override { return int(images_.size()); }
  TIconEntry Entry(int index) const override
  {
    const TIconImage& image = images_.at(size_t(index));
    return {cursor_, image.pixels.Width(), image.pixels.Height(), image.bitCount};
  }
  void Draw(int index, uint32_t transparent, TLinearBitmap& result) const override
  {
    TIconImage copy = images_.at(size_t(index));  // drawing takes the pixels over
    DrawImage(copy, transparent, result);
  }
  TIconImage& Image(int index) { return images_.at(size_t(index)); }

private:
  bool cursor_;
  std::vector<TIconImage> images_;
};

// Draws the images left-aligned below each other; the background shows in the gaps and beside
// narrower images. The images lose their pixels to DrawImage.
void StackImages(std::vector<TIconImage>& images, uint32_t transparent, TLinearBitmap& result)
{
  int width = 0;
  // Starts one gap below zero because gaps lie only between images: heights 16 and 32 give -4 + 20
  // + 36 = 52.
  int64_t height = -StackGap;
  for (const TIconImage& image : images) {
    width = std::max(width, image.pixels.Width());
    height += image.pixels.Height() + StackGap;
  }
  if (height > MaxBitmapBytes) RaiseBitmapError("Out of memory");
  CheckPictureSize(width, height);
  result.New(width, int(height), 0, pf24bit);
  result.Clear(transparent);
  int top = 0;
  for (TIconImage& image : images) {
    TLinearBitmap drawn;
    DrawImage(image, transparent, drawn);
    // Copies colours rather than bytes, since drawn may be 8-, 24- or 32-bit while result is
    // 24-bit.
    for (int y = 0; y < drawn.Height(); ++y)
      for (int x = 0; x < drawn.Width(); ++x) result.SetPixel(x, top + y, drawn.GetPixel(x, y));
    top += drawn.Height() + StackGap;
  }
}

// Writes the directory for one image and its information header; the caller must follow with the
// colour table, the colour rows and the mask rows. imageBytes counts the information header, the
// table and both sets of rows.
void PutEntryAndHeader(TBaseStream& stream, bool icon, uint32_t hotSpot, int width, int height, int bits,
                       int tableEntries, uint32_t imageBytes)
{
  WriteValue<uint16_t>(stream, 0);
  WriteValue<uint16_t>(stream, icon ? 1 : 2);
  WriteValue<uint16_t>(stream, 1);
  WriteValue<uint8_t>(stream, uint8_t(width));
  WriteValue<uint8_t>(stream, uint8_t(height));
  WriteValue<uint8_t>(stream, uint8_t(bits == 4 ? 16 : 0));
  WriteValue<uint8_t>(stream, 0);
  WriteValue<uint16_t>(stream, icon ? 1 : uint16_t(hotSpot & 0xFFFF));
  WriteValue<uint16_t>(stream, icon ? uint16_t(bits) : uint16_t(hotSpot >> 16));
  WriteValue<uint32_t>(stream, imageBytes);
  WriteValue<uint32_t>(stream, DirectoryBytes + EntryBytes);
  WriteValue<uint32_t>(stream, InfoHeaderBytes);
  WriteValue<int32_t>(stream, width);
  WriteValue<int32_t>(stream, 2 * height);
  WriteValue<uint16_t>(stream, 1);
  WriteValue<uint16_t>(stream, uint16_t(bits));
  WriteValue<uint32_t>(stream, 0);
  // Leaves the bytes of the rows alone: 744 - 40 - 4 * 16 = 640 for 32 by 32 pixels of 4 bits, 512
  // of colour and 128 of mask.
  WriteValue<uint32_t>(stream, imageBytes - InfoHeaderBytes - 4 * tableEntries);
  WriteValue<uint32_t>(stream, 0);
  WriteValue<uint32_t>(stream, 0);
  WriteValue<uint32_t>(stream, uint32_t(tableEntries));
  WriteValue<uint32_t>(stream, 0);
}

} // namespace

std::string TICOLoader::GetLoadFilter() const
{
  return LookupString("Windows icon") + " (*.ico)|*.ico|" + LookupString("Windows cursor") + " (*.cur)|*.cur";
}

// Works on a local result and hands it over last, so bitmap keeps its old picture when the load
// raises an error or is cancelled.
void TICOLoader::LoadFromStream(TBaseStream& stream, const std::string& ext, TLinearBitmap& bitmap)
{
  std::vector<uint8_t> file(size_t(std::max<int64_t>(stream.Available(), 0)));
  stream.Read(file.data(), int64_t(file.size()));
  if (file.size() < DirectoryBytes || LoadLittleEndian16(file.data()) != 0 || (LoadLittleEndian16(file.data() + 2) != 1 && LoadLittleEndian16(file.data() + 2) != 2))
    RaiseBitmapError("Unsupported file format");
  const bool cursor = LoadLittleEndian16(file.data() + 2) == 2;
  const int count = LoadLittleEndian16(file.data() + 4);
  if (count == 0) RaiseBitmapError("No icons in file");
  if (file.size() < size_t(DirectoryBytes + EntryBytes * count)) RaiseBitmapError("Error in bitmap data");

  uint32_t transparent = TransparentColor.load();
  TLinearBitmap result;
  const int mode = ReadingMode.load();
  if (mode == ReadChosenImage && threadChooser && count > 1) {
    TDecodedIcons images(file, count, cursor);
    const int chosen = threadChooser(images, transparent);
    // Leaves before anything is stored, so a cancelled choice keeps the transparent colour and the
    // hot spot as they were.
    if (chosen < 0 || chosen >= count) throw EAbort();
    TransparentColor.store(transparent);
    TIconImage& image = images.Image(chosen);
    DrawImage(image, transparent, result);
    if (cursor) HotSpot.store(image.hotSpot);
  } else if (mode == ReadAllImages) {
    std::vector<TIconImage> images;
    for (int i = 0; i < count; ++i) images.push_back(DecodeEntry(file, i));
    StackImages(images, transparent, result);
    if (cursor) HotSpot.store(images.front().hotSpot);
  } else {
    TIconImage image = DecodeEntry(file, 0);
    DrawImage(image, transparent, result);
    if (cursor) HotSpot.store(image.hotSpot);
  }
  bitmap.TakeOver(result);
}

// Swaps in the mode and the chooser and keeps the old ones for the destructor. Nested objects must
// end in the reverse order of their creation, or an outer choice's settings would be put back
// wrongly.
TIconChoice::TIconChoice(TIconChooser chooser)
{
  auto& icons = dynamic_cast<TICOLoader&>(BitmapLoaders().FindLoader("ICO"));
  mode_ = icons.ReadingMode.exchange(TICOLoader::ReadChosenImage);
  previous_ = std::exchange(threadChooser, std::move(chooser));
}

TIconChoice::~TIconChoice()
{
  dynamic_cast<TICOLoader&>(BitmapLoaders().FindLoader("ICO")).ReadingMode.store(mode_);
  threadChooser = std::move(previous_);
}

// First finds the transparent pixels and the smallest depth that will do, because the sizes in the
// header depend on them and are written ahead of the data; then writes the table, the colour rows
// and the mask, rows from the bottom up.
void TICOLoader::SaveToStream(TBaseStream& stream, const std::string& ext, const TLinearBitmap& bitmap)
{
  const int width = bitmap.Width(), height = bitmap.Height();
  if (width >= MaxIconSize || height >= MaxIconSize) RaiseBitmapError("Image is too large for icon");
  if (bitmap.PixelFormat() != pf8bit && bitmap.PixelFormat() != pf24bit) RaiseBitmapError("Unsupported pixel format");
  const uint32_t transparent = TransparentColor.load();
  const bool icon = UpperCase(ext) == "ICO";

  // Which pixels are transparent, and the depth the image needs.
  std::vector<uint8_t> masked(size_t(width) * height);
  bool highIndex = false;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      masked[size_t(y) * width + x] = bitmap.GetPixel(x, y) == transparent;
      // Hidden pixels do not count: a 4-bit icon that DrawImage gave entry 255 for its masked
      // pixels is written with 4 bits again, as long as the transparent colour is the same.
      if (bitmap.PixelFormat() == pf8bit && !masked[size_t(y) * width + x] && bitmap.ScanLine(y)[x] > 15) highIndex = true;
    }
  const int bits = bitmap.PixelFormat() == pf24bit ? 24 : highIndex ? 8 : 4;
  const int tableEntries = bits == 24 ? 0 : 1 << bits;
  const int64_t colorStride = PaddedRow(width, bits), maskStride = PaddedRow(width, 1);
  const uint32_t imageBytes = uint32_t(InfoHeaderBytes + 4 * tableEntries + (colorStride + maskStride) * height);
  PutEntryAndHeader(stream, icon, HotSpot.load(), width, height, bits, tableEntries, imageBytes);

  if (tableEntries) {
    std::vector<uint8_t> table(size_t(4 * tableEntries), 0);
    for (int i = 0; i < tableEntries; ++i) {
      const uint8_t* entry = bitmap.Palette() + 3 * i;
      // Entries of the transparent colour stay black: the colour rows are combined with the screen
      // by XOR where the mask is set, and black leaves the screen unchanged.
      if (MakeColor(entry[2], entry[1], entry[0]) != transparent) std::memcpy(&table[size_t(4 * i)], entry, 3);
    }
    stream.Write(table.data(), int64_t(table.size()));
  }
  std::vector<uint8_t> row(static_cast<size_t>(colorStride));
  for (int y = height - 1; y >= 0; --y) {
    // Needed for every row: hidden 24-bit pixels are skipped, 4-bit pixels are ORed in, and the
    // padding is not written otherwise.
    std::fill(row.begin(), row.end(), 0);
    const uint8_t* in = bitmap.ScanLine(y);
    for (int x = 0; x < width; ++x) {
      const bool hidden = masked[size_t(y) * width + x];
      if (bits == 24) {
        if (!hidden) std::memcpy(&row[size_t(3 * x)], in + 3 * x, 3);
      } else if (bits == 8) {
        row[size_t(x)] = hidden ? 0 : in[x];
      } else {
        const uint8_t index = hidden && in[x] > 15 ? 0 : in[x];  // a hidden pixel may use any entry
        // Two pixels share a byte, the left one in the high half: indices 3 and 10 give 0x3A.
        row[size_t(x / 2)] |= uint8_t(x % 2 == 0 ? index << 4 : index);
      }
    }
    stream.Write(row.data(), colorStride);
  }
  std::vector<uint8_t> maskRow(static_cast<size_t>(maskStride));
  for (int y = height - 1; y >= 0; --y) {
    // The bits go in the order in which DecodeBitmap reads them: x = 10 sets 0x80 >> 2 = 0x20 in
    // byte 1.
    std::fill(maskRow.begin(), maskRow.end(), 0);
    for (int x = 0; x < width; ++x)
      if (masked[size_t(y) * width + x]) maskRow[size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
    stream.Write(maskRow.data(), maskStride);
  }
}

} // namespace vt
