// Device-independent bitmaps inside metafile records: an information header with its colour table, and the
// pixel rows, each given by an offset and a size into the record. They are decoded into a 32-bit picture,
// top row first, that a canvas can stretch.
//
// The headers, tables and rows are read by the bitmap module every reader of bitmaps shares (Dib.h); 4- and
// 8-bit run-length compressed rows are expanded by DibRle.h. Palette-relative colour tables are not drawn
// (the caller skips the record). Uncompressed rows must be present in full before anything is allocated, so
// the picture's size is bounded by the record's; compressed rows are bounded by what their runs can cover,
// and a picture above MaxDibPixels is refused.
#pragma once

#include "platform/Canvas.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace vt {

constexpr int64_t MaxDibPixels = int64_t{1} << 24;

struct TDibPicture {
  int32_t Width = 0;
  int32_t Height = 0;
  // Blue, green, red and alpha; the alpha of 32-bit bitmaps as stored, 0xFF otherwise.
  std::vector<uint8_t> Pixels;
  // The colour table (red in the low byte), for 1-bit pattern brushes.
  std::vector<TColor> Colors;

  TPixelBufferView View()
  {
    return {Pixels.data(), Width, Height, 32, Width * 4, nullptr, 0};
  }
};

// A picture in device-independent form for the bitmap records: the 40-byte information header with the
// colour table (8-bit pictures: their palette, or the gray ramp), and the rows bottom-up, padded to 4 bytes.
struct TEncodedDib {
  std::vector<uint8_t> Info;
  std::vector<uint8_t> Bits;
};
TEncodedDib EncodeDib(const TPixelBufferView& picture);

// A rectangle from its corner and size; every value is limited to 2^29 either way, so that no corner or
// size of it overflows.
TRect SizedRect(int32_t x, int32_t y, int32_t width, int32_t height);

// The bitmap records give their source from the bottom row when the rows are stored bottom-up; this turns
// such a source into one measured from the top. info starts with the bitmap's header.
TRect SourceFromBottom(std::span<const uint8_t> info, const TRect& source);

// Decodes the bitmap. With a source rectangle (in pixels from the top left, clamped to the picture) only
// that part is kept. Returns nothing for forms that are not drawn; raises EMetafileError when the header
// or the rows run outside the given bytes.
std::optional<TDibPicture> DecodeDib(std::span<const uint8_t> info, std::span<const uint8_t> bits,
                                     const TRect* source = nullptr);

// A packed bitmap: the information header, its colour table and the rows in one block, as Windows
// metafiles and the clipboard hold them. Source and results as DecodeDib.
std::optional<TDibPicture> DecodePackedDib(std::span<const uint8_t> block, const TRect* source = nullptr);

// The top left 8 x 8 pixels of a 1-bit bitmap as the rows of a pattern brush, top row first, bit 7 the
// leftmost pixel, set where the pixel has the table's second colour. Nothing for other bitmaps.
std::optional<std::array<uint8_t, 8>> MonoPattern(const TDibPicture& picture);

} // namespace vt
