/*
 * Converts pictures to and from the bitmaps held in metafile records. DecodePackedDib splits a
 * block into header part and rows and hands both to DecodeDib, which checks the size, builds the
 * colour table, expands run-length data, crops, and produces top-down pixels of four bytes.
 * Bitmaps of a kind that is not drawn give no picture, whereas data that ends too early raises
 * EMetafileError. MonoPattern works on the decoded result.
 */
#include "platform/EmfDib.h"

#include "platform/Dib.h"
#include "platform/DibRle.h"
#include "platform/EmfBytes.h"

#include <algorithm>

namespace vt {
namespace {

// A two-byte run covers at most 255 pixels, so compressed rows that claim more pixels than this per byte
// of data cannot fill their picture; they are refused before the picture is allocated.
constexpr int64_t MaxRunPixelsPerByte = 128;

// The header, or none for one that is not drawn; a header cut short is a broken record.
std::optional<TDibLayout> ReadLayout(std::span<const uint8_t> info)
{
  TDibLayout layout;
  const TDibCheck check = ReadDibLayout(info, layout);
  if (check == TDibCheck::Truncated) throw EMetafileError("bitmap header");
  if (check != TDibCheck::Ok || !DibLayoutDecodable(layout)) return std::nullopt;
  return layout;
}

} // namespace

TEncodedDib EncodeDib(const TPixelBufferView& picture)
{
  TEncodedDib dib;
  dib.Info = DibInfoHeader(picture);
  // DibStoredRow computes this stride again for its padding, so the two formulas must agree or
  // rows would overlap or run past the buffer.
  const size_t stride = static_cast<size_t>((int64_t{picture.Width} * picture.BitsPerPixel + 31) / 32 * 4);
  dib.Bits.resize(stride * static_cast<size_t>(picture.Height));
  for (int32_t y = 0; y < picture.Height; ++y) DibStoredRow(picture, y, dib.Bits.data() + y * stride);
  return dib;
}

TRect SizedRect(int32_t x, int32_t y, int32_t width, int32_t height)
{
  // Kept within 2^29 of the origin, so that the corners and the rectangle's own width and height fit.
  static constexpr int32_t Limit = 1 << 29;
  auto limited = [](int32_t v) { return std::clamp(v, -Limit, Limit); };
  x = limited(x), y = limited(y);
  // With x and width both at the limit the right edge is 2^30, still within int32_t. A negative
  // width is kept and puts Right left of Left.
  return {x, y, x + limited(width), y + limited(height)};
}

TRect SourceFromBottom(std::span<const uint8_t> infoBytes, const TRect& source)
{
  TDibLayout layout;
  if (ReadDibLayout(infoBytes, layout) != TDibCheck::Ok || layout.Height <= 0) return source;
  // Turns a rectangle measured from the bottom edge into one measured from the top: in a bitmap
  // 100 rows high, 10 to 30 becomes 70 to 90. Top-down bitmaps and unreadable headers return the
  // source unchanged above.
  return SizedRect(source.Left, static_cast<int32_t>(layout.Height - source.Bottom), source.Width(), source.Height());
}

std::optional<TDibPicture> DecodeDib(std::span<const uint8_t> infoBytes, std::span<const uint8_t> bitsBytes,
                                     const TRect* source)
{
  const std::optional<TDibLayout> read = ReadLayout(infoBytes);
  if (!read) return std::nullopt;
  const TDibLayout& layout = *read;
  const int64_t width = layout.Width;
  const int64_t height = layout.Rows();
  if (width <= 0 || height <= 0 || width > MaxDibPixels || height > MaxDibPixels || width * height > MaxDibPixels)
    return std::nullopt;

  std::vector<TColor> table;
  const bool indexed = layout.Indexed();
  if (indexed) {
    const auto entries = ReadDibColorTable(layout, infoBytes.subspan(std::min<size_t>(layout.TableOffset, infoBytes.size())));
    // The table gets an entry for each index the depth can express, not just for the colours used,
    // so the lookup by decoded index below needs no check of its own.
    for (size_t i = 0; i < (size_t{1} << layout.Bits); ++i)
      table.push_back(RGBColor(entries[i].Red, entries[i].Green, entries[i].Blue));
  }

  // Compressed rows are expanded to one index per pixel, which the loop below reads as 8-bit rows.
  TDibLayout rows = layout;
  // From here rows describes how to decode a row, while layout still tells the original
  // compression and row order. The expanded vector must outlive bitsBytes, which is pointed at it.
  std::vector<uint8_t> expanded;
  if (layout.RunLength()) {
    // For example, 100 x 100 pixels need at least 79 bytes of data, as 78 x 128 is only 9984.
    if (width * height > static_cast<int64_t>(bitsBytes.size()) * MaxRunPixelsPerByte) return std::nullopt;
    expanded = ExpandDibRuns(bitsBytes, layout.Bits, static_cast<int32_t>(width), static_cast<int32_t>(height));
    bitsBytes = expanded;
    rows.Bits = 8;
    rows.Compression = BI_RGB;
  }
  // Expanded rows lie end to end without padding, so their stride is the bare width.
  const int64_t stride = layout.RunLength() ? width : rows.Stride();
  if (static_cast<uint64_t>(stride * height) > bitsBytes.size()) throw EMetafileError("bitmap rows");

  TRect crop{0, 0, static_cast<int32_t>(width), static_cast<int32_t>(height)};
  if (source) {
    // Only the part of source inside the bitmap is kept, so the picture can come out smaller than
    // the rectangle asked for.
    crop = {std::clamp(source->Left, 0, crop.Right), std::clamp(source->Top, 0, crop.Bottom),
            std::clamp(source->Right, 0, crop.Right), std::clamp(source->Bottom, 0, crop.Bottom)};
    if (crop.Width() <= 0 || crop.Height() <= 0) return std::nullopt;
  }

  TDibPicture picture;
  picture.Width = crop.Width();
  picture.Height = crop.Height();
  picture.Colors = table;
  picture.Pixels.resize(static_cast<size_t>(picture.Width) * picture.Height * 4);
  std::vector<uint8_t> decoded(static_cast<size_t>(width) * (indexed ? 1 : 4));
  for (int32_t y = 0; y < picture.Height; ++y) {
    const int64_t imageRow = crop.Top + y;
    // crop counts rows from the top, so a bottom-up bitmap is read from the other end: with 10
    // rows, image row 0 is stored row 9. The full row is decoded and cropped afterwards.
    DecodeDibRow(rows, bitsBytes.data() + (layout.TopDown() ? imageRow : height - 1 - imageRow) * stride, decoded.data());
    uint8_t* out = picture.Pixels.data() + static_cast<size_t>(y) * picture.Width * 4;
    if (!indexed) {
      std::copy_n(decoded.data() + 4 * static_cast<size_t>(crop.Left), 4 * static_cast<size_t>(picture.Width), out);
      continue;
    }
    for (int32_t x = crop.Left; x < crop.Right; ++x, out += 4) {
      const TColor color = table[decoded[static_cast<size_t>(x)]];
      out[0] = ColorBlue(color);
      out[1] = ColorGreen(color);
      out[2] = ColorRed(color);
      out[3] = 0xFF;
    }
  }
  return picture;
}

std::optional<TDibPicture> DecodePackedDib(std::span<const uint8_t> block, const TRect* source)
{
  const std::optional<TDibLayout> layout = ReadLayout(block);
  if (!layout) return std::nullopt;
  // The rows start right after the table: a 40-byte header at 4 bits with ColorsUsed 0 gives 40 +
  // 16 x 4 = 104.
  const size_t infoBytes = static_cast<size_t>(layout->InfoBytes());
  if (infoBytes > block.size()) throw EMetafileError("bitmap header");
  return DecodeDib(block.first(infoBytes), block.subspan(infoBytes), source);
}

std::optional<std::array<uint8_t, 8>> MonoPattern(const TDibPicture& picture)
{
  // DecodeDib fills Colors with 2 to the power of the depth, so two entries mean a 1-bit bitmap.
  // Larger pictures give only their top left 8 x 8 pixels.
  if (picture.Colors.size() != 2 || picture.Width < 8 || picture.Height < 8) return std::nullopt;
  std::array<uint8_t, 8> rows{};
  const TColor set = picture.Colors[1];
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const uint8_t* p = picture.Pixels.data() + (static_cast<size_t>(y) * picture.Width + x) * 4;
      // The pixels hold colours, no longer indices, so a set bit is found by comparing with entry
      // 1; if both entries are the same colour, all bits are set. Pixel x = 0 goes to bit 7.
      if (RGBColor(p[2], p[1], p[0]) == set) rows[y] |= uint8_t(0x80 >> x);
    }
  return rows;
}

} // namespace vt
