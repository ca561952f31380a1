/*
 * Merges a double-size rendering down into the marked pixels of a target, reading each average
 * from lookup tables so that no power is computed per pixel. StretchDoubled fills the double-size
 * bitmap, callers draw over it, and MergeSupersampled then reads two of its rows for each target
 * row. The mask must exist before the merge starts, because the merge overwrites the target that
 * the mask was compared from. The tables are built on first use and shared by later calls.
 */
#include "render/DiagramAntialiasingDrawing.h"

#include "foundation/Errors.h"
#include "foundation/Rounding.h"
#include "foundation/TextFormat.h"
#include "render/GammaTables.h"
#include "render/PixelWords.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace vt {
namespace {

constexpr double MergeGamma = 2.2;

const GammaTables& MergeGammaTables()
{
  static const GammaTables tables(MergeGamma);
  return tables;
}

std::array<uint8_t, 65536> BuildAverageTable()
{
  const TPairTable pairs(MergeGammaTables());
  std::array<uint8_t, 65536> table{};
  for (int a = 0; a < 256; ++a)
    for (int b = 0; b < 256; ++b) table[a * 256 + b] = pairs(static_cast<uint8_t>(a), static_cast<uint8_t>(b));
  return table;
}

std::array<uint8_t, 65536> BuildWeightedTable()
{
  const GammaTables& tables = MergeGammaTables();
  std::array<uint8_t, 65536> table{};
  for (int a = 0; a < 256; ++a)
    for (int b = 0; b < 256; ++b) {
      // 765 is 3 x 255, which brings the mean into 0..1. The order of the arguments matters: (255,
      // 0) gives 2/3 and encodes to 212, while (0, 255) gives 1/3 and encodes to 155.
      const double mean = (2.0 * double(tables.Linear[a]) + double(tables.Linear[b])) / 765.0;
      // The exponent must be the inverse of the gamma behind Linear; otherwise equal bytes would
      // not return themselves, which the one-colour shortcut of MergeSupersampled relies on.
      table[a * 256 + b] = static_cast<uint8_t>(RoundInt(255.0 * std::pow(mean, 1.0 / MergeGamma)));
    }
  return table;
}

// Byte c (0 blue, 1 green, 2 red) of a pixel word in memory order.
uint8_t Channel(uint32_t word, int c) { return static_cast<uint8_t>(word >> (8 * c)); }

// The horizontal merge of a left and a right pixel: red leans to the left pixel, blue to the right one,
// green is the plain average.
void MergeHorizontally(uint32_t left, uint32_t right, const uint8_t* average, const uint8_t* weighted, uint8_t out[3])
{
  // The heavier operand goes first, so blue swaps its sides. With 255 on the left and 0 on the
  // right, blue becomes 155, green 186 and red 212.
  out[0] = weighted[Channel(right, 0) * 256 + Channel(left, 0)];
  out[1] = average[Channel(left, 1) * 256 + Channel(right, 1)];
  out[2] = weighted[Channel(left, 2) * 256 + Channel(right, 2)];
}

void RequireMergeable(const TFastBitmap& reference, const TFastBitmap& supersampled, const TFastBitmap& target)
{
  const bool depths = reference.BitsPerPixel() == 32 && supersampled.BitsPerPixel() == 32 && target.BitsPerPixel() == 32;
  const bool sizes = reference.Width() == target.Width() && reference.Height() == target.Height() &&
                     supersampled.Width() == 2 * target.Width() && supersampled.Height() == 2 * target.Height();
  if (!depths || !sizes) throw Exception(LookupString("Bitmaps of the antialiasing merge do not match"));
}

} // namespace

const std::array<uint8_t, 65536>& AverageTable()
{
  static const std::array<uint8_t, 65536> table = BuildAverageTable();
  return table;
}

const std::array<uint8_t, 65536>& WeightedTable()
{
  static const std::array<uint8_t, 65536> table = BuildWeightedTable();
  return table;
}

// Source and doubled must be different bitmaps, since resizing replaces the pixels of doubled
// before source is read.
void StretchDoubled(const TFastBitmap& source, TFastBitmap& doubled)
{
  if (source.BitsPerPixel() != 32) throw Exception(LookupString("Unsupported pixel format"));
  doubled.SetSizeUnfilled(2 * source.Width(), 2 * source.Height(), 32);
  for (int32_t y = 0; y < source.Height(); ++y) {
    const uint8_t* from = source.Row(y);
    uint8_t* top = doubled.Row(2 * y);
    // Both copies of a pixel go out as one 8-byte word.
    for (int32_t x = 0; x < source.Width(); ++x) {
      // Held in 64 bits because shifting a 32-bit value by 32 is undefined.
      const uint64_t pixel = PixelAt(from, x);
      const uint64_t pair = pixel | pixel << 32;
      std::memcpy(top + 8 * x, &pair, 8);
    }
    std::memcpy(doubled.Row(2 * y + 1), top, static_cast<size_t>(doubled.Stride()));
  }
}

void CombineSupersampled(const TFastBitmap& reference, const TFastBitmap& supersampled, TFastBitmap& target)
{
  // Checked first because MergeSupersampled takes its row and column ranges from the target alone
  // and tests nothing itself.
  RequireMergeable(reference, supersampled, target);
  MergeSupersampled(TMergeMask(reference, target), supersampled, target);
}

void MergeSupersampled(const TMergeMask& mask, const TFastBitmap& supersampled, TFastBitmap& target)
{
  const uint8_t* average = AverageTable().data();
  const uint8_t* weighted = WeightedTable().data();
  const int32_t w = target.Width();
  for (int32_t y = 0; y < target.Height(); ++y) {
    uint8_t* out = target.Row(y);
    const uint8_t* upperRow = supersampled.Row(2 * y);
    const uint8_t* lowerRow = supersampled.Row(2 * y + 1);
    const uint8_t* marks = mask.Row(y);
    for (int32_t x = 0; x < w; ++x, out += 4) {
      // An unmarked pixel keeps its four bytes from the first pass.
      if (marks[x] == 0) continue;
      // Both tables give back a byte averaged with itself, so a block of one colour merges to that colour.
      const uint32_t first = PixelAt(upperRow, 2 * x);
      if ((((first ^ PixelAt(upperRow, 2 * x + 1)) | (first ^ PixelAt(lowerRow, 2 * x)) |
            (first ^ PixelAt(lowerRow, 2 * x + 1))) & ColorBits) == 0) {
        // Sets the same fourth byte as the averaging path below, whatever the supersampled pixel
        // held.
        const uint32_t opaque = first | 0xFF000000u;
        std::memcpy(out, &opaque, 4);
        continue;
      }
      uint8_t upper[3];
      uint8_t lower[3];
      MergeHorizontally(PixelAt(upperRow, 2 * x), PixelAt(upperRow, 2 * x + 1), average, weighted, upper);
      MergeHorizontally(PixelAt(lowerRow, 2 * x), PixelAt(lowerRow, 2 * x + 1), average, weighted, lower);
      // The vertical step is unweighted. If only the upper left pixel has red 255 and the others
      // 0, upper is 212, lower is 0 and the result is 155.
      for (int c = 0; c < 3; ++c) out[c] = average[upper[c] * 256 + lower[c]];
      out[3] = 0xFF;
    }
  }
}

} // namespace vt
