// Row filters, the writer's filter choice and the Adam7 pass geometry.
#include "foundation/Errors.h"
#include "imaging/PngAdam7.h"
#include "imaging/PngFilters.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace vt::png {
namespace {

// The predictor takes whichever of left (a), above (b) and upper left (c) is nearest to p = a + b
// - c. The order for ties is part of the format: with another order, rows would decode
// differently. p may leave the byte range, as -50 does below, so the arithmetic must not wrap.
TEST(PngFilters, PaethPredictorPicksNearestWithTiesToAThenB)
{
  struct Case { int a, b, c, expected; };
  const Case cases[] = {
    {20, 10, 10, 20},   // p = 20: a exact
    {10, 20, 10, 20},   // p = 20: b exact
    {5, 9, 7, 7},       // p = 7: c exact
    {100, 50, 200, 50}, // p = -50: b nearest (distances 150, 100, 250)
    {0, 30, 20, 0},     // p = 10: a and c both 10 away, a wins
    {0, 30, 10, 30},    // p = 20: b and c both 10 away, b wins
    {0, 255, 255, 0},   // p = 0: a exact at the ends of the range
  };
  for (const Case& c : cases)
    EXPECT_EQ(PaethPredictor(c.a, c.b, c.c), c.expected) << c.a << " " << c.b << " " << c.c;
}

TEST(PngFilters, EveryFilterUndoesItselfForEveryPixelSize)
{
  std::mt19937 random(7);
  for (size_t bpp : {1, 2, 3, 4, 6, 8}) {
    // The lengths include a row shorter than one pixel, exactly one pixel, and a row ending inside
    // a pixel. The first bpp bytes have no left neighbour, so each filter has to treat them
    // separately.
    for (size_t length : {size_t(1), bpp, 3 * bpp + 1, size_t(97)}) {
      std::vector<uint8_t> row(length), previous(length), filtered(length);
      for (auto& b : row) b = uint8_t(random());
      for (auto& b : previous) b = uint8_t(random());
      for (uint8_t type = 0; type < FilterTypeCount; ++type) {
        ApplyFilter(type, row.data(), previous.data(), length, bpp, filtered.data());
        // Works in place: bytes already restored serve as left neighbours for those that follow.
        // The previous row must be the unfiltered one in both directions.
        UnfilterRow(type, filtered.data(), previous.data(), length, bpp);
        EXPECT_EQ(filtered, row) << "type " << int(type) << " bpp " << bpp << " length " << length;
      }
    }
  }
}

TEST(PngFilters, UnknownFilterTypeIsInvalidData)
{
  uint8_t row[4] = {}, previous[4] = {};
  try {
    UnfilterRow(5, row, previous, 4, 1);
    FAIL();
  } catch (const ELinearBitmap& e) {
    EXPECT_STREQ(e.what(), "Invalid PNG data");
  }
}

// A score adds up the filtered bytes as signed magnitudes, so 255 counts as 1. For 255, 1, 255, 1
// over zeros, None scores 4 and Sub 7; Up also scores 4 but loses the tie.
TEST(PngFilters, ChoiceTakesLowestSignedSumAndLowerNumberOnTies)
{
  struct Case {
    const char* what;
    std::vector<uint8_t> row, previous;
    size_t bpp;
    uint8_t expected;
  };
  const Case cases[] = {
    {"all zero: every score 0, None wins", {0, 0, 0, 0}, {0, 0, 0, 0}, 1, ftNone},
    {"a ramp: Sub leaves ones", {10, 11, 12, 13, 14}, {0, 0, 0, 0, 0}, 1, ftSub},
    {"a copy of the row above: Up leaves zeros", {200, 7, 90, 33}, {200, 7, 90, 33}, 1, ftUp},
    {"bytes near 255 score as small negatives", {255, 1, 255, 1}, {0, 0, 0, 0}, 1, ftNone},
    {"Sub and Paeth tie on a flat row over zeros: Sub", {50, 50, 50, 50}, {0, 0, 0, 0}, 1, ftSub},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> out(c.row.size());
    EXPECT_EQ(ChooseFilter(c.row.data(), c.previous.data(), c.row.size(), c.bpp, out.data()), c.expected) << c.what;
    // Undoing the output with the expected type shows that the buffer holds the row of the chosen
    // filter, not that of the last one tried.
    std::vector<uint8_t> undone = out;
    UnfilterRow(c.expected, undone.data(), c.previous.data(), c.row.size(), c.bpp);
    EXPECT_EQ(undone, c.row) << c.what;
  }
}

TEST(PngAdam7, PassesCoverEveryPixelOnce)
{
  for (uint32_t width : {1u, 2u, 5u, 8u, 9u, 17u}) {
    for (uint32_t height : {1u, 3u, 8u, 13u}) {
      // One counter for each pixel; a 0 would mean a gap between the passes and a 2 an overlap.
      // Sizes below 8 leave some passes empty: a 1 x 1 image has its only pixel in the first pass.
      std::vector<int> hits(width * height);
      for (const TAdam7Pass& pass : Adam7Passes)
        for (uint32_t j = 0; j < pass.Height(height); ++j)
          for (uint32_t i = 0; i < pass.Width(width); ++i) ++hits[(pass.Y0 + j * pass.DY) * width + pass.X0 + i * pass.DX];
      for (int h : hits) ASSERT_EQ(h, 1) << width << "x" << height;
    }
  }
}

} // namespace
} // namespace vt::png
