/*
 * Decodes device-independent bitmaps into 32-bit pictures with the top row first, and encodes
 * pixel buffers the other way. ReadHeader brings the header layouts into one TDibHeader; DecodeDib
 * checks the form, the size and the amount of row data against it before it allocates the picture,
 * and its pixel loop then reads rows without further checks. DecodePackedDib finds where the rows
 * begin in a single block and passes both parts on to DecodeDib. SourceFromBottom prepares a
 * source rectangle for decoding, while MonoPattern works on a picture already decoded. The
 * functions share no state.
 */
#include "platform/EmfDib.h"

#include "platform/DibRle.h"
#include "platform/EmfBytes.h"

#include <algorithm>
#include <bit>

namespace vt {
namespace {

enum : uint32_t { BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2, BI_BITFIELDS = 3 };

// A two-byte run covers at most 255 pixels, so compressed rows that claim more pixels than this per byte
// of data cannot fill their picture; they are refused before the picture is allocated.
constexpr int64_t MaxRunPixelsPerByte = 128;

struct TDibHeader {
  int64_t Width = 0;
  int64_t Height = 0; // negative: rows top-down
  uint32_t Bits = 0;
  uint32_t Compression = BI_RGB;
  uint32_t ColorsUsed = 0;
  size_t HeaderBytes = 0;
  size_t ColorEntryBytes = 4; // the core header's table has 3-byte entries
  // Red, green and blue of a 32-bit pixel; ReadHeader replaces them for 16-bit pixels and for
  // bitmaps that bring their own masks.
  uint32_t Masks[3] = {0x00FF0000, 0x0000FF00, 0x000000FF};
};

// The size in the first four bytes selects the layout: 12 is the core header with 16-bit
// dimensions and no compression field, 40 or more an information header, and other sizes are
// refused.
TDibHeader ReadHeader(const TRecordBytes& info)
{
  TDibHeader header;
  header.HeaderBytes = info.U32(0);
  if (header.HeaderBytes == 12) {
    header.Width = info.U16(4);
    header.Height = info.I16(6);
    header.Bits = info.U16(10);
    header.ColorEntryBytes = 3;
    return header;
  }
  if (header.HeaderBytes < 40) throw EMetafileError("bitmap header");
  header.Width = info.I32(4);
  header.Height = info.I32(8);
  header.Bits = info.U16(14);
  header.Compression = info.U32(16);
  header.ColorsUsed = info.U32(32);
  // Without masks of its own a 16-bit pixel holds five bits per channel. This is set before the
  // bit-field test so that masks in the file replace it.
  if (header.Bits == 16) header.Masks[0] = 0x7C00, header.Masks[1] = 0x03E0, header.Masks[2] = 0x001F;
  if (header.Compression == BI_BITFIELDS) {
    // The masks follow a 40-byte header and are part of the longer ones.
    for (int i = 0; i < 3; ++i) header.Masks[i] = info.U32(40 + 4 * i);
    // Counting the three masks as header, 40 + 12 = 52 bytes, makes the offsets derived from
    // HeaderBytes point behind them.
    if (header.HeaderBytes == 40) header.HeaderBytes += 12;
  }
  return header;
}

// A channel of a bit-field pixel scaled to 8 bits.
uint8_t MaskedChannel(uint32_t pixel, uint32_t mask)
{
  // An empty mask has no lowest bit: the shift would be 32 and the division below would be by
  // zero.
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const uint32_t max = mask >> shift;
  // For the mask 0x03E0 the shift is 5 and the maximum 31, so a channel value of 31 becomes 255
  // and 16 becomes 131.
  return static_cast<uint8_t>(((pixel & mask) >> shift) * 255 / max);
}

} // namespace

TEncodedDib EncodeDib(const TPixelBufferView& picture)
{
  TEncodedDib dib;
  const int32_t bits = picture.BitsPerPixel;
  const uint32_t colors = bits == 8 ? 256 : 0;
  // Rows are rounded up to whole 32-bit words: 5 pixels at 24 bits are 120 bits, which gives 4
  // words or 16 bytes for 15 bytes of pixels.
  const int64_t stride = (int64_t{picture.Width} * bits + 31) / 32 * 4;
  auto put32 = [&dib](uint32_t v) { for (int i = 0; i < 4; ++i) dib.Info.push_back(uint8_t(v >> (8 * i))); };
  put32(40);
  put32(static_cast<uint32_t>(picture.Width));
  put32(static_cast<uint32_t>(picture.Height));
  put32(1 | uint32_t(bits) << 16); // planes, bits per pixel
  put32(BI_RGB);
  put32(static_cast<uint32_t>(stride * picture.Height));
  put32(3780), put32(3780);         // 96 per inch, in pixels per metre
  put32(colors), put32(0);
  for (uint32_t i = 0; i < colors; ++i) {
    // The table has 256 entries whatever the palette's size; indices beyond the palette get the
    // gray of their own number.
    const bool inPalette = picture.Palette != nullptr && int32_t(i) < picture.PaletteSize;
    const TPaletteEntry entry = inPalette ? picture.Palette[i] : TPaletteEntry{uint8_t(i), uint8_t(i), uint8_t(i), 0};
    dib.Info.insert(dib.Info.end(), {entry.Blue, entry.Green, entry.Red, 0});
  }
  // The resize fills with zeros, which leaves the padding at the end of each row zero.
  dib.Bits.resize(static_cast<size_t>(stride * picture.Height));
  const size_t rowBytes = static_cast<size_t>(picture.Width) * (bits / 8);
  for (int32_t y = 0; y < picture.Height; ++y)
    std::copy_n(picture.Row(picture.Height - 1 - y), rowBytes, dib.Bits.data() + y * stride);
  return dib;
}

// Negative sizes are kept, so the right or bottom edge may lie before the left or top one.
TRect SizedRect(int32_t x, int32_t y, int32_t width, int32_t height)
{
  // Kept within 2^29 of the origin, so that the corners and the rectangle's own width and height fit.
  static constexpr int32_t Limit = 1 << 29;
  auto limited = [](int32_t v) { return std::clamp(v, -Limit, Limit); };
  x = limited(x), y = limited(y);
  return {x, y, x + limited(width), y + limited(height)};
}

TRect SourceFromBottom(std::span<const uint8_t> infoBytes, const TRect& source)
{
  const TRecordBytes info(infoBytes);
  if (!info.Has(0, 12)) return source;
  const int64_t rows = info.U32(0) == 12 ? info.I16(6) : info.Has(0, 12) ? info.I32(8) : 0;
  // A negative height means rows stored top-down, whose source is already measured from the top.
  if (rows <= 0) return source;
  // With 100 rows, a source from 10 to 30 above the bottom becomes 70 to 90 from the top.
  return SizedRect(source.Left, static_cast<int32_t>(rows - source.Bottom), source.Width(), source.Height());
}

std::optional<TDibPicture> DecodeDib(std::span<const uint8_t> infoBytes, std::span<const uint8_t> bitsBytes,
                                     const TRect* source)
{
  const TRecordBytes info(infoBytes);
  const TDibHeader header = ReadHeader(info);
  const bool bitFields = header.Compression == BI_BITFIELDS && (header.Bits == 16 || header.Bits == 32);
  const bool runs = (header.Compression == BI_RLE8 && header.Bits == 8) || (header.Compression == BI_RLE4 && header.Bits == 4);
  // Run-length forms are accepted only at their own depth, and masks only for 16 and 32 bits.
  if (header.Compression != BI_RGB && !bitFields && !runs) return std::nullopt;
  const uint32_t bits = header.Bits;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return std::nullopt;
  const int64_t width = header.Width;
  // Computed in 64 bits, where even the most negative 32-bit height can be negated.
  const int64_t height = header.Height < 0 ? -header.Height : header.Height;
  if (width <= 0 || height <= 0 || width > MaxDibPixels || height > MaxDibPixels || width * height > MaxDibPixels)
    return std::nullopt;

  std::vector<TColor> table;
  if (bits <= 8) {
    // A count of zero stands for the full table, and a larger count than the depth can index is
    // cut to it.
    const uint32_t entries = header.ColorsUsed != 0 ? std::min<uint32_t>(header.ColorsUsed, 1u << bits) : 1u << bits;
    for (uint32_t i = 0; i < entries; ++i) {
      const size_t at = header.HeaderBytes + i * header.ColorEntryBytes;
      if (!info.Has(at, 3)) break; // a short table leaves the remaining entries black
      table.push_back(RGBColor(info.U8(at + 2), info.U8(at + 1), info.U8(at)));
    }
    // Padding to the full size gives any index read from uncompressed rows an entry, even when the
    // file's table is short.
    table.resize(size_t{1} << bits, clBlack);
  }

  // Compressed rows are expanded to one index per pixel, which the loop below reads as 8-bit rows.
  std::vector<uint8_t> expanded;
  if (runs) {
    // 255 pixels in two bytes are 127.5 per byte, rounded up to 128; 1000 bytes of runs may thus
    // claim at most 128000 pixels.
    if (width * height > static_cast<int64_t>(bitsBytes.size()) * MaxRunPixelsPerByte) return std::nullopt;
    expanded = ExpandDibRuns(bitsBytes, bits, static_cast<int32_t>(width), static_cast<int32_t>(height));
    // The span now points into expanded, which therefore has to live until the pixel loop is done.
    bitsBytes = expanded;
  }
  const uint32_t rowBits = runs ? 8 : bits;
  // Expanded rows follow each other without padding, unlike stored ones.
  const int64_t stride = runs ? width : (width * bits + 31) / 32 * 4;
  if (static_cast<uint64_t>(stride * height) > bitsBytes.size()) throw EMetafileError("bitmap rows");

  TRect crop{0, 0, static_cast<int32_t>(width), static_cast<int32_t>(height)};
  if (source) {
    crop = {std::clamp(source->Left, 0, crop.Right), std::clamp(source->Top, 0, crop.Bottom),
            std::clamp(source->Right, 0, crop.Right), std::clamp(source->Bottom, 0, crop.Bottom)};
    // A source wholly outside the picture, or one with reversed edges, leaves nothing to decode.
    if (crop.Width() <= 0 || crop.Height() <= 0) return std::nullopt;
  }

  TDibPicture picture;
  picture.Width = crop.Width();
  picture.Height = crop.Height();
  picture.Colors = table;
  picture.Pixels.resize(static_cast<size_t>(picture.Width) * picture.Height * 4);
  const bool bottomUp = header.Height > 0;
  for (int32_t y = 0; y < picture.Height; ++y) {
    const int64_t imageRow = crop.Top + y;
    // In a bottom-up bitmap of 100 rows, image row 0 is stored row 99.
    const uint8_t* row = bitsBytes.data() + (bottomUp ? height - 1 - imageRow : imageRow) * stride;
    uint8_t* out = picture.Pixels.data() + static_cast<size_t>(y) * picture.Width * 4;
    for (int32_t x = crop.Left; x < crop.Right; ++x, out += 4) {
      TColor color = 0;
      uint8_t alpha = 0xFF;
      if (bits <= 8) {
        const int64_t bit = int64_t{x} * rowBits;
        // The leftmost pixel sits in the highest bits of a byte. For 4 bits and x = 3, bit is 12:
        // byte 1, shifted by 8 - 4 - 4 = 0, the low half.
        const uint32_t index = (row[bit / 8] >> (8 - rowBits - bit % 8)) & ((1u << rowBits) - 1);
        color = table[index];
      } else if (bits == 24) {
        color = RGBColor(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
      } else if (bits == 16 || bitFields) {
        const uint32_t pixel = bits == 16 ? uint32_t(row[2 * x] | row[2 * x + 1] << 8)
                                          : uint32_t(row[4 * x] | row[4 * x + 1] << 8 | row[4 * x + 2] << 16 |
                                                     uint32_t(row[4 * x + 3]) << 24);
        color = RGBColor(MaskedChannel(pixel, header.Masks[0]), MaskedChannel(pixel, header.Masks[1]),
                         MaskedChannel(pixel, header.Masks[2]));
      } else {
        color = RGBColor(row[4 * x + 2], row[4 * x + 1], row[4 * x]);
        // Only plain 32-bit pixels keep their fourth byte as alpha; pixels read through masks stay
        // opaque.
        alpha = row[4 * x + 3];
      }
      out[0] = ColorBlue(color);
      out[1] = ColorGreen(color);
      out[2] = ColorRed(color);
      out[3] = alpha;
    }
  }
  return picture;
}

std::optional<TDibPicture> DecodePackedDib(std::span<const uint8_t> block, const TRect* source)
{
  const TDibHeader header = ReadHeader(TRecordBytes(block));
  size_t tableEntries = 0;
  if (header.Bits <= 8) {
    tableEntries = size_t{1} << std::min<uint32_t>(header.Bits, 8);
    if (header.ColorsUsed != 0 && header.ColorsUsed < tableEntries) tableEntries = header.ColorsUsed;
  }
  // A 40-byte header with 16 used colours at 8 bits puts the rows at 40 + 16 * 4 = 104.
  const size_t infoBytes = header.HeaderBytes + tableEntries * header.ColorEntryBytes;
  if (infoBytes > block.size()) throw EMetafileError("bitmap header");
  return DecodeDib(block.first(infoBytes), block.subspan(infoBytes), source);
}

std::optional<std::array<uint8_t, 8>> MonoPattern(const TDibPicture& picture)
{
  // DecodeDib fills the table up to 2 to the power of the depth, so two colours identify a 1-bit
  // bitmap.
  if (picture.Colors.size() != 2 || picture.Width < 8 || picture.Height < 8) return std::nullopt;
  std::array<uint8_t, 8> rows{};
  const TColor set = picture.Colors[1];
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const uint8_t* p = picture.Pixels.data() + (static_cast<size_t>(y) * picture.Width + x) * 4;
      // The decoded picture no longer has indices, so the pixel's colour is compared instead. If
      // both table colours are equal, all bits are set.
      if (RGBColor(p[2], p[1], p[0]) == set) rows[y] |= uint8_t(0x80 >> x);
    }
  return rows;
}

} // namespace vt
