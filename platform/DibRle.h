// Run-length compressed rows of 4- and 8-bit device-independent bitmaps, expanded to one colour index per
// pixel.
//
// The data is a series of two-byte codes. A count above zero repeats the next byte count times (8 bits) or
// alternates its two nibbles, high first, for count pixels (4 bits). A zero count is an escape chosen by the
// second byte: 0 ends the row, 1 ends the bitmap, 2 moves right and down by the two bytes that follow, and
// any larger value n copies the next n pixels literally, their bytes padded to an even count.
//
// Everything comes from other people's files, so every code is checked against the data before it is
// read: pixels past the end of a row are dropped, a move is clamped to the image, and data that ends
// early, without the end-of-bitmap escape, keeps what was expanded so far. Pixels no code reaches keep
// index 0.
//
// The codes are read through TDibRunBytes, so that a bitmap file is decoded through its reader's window
// instead of being read into memory whole, and so that the file reader can treat data that ends early as
// the read error it is there.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace vt {

// The encoded bytes, addressed by their offset from the first code.
class TDibRunBytes {
public:
  // count bytes at offset, or none when the data ends before them (a source may raise instead).
  virtual const uint8_t* Get(size_t offset, size_t count) = 0;

protected:
  ~TDibRunBytes() = default;
};

// The colour indices of a width x height bitmap, row after row in the order the data gives them (the first
// row is the bottom one for bottom-up bitmaps). bitsPerPixel is 4 or 8. The caller bounds width * height
// before calling, since the result is allocated in full.
std::vector<uint8_t> ExpandDibRuns(TDibRunBytes& data, uint32_t bitsPerPixel, int32_t width, int32_t height);
std::vector<uint8_t> ExpandDibRuns(std::span<const uint8_t> data, uint32_t bitsPerPixel, int32_t width,
                                   int32_t height);

} // namespace vt
