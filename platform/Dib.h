// Device-independent bitmaps: the one reader of their headers and rows and the one writer, shared by the
// bitmap files of the image library (imaging/UniDIB.h), the clipboard's packed bitmaps and the bitmap
// records of metafiles (EmfDib.h).
//
// A bitmap is an information header, an optional colour table and the pixel rows, each row padded to a
// multiple of 4 bytes and stored bottom-up unless the height is negative. The headers read here:
//   12 bytes       the core header: 16-bit width and height, no compression, 3-byte table entries
//   16, 64 bytes   the two-dimensional headers of OS/2, read as far as they agree with the 40-byte one
//   40 bytes       the information header; with bit fields its three masks follow it
//   52, 56 bytes   the information header with the red, green and blue masks (and the alpha mask) inside
//   108, 124 bytes the same with colour-space data (and a colour profile) after the masks, which are not used
// Depths 1, 4 and 8 index the table; 16 bits are 5-5-5 or follow their masks, 24 bits blue, green, red, 32
// bits blue, green, red and a fourth byte, or their masks. 4- and 8-bit rows may be run-length encoded
// (DibRle.h). The masks say which bits of a pixel hold a channel; each channel is scaled to 8 bits, a
// mask that is not one run of bits counting the bits it covers as if they were adjacent.
//
// Headers come from other people's files and programs: every field is read through a bounds check, and
// what the caller allocates from them it checks against the data first (DibLayoutFits).
#pragma once

#include "platform/PixelBuffer.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace vt {

enum : uint32_t { BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2, BI_BITFIELDS = 3 };

// What a header says, before anything is allocated.
struct TDibLayout {
  int64_t Width = 0;
  int64_t Height = 0;           // as stored: negative for top-down rows
  uint32_t Planes = 1;
  uint32_t Bits = 0;
  uint32_t Compression = BI_RGB;
  uint32_t ColorsUsed = 0;
  uint32_t HeaderBytes = 0;     // the header's own size field
  uint32_t TableOffset = 0;     // from the header's start: past the header and the masks that follow it
  uint32_t EntryBytes = 4;      // 3 in the core header's table
  // Red, green, blue and alpha; alpha 0 when the pixels carry none.
  std::array<uint32_t, 4> Masks{};

  int64_t Rows() const { return Height < 0 ? -Height : Height; }
  bool TopDown() const { return Height < 0; }
  bool RunLength() const { return Compression == BI_RLE8 || Compression == BI_RLE4; }
  bool Indexed() const { return Bits <= 8; }
  // Bytes of one stored row, padded to 4.
  int64_t Stride() const { return (Width * Bits + 31) / 32 * 4; }
  // Entries of the colour table: the colours used, at most what the depth can index, and all of those
  // when the header names none; none above 8 bits.
  uint32_t TableEntries() const;
  // The header, its masks and its table.
  int64_t InfoBytes() const { return int64_t(TableOffset) + int64_t(TableEntries()) * EntryBytes; }
};

enum class TDibCheck : uint8_t {
  Ok,
  Unsupported,  // a header size, plane count, depth or compression the decoder does not take
  Truncated,    // the bytes end inside the header or its masks
};

// Reads the header at the start of bytes, which may go on with the masks, the table and the rows. The
// layout's fields are those of the header; ReadDibLayout checks only that the header is one it knows.
TDibCheck ReadDibLayout(std::span<const uint8_t> bytes, TDibLayout& layout);
// Whether the decoder takes the layout: one plane, a depth of 1, 4, 8, 16, 24 or 32 bits, uncompressed,
// bit fields for 16 and 32 bits, RLE8 for 8 and RLE4 for 4 bits. The size is the caller's to check against
// its own limits.
bool DibLayoutDecodable(const TDibLayout& layout);

// The colour table: entries as the layout says, each (blue, green, red) and a byte that is not read;
// entries past what table holds, and past the table, are black.
std::array<TPaletteEntry, 256> ReadDibColorTable(const TDibLayout& layout, std::span<const uint8_t> table);

// One stored row of an uncompressed or bit-field bitmap, decoded: for indexed depths one palette index per
// pixel, otherwise blue, green, red and alpha per pixel (255 unless the pixels carry alpha: the fourth
// byte of an uncompressed 32-bit row, or the alpha mask). row holds at least (Width x Bits + 7) / 8 bytes,
// out Width (indexed) or 4 x Width bytes.
void DecodeDibRow(const TDibLayout& layout, const uint8_t* row, uint8_t* out);

// The writer: a picture of 8 (with its palette, or the gray ramp), 24 or 32 bits as the 40-byte information
// header with 256 table entries for 8 bits and none otherwise, and its rows bottom-up, padded to 4 bytes.
// The view's stride need not be a multiple of 4 here.
std::vector<uint8_t> DibInfoHeader(const TPixelBufferView& picture);
// Stored row index (0 the bottom row) of the picture, padded with zeros to the row's stride.
void DibStoredRow(const TPixelBufferView& picture, int32_t index, uint8_t* out);

} // namespace vt
