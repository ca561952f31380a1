// The gamma tables, exact halving and doubling, box averaging, nearest sampling, and how ResizeBitmap
// chooses among them.
#include "foundation/Errors.h"
#include "render/BitmapResize.h"
#include "render/GammaTables.h"
#include "render/ResizeSupport.h"
#include "tests/render/ResizeTestImages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace vt {
namespace {

using testing::Channels;
using testing::NoiseBitmap;
using testing::SamePixels;
using testing::Sample;

// The mean of values in linear light, computed with the power functions the tables stand for.
int LinearLightMean(std::initializer_list<int> values, double gamma)
{
  // For {0, 0, 255, 255} and gamma 2.2 the sum is 2, the mean 0.5, and 255 * 0.5^(1 / 2.2) gives
  // 186.08, so 186. The list must hold at least one value, since its size is the divisor.
  double sum = 0;
  for (const int v : values) sum += std::pow(v / 255.0, gamma);
  return static_cast<int>(std::nearbyint(255 * std::pow(sum / values.size(), 1 / gamma)));
}

TEST(GammaTables, HoldTheLinearValuesAndTheirInverse)
{
  const auto tables = std::make_unique<GammaTables>(2.2);
  EXPECT_EQ(tables->Linear[0], 0);
  EXPECT_EQ(tables->Linear[255], 255);
  // Linear keeps the 0 to 255 scale in floating point without rounding to a level: entry 128 is
  // about 55.98. EXPECT_FLOAT_EQ allows for the last bits of the float conversion.
  EXPECT_FLOAT_EQ(tables->Linear[128], float(255 * std::pow(128 / 255.0, 2.2)));
  EXPECT_EQ(tables->Encode[0], 0);
  EXPECT_EQ(tables->Encode[GammaTables::EncodeMax], 255);
  EXPECT_EQ(tables->EncodeScaled(70000.0), 255) << "sums past full light stay in the table";

  // Black and white average to the gray the eye sees between them, not to 128.
  EXPECT_EQ(tables->GammaAverage4(0, 0, 255, 255), 186);
  // The pair table is built from the gamma tables and must agree with their four-value average:
  // two blacks and two whites weigh the same as one of each.
  const TPairTable pairs(*tables);
  EXPECT_EQ(pairs(0, 255), 186);
  // Both steps divide 255 (15 * 17), so the two loops reach black and full white as well as levels
  // between.
  for (int a = 0; a < 256; a += 15) {
    for (int b = 0; b < 256; b += 17) {
      EXPECT_EQ(pairs(a, b), pairs(b, a));
      EXPECT_NEAR(pairs(a, b), LinearLightMean({a, b}, 2.2), 1) << a << ", " << b;
      // Passing each value twice leaves the mean unchanged, so the two-value reference also serves
      // for the four-value average. The tolerance of 1 allows for the finite steps of the Encode
      // table.
      EXPECT_NEAR(tables->GammaAverage4(a, b, b, a), LinearLightMean({a, b}, 2.2), 1) << a << ", " << b;
    }
  }
  // Gamma 1 is the plain mean, halves to even.
  const auto plain = std::make_unique<GammaTables>(1.0);
  // The mean 127.5 goes to the even 128, and 0.5 on the next line goes to the even 0. Always
  // rounding up would give 1 there.
  EXPECT_EQ(TPairTable(*plain)(0, 255), 128);
  EXPECT_EQ(TPairTable(*plain)(0, 1), 0);
  EXPECT_EQ(plain->GammaAverage4(10, 20, 30, 41), 25);
}

TEST(GammaTables, EncodeEqualsItsFormulaEntryForEntry)
{
  // The last two gammas are extremes. Halfway up the table, 40 gives 255 * 0.5^(1 / 40), about
  // 251, while 0.02 raises to the 50th power and gives 0.
  for (const double gamma : {2.2, 1.0, 0.45, 3.7, 40.0, 0.02}) {
    const auto tables = std::make_unique<GammaTables>(gamma);
    for (int k = 0; k <= GammaTables::EncodeMax; ++k) {
      const double exact = 255 * std::pow(double(k) / GammaTables::EncodeMax, 1 / gamma);
      // No tolerance here: the entry has to be the correctly rounded value. ASSERT ends the test
      // at the first wrong entry instead of reporting one failure after another along the whole
      // table.
      ASSERT_EQ(tables->Encode[k], std::nearbyint(exact)) << "gamma " << gamma << " entry " << k;
    }
  }
}

TEST(GammaTables, RefuseAGammaThatIsNotPositive)
{
  // NaN is listed because it compares false with everything: a test for gamma <= 0 would let it
  // through, while one for !(gamma > 0) catches it.
  for (const double gamma : {0.0, -1.0, std::nan("")}) {
    try {
      GammaTables tables(gamma);
      ADD_FAILURE() << gamma;
    } catch (const ELinearBitmap& e) {
      EXPECT_STREQ(e.what(), "Invalid gamma value");
    }
  }
}

// Compares every channel of result with expected(x, y, c).
void ExpectPixels(const TLinearBitmap& result, int width, int height, int tolerance,
                  const std::function<int(int, int, int)>& expected)
{
  // The size is checked first because Sample does no range check of its own. A failed ASSERT
  // returns from this helper alone, so the calling test carries on after it.
  ASSERT_EQ(result.Width(), width);
  ASSERT_EQ(result.Height(), height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      for (int c = 0; c < Channels(result); ++c)
        ASSERT_NEAR(Sample(result, x, y, c), expected(x, y, c), tolerance) << x << ", " << y << " channel " << c;
}

TEST(HalveBitmap, AveragesEveryTwoByTwoBlock)
{
  for (const TPixelFormat format : {pf8bit, pf24bit}) {
    // The odd width is deliberate input: 21 columns give 10, the highest column read is 2 * 9 + 1
    // = 19, and column 20 drops out.
    const TLinearBitmap source = NoiseBitmap(21, 14, format);
    for (const double gamma : {1.0, 2.2}) {
      TLinearBitmap half;
      HalveBitmap(source, half, gamma);
      EXPECT_EQ(half.PixelFormat(), format);
      ExpectPixels(half, 10, 7, gamma == 1 ? 0 : 1, [&](int x, int y, int c) {
        const int a = Sample(source, 2 * x, 2 * y, c), b = Sample(source, 2 * x + 1, 2 * y, c);
        const int d = Sample(source, 2 * x, 2 * y + 1, c), e = Sample(source, 2 * x + 1, 2 * y + 1, c);
        // Gamma 1 is integer arithmetic with halves rounded up: a sum of 10 gives 12 >> 2 = 3,
        // where LinearLightMean would round 2.5 to the even 2. That is why the two cases need
        // separate formulas, and why gamma 1 can be compared without tolerance.
        return gamma == 1 ? (a + b + d + e + 2) >> 2 : LinearLightMean({a, b, d, e}, gamma);
      });
    }
  }
}

TEST(HalveBitmap, WithoutDestReplacesTheSource)
{
  const TLinearBitmap source = NoiseBitmap(8, 6, pf24bit);
  TLinearBitmap expected;
  HalveBitmap(source, expected, 1);
  // The copy keeps source unchanged, and the overload without a destination must produce what the
  // two-bitmap form made from the same pixels.
  TLinearBitmap bitmap = source;
  HalveBitmap(bitmap, 1);
  EXPECT_TRUE(SamePixels(bitmap, expected));
}

TEST(HalveBitmap, RefusesOtherFormats)
{
  for (const TPixelFormat format : {pf16bitGray, pf32bit}) {
    TLinearBitmap bitmap = NoiseBitmap(8, 8, format);
    EXPECT_THROW(HalveBitmap(bitmap, 1), ELinearBitmap);
    // The width would be 4 if the bitmap had been replaced before the format was refused.
    EXPECT_EQ(bitmap.Width(), 8) << "a refused picture stays as it was";
  }
}

TEST(DoubleBitmap, PutsSourcePixelsOnOddPositionsAndAveragesBetween)
{
  // The constructor takes width, format, height. The four values differ, so a swapped row or
  // column shows: the centre value is (0 + 100 + 200 + 40 + 2) >> 2 = 85, and the right one below
  // it in the table's last column is (100 + 40 + 1) >> 1 = 70.
  TLinearBitmap source(2, pf8bit, 2);
  source.ScanLine(0)[0] = 0, source.ScanLine(0)[1] = 100;
  source.ScanLine(1)[0] = 200, source.ScanLine(1)[1] = 40;
  TLinearBitmap doubled;
  DoubleBitmap(source, doubled, 1);
  const int expected[4][4] = {
    {0, 0, 50, 100},      // a copy of the row below
    {0, 0, 50, 100},      // source row 0
    {100, 100, 85, 70},   // between the rows
    {100, 100, 85, 70},   // a copy of the row above
  };
  ExpectPixels(doubled, 4, 4, 0, [&](int x, int y, int) { return expected[y][x]; });
}

TEST(DoubleBitmap, MatchesTheFormulaInLinearLight)
{
  const TLinearBitmap source = NoiseBitmap(9, 7, pf24bit);
  TLinearBitmap doubled;
  DoubleBitmap(source, doubled, 2.2);
  // Target pixel 2k + 1 is source pixel k; an even position blends the pixels on both sides. The last row
  // repeats the blend above it, the last column is the last source column.
  auto sources = [](int t, int length) -> std::pair<int, int> {
    if (t == 0) return {0, 0};
    if (t % 2) return {t / 2, t / 2};
    // Position 4, for example, blends source pixels 1 and 2, while position 5 is source pixel 2
    // itself.
    return {t / 2 - 1, std::min(t / 2, length - 1)};
  };
  ExpectPixels(doubled, 18, 14, 1, [&](int x, int y, int c) {
    const auto [x0, x1] = sources(x, 9);
    // The result has rows 0 to 13. Row 13 is looked up as row 12, which blends source rows 5 and
    // 6.
    const auto [y0, y1] = sources(std::min(y, 12), 7);
    // At an odd position both indices are equal, so a pixel enters the mean two or four times. The
    // weights still come out right, and one formula covers copies, two-pixel and four-pixel
    // blends.
    return LinearLightMean({Sample(source, x0, y0, c), Sample(source, x1, y0, c), Sample(source, x0, y1, c),
                            Sample(source, x1, y1, c)}, 2.2);
  });
}

TEST(DoubleBitmap, TinyPicturesGiveWholeResults)
{
  struct Case { int w, h; };
  for (const Case c : {Case{1, 1}, Case{1, 3}, Case{3, 1}}) {
    const TLinearBitmap source = NoiseBitmap(c.w, c.h, pf24bit);
    TLinearBitmap doubled;
    DoubleBitmap(source, doubled, 1);
    // With one column (or row) the averages are of a pixel with itself: every pixel comes from the
    // source pixel under it or the average of two. Of several rows, the last repeats the one above it.
    ExpectPixels(doubled, 2 * c.w, 2 * c.h, 0, [&](int x, int y, int ch) {
      // With three rows, row 5 is looked up as row 4 and blends source rows 1 and 2. A single row
      // has no blend to repeat and is left out of this rule.
      if (c.h > 1) y = std::min(y, 2 * c.h - 2);
      // For three columns, x = 3 gives 1 and 1, a plain copy, and x = 4 gives 1 and 2, a blend.
      // For one column both indices are 0.
      const int x0 = std::max(x - 1, 0) / 2, x1 = std::min(x / 2, c.w - 1);
      const int y0 = std::max(y - 1, 0) / 2, y1 = std::min(y / 2, c.h - 1);
      const int a = Sample(source, x0, y0, ch), b = Sample(source, x1, y0, ch);
      const int d = Sample(source, x0, y1, ch), e = Sample(source, x1, y1, ch);
      if (x0 == x1 && y0 == y1) return a;
      if (x0 == x1) return (a + d + 1) >> 1;
      if (y0 == y1) return (a + b + 1) >> 1;
      return (a + b + d + e + 2) >> 2;
    });
  }
}

// The block of source pixels each target pixel covers, built the way the rule states it: by repeated
// addition of the step, each block starting after the previous one.
std::vector<std::pair<int, int>> ReferenceBlocks(int source, int target)
{
  // The step spans the distance between the first and last pixel, so the last block ends at source
  // - 1. A target of 1 would divide by zero; with step 0 its one block is pixel 0.
  const double step = target == 1 ? 0 : double(source - 1) / (target - 1);
  std::vector<std::pair<int, int>> blocks;
  double position = 0;
  int first = 0;
  for (int i = 0; i < target; ++i, position += step) {
    // The rounded position is the last pixel of the block. From 100 to 30 the step is 99 / 29,
    // about 3.41, and the blocks begin 0 to 0, 1 to 3, 4 to 7, 8 to 10.
    const int last = static_cast<int>(std::nearbyint(position));
    blocks.emplace_back(first, last);
    // This holds for targets no larger than the source. Going from 3 to 7, the second position
    // 0.33 rounds to 0 while first is already 1, an empty block that would leave n at 0 in the
    // test below.
    first = last + 1;
  }
  return blocks;
}

TEST(ResizeBox, AveragesTheBlocksEachTargetPixelCovers)
{
  struct Case { int w, h; TPixelFormat format; int width, height; double gamma; };
  const Case cases[] = {
    {100, 100, pf24bit, 30, 30, 1},
    {100, 100, pf8bit, 30, 30, 2.2},
    {257, 19, pf24bit, 40, 19, 2.2},  // one direction only
    {50, 60, pf8bit, 1, 7, 1},        // one pixel wide: the first column alone
  };
  for (const Case& c : cases) {
    const TLinearBitmap source = NoiseBitmap(c.w, c.h, c.format);
    // ResizeBox receives no size arguments, so dest must have its final size and format before the
    // call.
    TLinearBitmap dest(c.width, c.format, c.height);
    ResizeBox(source, dest, c.gamma);
    const auto columns = ReferenceBlocks(c.w, c.width);
    const auto rows = ReferenceBlocks(c.h, c.height);
    ExpectPixels(dest, c.width, c.height, c.gamma == 1 ? 0 : 1, [&](int x, int y, int ch) {
      double sum = 0, linear = 0;
      int n = 0;
      for (int sy = rows[y].first; sy <= rows[y].second; ++sy) {
        for (int sx = columns[x].first; sx <= columns[x].second; ++sx, ++n) {
          sum += Sample(source, sx, sy, ch);
          linear += std::pow(Sample(source, sx, sy, ch) / 255.0, c.gamma);
        }
      }
      // Unlike the halving formula, the box mean rounds halves to even, so a mean of 2.5 is
      // expected as 2.
      if (c.gamma == 1) return static_cast<int>(std::nearbyint(sum / n));
      return static_cast<int>(std::nearbyint(255 * std::pow(linear / n, 1 / c.gamma)));
    });
  }
}

TEST(ResizeBox, AnEnlargingTargetGetsBlocksOfOnePixel)
{
  const TLinearBitmap source = NoiseBitmap(3, 2, pf8bit);
  TLinearBitmap dest(7, pf8bit, 5);
  ResizeBox(source, dest, 1);
  // The far corner shows that the positions run to the end of the source: 6 * (2 / 6) = 2 and 4 *
  // (1 / 4) = 1.
  EXPECT_EQ(Sample(dest, 6, 4), Sample(source, 2, 1));
}

// A palette that is not the gray ramp.
TLinearBitmap PalettePicture(int width, int height)
{
  TLinearBitmap picture = NoiseBitmap(width, height, pf8bit);
  // The cast wraps the product at 256. The first three bytes are 0, 7 and 14, so already the first
  // entry is no gray.
  for (int i = 0; i < PaletteBytes; ++i) picture.Palette()[i] = static_cast<uint8_t>(i * 7);
  return picture;
}

TEST(ResizeNearest, TakesThePixelAtTheTruncatedPosition)
{
  for (const TPixelFormat format : {pf8bit, pf16bitGray, pf24bit, pf32bit}) {
    const TLinearBitmap source = NoiseBitmap(10, 7, format);
    TLinearBitmap dest;
    // The size comes from the arguments and dest starts out empty, so the call must also give it
    // the source's format.
    ResizeNearest(source, 25, 3, dest);
    // Positions by repeated addition of the step.
    std::vector<int> columns, rows;
    // A step of 0.4 gives columns 0, 0, 0, 1 and so on. The running sum carries its rounding
    // errors along, and truncation can turn a tiny error near a whole number into a different
    // column, so i * step might not match.
    for (double x = 0; columns.size() < 25; x += 10 / 25.0) columns.push_back(static_cast<int>(x));
    for (double y = 0; rows.size() < 3; y += 7 / 3.0) rows.push_back(static_cast<int>(y));
    ExpectPixels(dest, 25, 3, 0, [&](int x, int y, int c) { return Sample(source, columns[x], rows[y], c); });
  }
}

TEST(ResizeBitmap, ChoosesTheMethodBySize)
{
  using Method = std::function<void(const TLinearBitmap&, TLinearBitmap&)>;
  const Method halve = [](const TLinearBitmap& s, TLinearBitmap& d) { HalveBitmap(s, d, 2.2); };
  const Method twice = [](const TLinearBitmap& s, TLinearBitmap& d) { DoubleBitmap(s, d, 2.2); };
  const Method box = [](const TLinearBitmap& s, TLinearBitmap& d) { ResizeBox(s, d, 2.2); };
  const Method bilinear = [](const TLinearBitmap& s, TLinearBitmap& d) { ResizeBilinear(s, d, 2.2); };
  const Method nearest = [](const TLinearBitmap& s, TLinearBitmap& d) { ResizeNearest(s, d.Width(), d.Height(), d); };
  // The method member refers to the named functions above, which outlive the table. All of them
  // use gamma 2.2, as the ResizeBitmap call below does.
  struct Case { const char* what; int w, h; int width, height; const Method& method; bool palette = false; };
  const Case cases[] = {
    {"3x3 to 256x256", 3, 3, 256, 256, bilinear},
    {"exact half", 100, 100, 50, 50, halve},
    {"half of odd sizes", 101, 99, 50, 49, halve},
    {"exact double", 20, 10, 40, 20, twice},
    {"strong reduction", 100, 100, 30, 30, box},
    {"strong in one direction", 100, 100, 30, 100, box},
    {"opposite directions", 100, 50, 50, 100, bilinear},
    {"opposite and strong", 100, 50, 10, 100, bilinear},
    {"mild reduction", 100, 100, 60, 70, bilinear},
    {"palette picture", 30, 30, 50, 10, nearest, true},
  };
  for (const Case& c : cases) {
    const TLinearBitmap source = c.palette ? PalettePicture(c.w, c.h) : NoiseBitmap(c.w, c.h, pf24bit);
    TLinearBitmap resized;
    ResizeBitmap(source, resized, c.width, c.height, 2.2);
    // Box and bilinear read the target size from this bitmap, and the nearest wrapper passes its
    // width and height on, so it is sized before the method runs.
    TLinearBitmap expected(c.width, source.PixelFormat(), c.height);
    c.method(source, expected);
    EXPECT_TRUE(SamePixels(resized, expected)) << c.what;
    if (c.palette) {
      // Byte 300 is (300 * 7) mod 256 = 52 in this palette, whereas a gray ramp has 100 there, so
      // a default palette would be noticed.
      EXPECT_EQ(resized.Palette()[300], source.Palette()[300]) << c.what;
    }
  }
}

TEST(ResizeBitmap, SixteenBitGrayAlwaysGoesBilinear)
{
  // 40 to 20 is an exact half, which for a 24-bit picture selects HalveBitmap. That function
  // refuses 16-bit gray, so the format has to be considered before the size.
  const TLinearBitmap source = NoiseBitmap(40, 40, pf16bitGray);
  TLinearBitmap resized, expected(20, pf16bitGray, 20);
  ResizeBitmap(source, resized, 20, 20, 1);
  ResizeBilinear(source, expected, 1);
  EXPECT_TRUE(SamePixels(resized, expected));
}

TEST(ResizeBitmap, EmptiesOrCopiesWhereThereIsNothingToScale)
{
  const TLinearBitmap source = NoiseBitmap(12, 9, pf24bit);
  struct Case { int width, height; };
  for (const Case c : {Case{0, 5}, Case{5, -1}}) {
    // The target starts with a picture in it, so its absence afterwards is the work of the call.
    TLinearBitmap dest = source;
    ResizeBitmap(source, dest, c.width, c.height, 1);
    EXPECT_FALSE(dest.Present());
  }
  TLinearBitmap fromEmpty = source;
  ResizeBitmap(TLinearBitmap(), fromEmpty, 5, 5, 1);
  EXPECT_FALSE(fromEmpty.Present());

  TLinearBitmap copy;
  // Equal sizes must bypass the gamma tables: with 2.2 the bytes still come back unchanged.
  ResizeBitmap(source, copy, 12, 9, 2.2);
  EXPECT_TRUE(SamePixels(copy, source));
}

TEST(ResizeBitmap, InPlaceGivesTheSameResult)
{
  const TLinearBitmap source = NoiseBitmap(33, 17, pf8bit);
  // The sizes take different paths: half (33 / 2 = 16, 17 / 2 = 8), double, a reduction to under a
  // third, and a mild enlargement.
  for (const auto& [width, height] : {std::pair{16, 8}, std::pair{66, 34}, std::pair{10, 4}, std::pair{40, 30}}) {
    TLinearBitmap expected;
    ResizeBitmap(source, expected, width, height, 2.2);
    TLinearBitmap bitmap = source;
    ResizeBitmapInPlace(bitmap, width, height, 2.2);
    EXPECT_TRUE(SamePixels(bitmap, expected)) << width << "x" << height;
  }
}

TEST(PrepareTarget, RefusesSizesBeyondTheLimitBeforeAllocating)
{
  const TLinearBitmap source = NoiseBitmap(2, 2, pf24bit);
  struct Case { int64_t width, height; };
  // The last would overflow 64 bits as width * 3 * height.
  for (const Case c : {Case{3'000'000'000, 1}, Case{30'000, 30'000}, Case{2'000'000'000, 2'000'000'000}}) {
    TLinearBitmap dest;
    try {
      PrepareTarget(source, dest, c.width, c.height);
      ADD_FAILURE() << c.width << "x" << c.height;
    } catch (const ELinearBitmap& e) {
      EXPECT_STREQ(e.what(), "Out of memory");
    }
  }
}

TEST(ResizeBitmap, RefusesThirtyTwoBitPicturesWhenScaling)
{
  const TLinearBitmap source = NoiseBitmap(8, 8, pf32bit);
  TLinearBitmap dest;
  // Scaling is refused, yet the same-size call below succeeds, so the size comparison has to come
  // before the format check.
  EXPECT_THROW(ResizeBitmap(source, dest, 5, 5, 1), ELinearBitmap);
  ResizeBitmap(source, dest, 8, 8, 1);
  EXPECT_TRUE(SamePixels(dest, source)) << "the same size is a copy in any format";
}

} // namespace
} // namespace vt
