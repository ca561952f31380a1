/*
 * Turns the bytes of a bitmap header into a TDibLayout, decodes the colour table and single rows
 * by it, and in the other direction writes a header and padded rows from a picture. Reading goes
 * in order: ReadDibLayout fills the layout, DibLayoutDecodable tells whether its depth and
 * compression can be taken, and ReadDibColorTable and DecodeDibRow then work from it. The layout
 * the caller passes along is all they share. Run-length rows must be expanded to 8-bit indices
 * before DecodeDibRow sees them.
 */
#include "platform/Dib.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace vt {
namespace {

// Header sizes and the offsets of the fields read from them.
constexpr uint32_t CoreHeaderBytes = 12;
constexpr uint32_t Os2ShortHeaderBytes = 16;
constexpr uint32_t InfoHeaderBytes = 40;
constexpr uint32_t Os2HeaderBytes = 64;
constexpr size_t MasksOffset = 40;       // red, green, blue: after the 40-byte header, or inside a longer one
constexpr size_t AlphaMaskOffset = 52;   // inside the headers of 56 bytes and more
constexpr uint32_t MaskBytes = 12;

// Puts the lowest byte first, so 28 00 00 00 in hex gives 40. There is no bounds check here: the
// caller compares the span's length with its offsets beforehand.
uint32_t Little(std::span<const uint8_t> bytes, size_t at, int size)
{
  uint32_t value = 0;
  for (int i = 0; i < size; ++i) value |= uint32_t(bytes[at + i]) << (8 * i);
  return value;
}

bool KnownHeaderSize(uint32_t size)
{
  switch (size) {
    case 12: case 16: case 40: case 52: case 56: case 64: case 108: case 124: return true;
    default: return false;
  }
}

// A channel of a bit-field pixel: where its bits are and how far they reach.
struct TChannel {
  uint32_t Mask = 0;
  int Shift = 0;
  uint32_t Max = 0;

  explicit TChannel(uint32_t mask) : Mask(mask)
  {
    // A zero mask keeps Max at 0, which Of tests before dividing; countr_zero would give 32 here,
    // and shifting a 32-bit value that far is undefined.
    if (mask == 0) return;
    Shift = std::countr_zero(mask);
    Max = mask >> Shift;
  }
  uint8_t Of(uint32_t pixel) const
  {
    // Multiplied in 64 bits because a wide channel times 255 overflows 32. Mask 0x03E0 has Shift 5
    // and Max 31, so a field of 16 gives 4080 / 31 = 131 and one of 31 gives 255.
    return Max == 0 ? 0 : static_cast<uint8_t>(uint64_t((pixel & Mask) >> Shift) * 255 / Max);
  }
};

} // namespace

uint32_t TDibLayout::TableEntries() const
{
  if (Bits > 8) return 0;
  const uint32_t indexable = 1u << Bits;
  // At 4 bits, ColorsUsed of 0 or 20 gives 16 and 10 gives 10. The result is at most 256, which
  // ReadDibColorTable needs for its fixed array.
  return ColorsUsed == 0 || ColorsUsed > indexable ? indexable : ColorsUsed;
}

TDibCheck ReadDibLayout(std::span<const uint8_t> bytes, TDibLayout& layout)
{
  // Reset first and filled as the checks pass, so after a result other than Ok the layout may be
  // only partly set.
  layout = TDibLayout{};
  if (bytes.size() < 4) return TDibCheck::Truncated;
  const uint32_t size = Little(bytes, 0, 4);
  if (!KnownHeaderSize(size)) return TDibCheck::Unsupported;
  if (bytes.size() < size) return TDibCheck::Truncated;
  layout.HeaderBytes = size;
  layout.TableOffset = size;
  if (size == CoreHeaderBytes) {
    layout.Width = Little(bytes, 4, 2);
    layout.Height = Little(bytes, 6, 2);
    layout.Planes = Little(bytes, 8, 2);
    layout.Bits = Little(bytes, 10, 2);
    layout.EntryBytes = 3;
  } else {
    layout.Width = int32_t(Little(bytes, 4, 4));
    // The cast keeps the sign: a stored 0xFFFFFFF6 becomes -10, ten rows from the top down.
    layout.Height = int32_t(Little(bytes, 8, 4));
    layout.Planes = Little(bytes, 12, 2);
    layout.Bits = Little(bytes, 14, 2);
    if (size > Os2ShortHeaderBytes) {
      layout.Compression = Little(bytes, 16, 4);
      layout.ColorsUsed = Little(bytes, 32, 4);
    }
  }
  // Defaults for pixels without masks of their own; the bit-field branch below overwrites them.
  if (layout.Bits == 16) layout.Masks = {0x7C00, 0x03E0, 0x001F, 0};
  if (layout.Bits == 32) layout.Masks = {0xFF0000, 0x00FF00, 0x0000FF, 0};
  if (layout.Compression == BI_BITFIELDS) {
    // The two-dimensional header of OS/2 gives this code to a compression of its own.
    if (size == Os2HeaderBytes) return TDibCheck::Unsupported;
    if (size == InfoHeaderBytes) {
      if (bytes.size() < InfoHeaderBytes + MaskBytes) return TDibCheck::Truncated;
      layout.TableOffset = InfoHeaderBytes + MaskBytes;
    }
    // One offset serves both cases, since the masks start at byte 40 whether they follow the short
    // header or lie inside a longer one.
    for (size_t i = 0; i < 3; ++i) layout.Masks[i] = Little(bytes, MasksOffset + 4 * i, 4);
    layout.Masks[3] = size > AlphaMaskOffset ? Little(bytes, AlphaMaskOffset, 4) : 0;
  }
  return TDibCheck::Ok;
}

bool DibLayoutDecodable(const TDibLayout& layout)
{
  if (layout.Planes != 1) return false;
  switch (layout.Bits) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default: return false;
  }
  switch (layout.Compression) {
    case BI_RGB: return true;
    case BI_BITFIELDS: return layout.Bits == 16 || layout.Bits == 32;
    case BI_RLE8: return layout.Bits == 8;
    case BI_RLE4: return layout.Bits == 4;
    default: return false;
  }
}

std::array<TPaletteEntry, 256> ReadDibColorTable(const TDibLayout& layout, std::span<const uint8_t> table)
{
  std::array<TPaletteEntry, 256> colors{};
  const uint32_t entries = layout.TableEntries();
  for (uint32_t i = 0; i < entries; ++i) {
    const size_t at = size_t(i) * layout.EntryBytes;
    // Only three bytes are required, so a last entry without its fourth byte still counts.
    if (at + 3 > table.size()) break;
    colors[i] = {table[at], table[at + 1], table[at + 2], 0};
  }
  return colors;
}

void DecodeDibRow(const TDibLayout& layout, const uint8_t* row, uint8_t* out)
{
  const int64_t width = layout.Width;
  switch (layout.Bits) {
    case 1:
    case 4:
    case 8: {
      const uint32_t bits = layout.Bits;
      const uint32_t mask = (1u << bits) - 1;
      for (int64_t x = 0; x < width; ++x) {
        const int64_t bit = x * bits;
        // The leftmost pixel sits in the highest bits: at 4 bits, x = 1 gives bit 4 and a shift of
        // 0, the low nibble of the first byte.
        out[x] = uint8_t((row[bit / 8] >> (8 - bits - bit % 8)) & mask);
      }
      return;
    }
    case 24:
      for (int64_t x = 0; x < width; ++x, row += 3, out += 4) {
        std::memcpy(out, row, 3);
        out[3] = 0xFF;
      }
      return;
    default:
      break;
  }
  // The stored byte order is already that of out, so the fourth byte is passed on as alpha
  // unchanged.
  if (layout.Bits == 32 && layout.Compression == BI_RGB) {
    std::memcpy(out, row, size_t(width) * 4);
    return;
  }
  const TChannel red(layout.Masks[0]), green(layout.Masks[1]), blue(layout.Masks[2]), alpha(layout.Masks[3]);
  const int bytes = int(layout.Bits / 8);
  for (int64_t x = 0; x < width; ++x, row += bytes, out += 4) {
    uint32_t pixel = 0;
    for (int i = 0; i < bytes; ++i) pixel |= uint32_t(row[i]) << (8 * i);
    out[0] = blue.Of(pixel);
    out[1] = green.Of(pixel);
    out[2] = red.Of(pixel);
    out[3] = alpha.Mask ? alpha.Of(pixel) : 0xFF;
  }
}

std::vector<uint8_t> DibInfoHeader(const TPixelBufferView& picture)
{
  std::vector<uint8_t> info;
  const int32_t bits = picture.BitsPerPixel;
  const uint32_t colors = bits == 8 ? 256 : 0;
  const int64_t stride = (int64_t{picture.Width} * bits + 31) / 32 * 4;
  auto put32 = [&info](uint32_t v) { for (int i = 0; i < 4; ++i) info.push_back(uint8_t(v >> (8 * i))); };
  put32(InfoHeaderBytes);
  put32(static_cast<uint32_t>(picture.Width));
  put32(static_cast<uint32_t>(picture.Height));
  // Two 16-bit fields written as one little-endian value, planes in the low half.
  put32(1 | uint32_t(bits) << 16);  // planes, bits per pixel
  put32(BI_RGB);
  put32(static_cast<uint32_t>(stride * picture.Height));
  put32(3780), put32(3780);          // 96 per inch, in pixels per metre
  put32(colors), put32(0);
  for (uint32_t i = 0; i < colors; ++i) {
    const bool inPalette = picture.Palette != nullptr && int32_t(i) < picture.PaletteSize;
    const TPaletteEntry entry = inPalette ? picture.Palette[i] : TPaletteEntry{uint8_t(i), uint8_t(i), uint8_t(i), 0};
    info.insert(info.end(), {entry.Blue, entry.Green, entry.Red, 0});
  }
  return info;
}

void DibStoredRow(const TPixelBufferView& picture, int32_t index, uint8_t* out)
{
  const size_t stride = size_t((int64_t{picture.Width} * picture.BitsPerPixel + 31) / 32 * 4);
  const size_t rowBytes = size_t(picture.Width) * size_t(picture.BitsPerPixel / 8);
  // The positive height in DibInfoHeader promises bottom-up rows, so index 0 takes the picture's
  // last row. Five pixels of 24 bits fill 15 bytes of a 16-byte stride, leaving one to clear.
  std::memcpy(out, picture.Row(picture.Height - 1 - index), rowBytes);
  std::memset(out + rowBytes, 0, stride - rowBytes);
}

} // namespace vt
