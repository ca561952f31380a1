// The five row filters of the PNG standard (section 9): undoing them when reading, and choosing one per row
// when writing.
//
// A filter predicts each byte from its neighbours a (the byte one pixel to the left), b (the byte above) and
// c (above-left) and stores the difference modulo 256. "One pixel" is FilterBytesPerPixel bytes, so rows of
// fewer than 8 bits per pixel look back one byte. The first row of an image, and of every interlace pass,
// has a row of zeros above it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vt::png {

enum TFilterType : uint8_t {
  ftNone = 0,
  ftSub = 1,
  ftUp = 2,
  ftAverage = 3,
  ftPaeth = 4,
};
inline constexpr int FilterTypeCount = 5;

// The Paeth predictor: of a, b and c the one nearest to a + b - c, ties going to a, then b.
inline uint8_t PaethPredictor(int a, int b, int c)
{
  const int pa = b > c ? b - c : c - b;                  // |p - a|
  const int pb = a > c ? a - c : c - a;                  // |p - b|
  const int pc = a + b > 2 * c ? a + b - 2 * c : 2 * c - a - b; // |p - c|
  if (pa <= pb && pa <= pc) return uint8_t(a);
  return uint8_t(pb <= pc ? b : c);
}

// Undoes the filter of one row in place. previous is the unfiltered row above (zeros for the first row).
// An unknown filter type raises "Invalid PNG data".
void UnfilterRow(uint8_t filterType, uint8_t* row, const uint8_t* previous, size_t rowBytes, size_t bytesPerPixel);

// Applies the filter to one row: out[i] = row[i] minus the prediction.
void ApplyFilter(uint8_t filterType, const uint8_t* row, const uint8_t* previous, size_t rowBytes,
                 size_t bytesPerPixel, uint8_t* out);

// Chooses the filter whose output has the smallest sum of absolute values (bytes read as signed numbers),
// the lower filter number winning a tie, writes that output to out and returns the filter type.
uint8_t ChooseFilter(const uint8_t* row, const uint8_t* previous, size_t rowBytes, size_t bytesPerPixel,
                     uint8_t* out);

} // namespace vt::png
