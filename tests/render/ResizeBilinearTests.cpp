// Bilinear scaling against a straightforward double-precision reference of the same formula.
#include "foundation/Errors.h"
#include "render/BilinearResize.h"
#include "render/BitmapResize.h"
#include "tests/render/ResizeTestImages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace vt {
namespace {

using testing::NoiseBitmap;
using testing::Sample;

TEST(SampleGrid, PlacesTargetPixelsOnTheSource)
{
  struct Case { int a, b; double step, start; };
  const Case cases[] = {
    {10, 1, 0, 0.5},                            // one target pixel: between the first two
    {1, 1, 0, 0.5},
    {3, 256, 2.0 / 255, 0},                     // enlarging: ends on ends
    {7, 7, 1, 0},
    {100, 60, (99 - 2 * 0.4) / 59, 0.4},        // reducing to 0.6: margin 1 - f
    {100, 50, (99 - 2 * 0.5) / 49, 0.5},        // exactly half
    {100, 30, 98.0 / 29, 0.5},                  // below half: half a pixel
  };
  for (const Case& c : cases) {
    const TSampleGrid grid = SampleGrid(c.a, c.b);
    EXPECT_NEAR(grid.Step, c.step, 1e-12) << c.a << " -> " << c.b;
    EXPECT_NEAR(grid.Start, c.start, 1e-12) << c.a << " -> " << c.b;
  }
}

// The value before the final rounding at target (x, y), channel c, with every source value mapped through
// decode: the weighted sum of the four neighbours as the formula states it.
double ReferenceValue(const TLinearBitmap& source, int targetWidth, int targetHeight, int x, int y, int c,
                      const std::function<double(int)>& decode)
{
  const TSampleGrid gx = SampleGrid(source.Width(), targetWidth);
  const TSampleGrid gy = SampleGrid(source.Height(), targetHeight);
  const double sy = gy.Start + y * gy.Step;
  int iy = static_cast<int>(std::trunc(sy));
  double fy = sy - iy;
  if (iy >= source.Height() - 1) {
    iy = source.Height() - 2;
    fy = 1;
  }
  const double sx = gx.Start + x * gx.Step;
  const int ix = static_cast<int>(std::trunc(sx));
  const double fx = sx - ix;
  auto p = [&](int px, int py) {
    px = std::min(px, source.Width() - 1);
    py = std::clamp(py, 0, source.Height() - 1);
    return decode(Sample(source, px, py, c));
  };
  return (1 - fx) * (1 - fy) * p(ix, iy) + fx * (1 - fy) * p(ix + 1, iy) + (1 - fx) * fy * p(ix, iy + 1) +
         fx * fy * p(ix + 1, iy + 1);
}

// The largest difference between ResizeBilinear and the reference over every pixel and channel.
int LargestDifference(const TLinearBitmap& source, int width, int height, double gamma)
{
  TLinearBitmap dest(width, source.PixelFormat(), height);
  ResizeBilinear(source, dest, gamma);
  EXPECT_EQ(dest.Width(), width);
  EXPECT_EQ(dest.Height(), height);
  EXPECT_EQ(dest.PixelFormat(), source.PixelFormat());
  const auto linear = [gamma](int v) { return 255 * std::pow(v / 255.0, gamma); };
  const auto plain = [](int v) { return double(v); };
  int largest = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      for (int c = 0; c < testing::Channels(source); ++c) {
        int expected;
        if (gamma == 1) {
          expected = static_cast<int>(std::nearbyint(ReferenceValue(source, width, height, x, y, c, plain)));
        } else {
          const double value = ReferenceValue(source, width, height, x, y, c, linear);
          expected = static_cast<int>(std::nearbyint(255 * std::pow(value / 255, 1 / gamma)));
        }
        largest = std::max(largest, std::abs(Sample(dest, x, y, c) - expected));
      }
    }
  }
  return largest;
}

TEST(ResizeBilinear, MatchesTheReference)
{
  struct Case { int w, h; TPixelFormat format; int width, height; double gamma; };
  const Case cases[] = {
    {3, 3, pf8bit, 256, 256, 1},        // strong enlargement, four bands
    {37, 23, pf24bit, 61, 300, 1},      // tall target: several bands
    {100, 80, pf24bit, 60, 200, 1},     // directions opposite
    {90, 200, pf8bit, 31, 130, 1},      // reduction below half in one direction
    {40, 30, pf16bitGray, 70, 20, 1},   // 16-bit levels
    {64, 64, pf24bit, 50, 130, 2.2},    // linear light
    {64, 64, pf8bit, 130, 31, 2.2},
    {5, 1, pf24bit, 9, 4, 1},           // a source one row high
    {1, 6, pf8bit, 3, 11, 2.2},         // a source one column wide
    {4, 3, pf24bit, 1, 1, 1},           // one target pixel
  };
  for (const Case& c : cases) {
    const TLinearBitmap source = NoiseBitmap(c.w, c.h, c.format, c.w * 7 + c.h);
    // The float kernel may round the other way where the exact value is within float error of a half.
    EXPECT_LE(LargestDifference(source, c.width, c.height, c.gamma), 1)
      << c.w << "x" << c.h << " -> " << c.width << "x" << c.height << " gamma " << c.gamma;
  }
}

TEST(ResizeBilinear, AOnePixelWideTargetSamplesBetweenTheFirstTwoColumns)
{
  TLinearBitmap source(4, pf8bit, 3);
  const uint8_t rows[3][4] = {{3, 4, 90, 90}, {2, 3, 0, 0}, {200, 100, 0, 0}};
  for (int y = 0; y < 3; ++y) std::copy(rows[y], rows[y] + 4, source.ScanLine(y));
  TLinearBitmap dest(1, pf8bit, 3);
  ResizeBilinear(source, dest, 1);
  EXPECT_EQ(Sample(dest, 0, 0), 4);   // 3.5 to even
  EXPECT_EQ(Sample(dest, 0, 1), 2);   // 2.5 to even
  EXPECT_EQ(Sample(dest, 0, 2), 150);
}

TEST(ResizeBilinear, RefusesFormatsItCannotAverage)
{
  struct Case { TPixelFormat format; double gamma; };
  for (const Case& c : {Case{pf32bit, 1}, Case{pf16bitGray, 2.2}, Case{pfNone, 1}}) {
    const TLinearBitmap source = c.format == pfNone ? TLinearBitmap() : NoiseBitmap(8, 8, c.format);
    TLinearBitmap dest(4, pf24bit, 4);
    try {
      ResizeBilinear(source, dest, c.gamma);
      ADD_FAILURE() << "format " << int(c.format) << " accepted";
    } catch (const ELinearBitmap& e) {
      EXPECT_STREQ(e.what(), "Unsupported pixel format");
    }
  }
}

TEST(ResizeBilinear, TakesTheSourceFormatAndPalette)
{
  TLinearBitmap source = NoiseBitmap(20, 20, pf8bit);
  source.Palette()[5] = 77;
  TLinearBitmap dest(30, pf24bit, 10);
  ResizeBilinear(source, dest, 1);
  EXPECT_EQ(dest.PixelFormat(), pf8bit);
  EXPECT_EQ(dest.Width(), 30);
  EXPECT_EQ(dest.Palette()[5], 77);
}

TEST(ResizeBilinear, RefusesABadGamma)
{
  const TLinearBitmap source = NoiseBitmap(8, 8, pf24bit);
  for (const double gamma : {0.0, -2.2, std::nan("")}) {
    TLinearBitmap dest(5, pf24bit, 5);
    EXPECT_THROW(ResizeBilinear(source, dest, gamma), ELinearBitmap) << gamma;
  }
}

} // namespace
} // namespace vt
