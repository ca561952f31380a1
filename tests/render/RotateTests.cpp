// Mirroring, exact quarter and half turns, and turning by any angle.
#include "foundation/Errors.h"
#include "render/BitmapRotate.h"
#include "render/GammaTables.h"
#include "tests/render/ResizeTestImages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <numbers>
#include <set>

namespace vt {
namespace {

using testing::Channels;
using testing::NoiseBitmap;
using testing::SamePixels;
using testing::Sample;

constexpr double Pi = std::numbers::pi;

// True when every pixel of result is the source pixel that place(x, y) names.
void ExpectMoved(const TLinearBitmap& source, const TLinearBitmap& result, int width, int height,
                 const std::function<std::pair<int, int>(int, int)>& place, const char* what)
{
  ASSERT_EQ(result.Width(), width) << what;
  ASSERT_EQ(result.Height(), height) << what;
  ASSERT_EQ(result.PixelFormat(), source.PixelFormat()) << what;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const auto [sx, sy] = place(x, y);
      for (int c = 0; c < Channels(source); ++c)
        ASSERT_EQ(Sample(result, x, y, c), Sample(source, sx, sy, c)) << what << " at " << x << ", " << y;
    }
  }
}

TEST(ExactTurns, MovePixelsWithoutLossInEveryFormat)
{
  using Turn = std::function<void(TLinearBitmap&)>;
  const int w = 7, h = 4;
  struct Case {
    const char* what;
    Turn turn;
    bool swapsSides;
    std::function<std::pair<int, int>(int, int)> place; // target (x, y) -> source pixel
  };
  const Case cases[] = {
    {"flip horizontal", FlipHorizontal, false, [](int x, int y) { return std::pair{w - 1 - x, y}; }},
    {"flip vertical", FlipVertical, false, [](int x, int y) { return std::pair{x, h - 1 - y}; }},
    {"half turn", TurnHalf, false, [](int x, int y) { return std::pair{w - 1 - x, h - 1 - y}; }},
    // Counter-clockwise: the right edge comes to the top.
    {"quarter left", TurnQuarterLeft, true, [](int x, int y) { return std::pair{w - 1 - y, x}; }},
    {"quarter right", TurnQuarterRight, true, [](int x, int y) { return std::pair{y, h - 1 - x}; }},
    {"rotate by pi / 2", [](TLinearBitmap& b) { RotateBitmap(b, 0xFFFFFF, 2.2, Pi / 2); }, true,
     [](int x, int y) { return std::pair{w - 1 - y, x}; }},
    {"rotate by -pi / 2", [](TLinearBitmap& b) { RotateBitmap(b, 0xFFFFFF, 2.2, -Pi / 2 + 0.00005); }, true,
     [](int x, int y) { return std::pair{y, h - 1 - x}; }},
    {"rotate by 3 pi", [](TLinearBitmap& b) { RotateBitmap(b, 0, 1, 3 * Pi); }, false,
     [](int x, int y) { return std::pair{w - 1 - x, h - 1 - y}; }},
    {"rotate by 2 pi", [](TLinearBitmap& b) { RotateBitmap(b, 0, 1, 2 * Pi); }, false,
     [](int x, int y) { return std::pair{x, y}; }},
    {"rotate by a hair", [](TLinearBitmap& b) { RotateBitmap(b, 0, 1, 0.00009); }, false,
     [](int x, int y) { return std::pair{x, y}; }},
  };
  for (const TPixelFormat format : {pf8bit, pf16bitGray, pf24bit, pf32bit}) {
    const TLinearBitmap source = NoiseBitmap(w, h, format);
    for (const Case& c : cases) {
      TLinearBitmap bitmap = source;
      c.turn(bitmap);
      ExpectMoved(source, bitmap, c.swapsSides ? h : w, c.swapsSides ? w : h, c.place, c.what);
      if (format == pf8bit) {
        EXPECT_EQ(0, std::memcmp(bitmap.Palette(), source.Palette(), PaletteBytes)) << c.what;
      }
    }
  }
}

TEST(ExactTurns, LeaveAnEmptyBitmapEmpty)
{
  for (const auto turn : {FlipHorizontal, FlipVertical, TurnHalf, TurnQuarterLeft, TurnQuarterRight}) {
    TLinearBitmap empty;
    turn(empty);
    EXPECT_FALSE(empty.Present());
  }
  TLinearBitmap empty;
  RotateBitmap(empty, 0, 1, 1.0);
  EXPECT_FALSE(empty.Present());
}

// A square of one colour turned by 45 degrees: the result is about sqrt 2 times as large, the corners are
// the background, the middle is the colour, and every pixel on the edge is the linear-light mean of k
// colour and 4 - k background samples.
TEST(RotateBitmap, TurnsASquareByFortyFiveDegreesWithSmoothEdges)
{
  const uint32_t colour = MakeColor(200, 30, 90);
  const uint32_t background = MakeColor(255, 255, 255);
  const double gamma = 2.2;
  TLinearBitmap bitmap(40, pf24bit, 40);
  bitmap.Clear(colour);
  RotateBitmap(bitmap, background, gamma, Pi / 4);

  EXPECT_NEAR(bitmap.Width(), 40 * std::sqrt(2.0), 2);
  EXPECT_NEAR(bitmap.Height(), 40 * std::sqrt(2.0), 2);
  const int last = bitmap.Width() - 1;
  for (const auto& [x, y] : {std::pair{0, 0}, std::pair{last, 0}, std::pair{0, last}, std::pair{last, last}})
    EXPECT_EQ(bitmap.GetPixel(x, y), background) << x << ", " << y;
  EXPECT_EQ(bitmap.GetPixel(last / 2, last / 2), colour);

  // The five blends of colour and background, per channel in blue, green, red order.
  const auto tables = std::make_unique<GammaTables>(gamma);
  const uint8_t fore[3] = {BlueOf(colour), GreenOf(colour), RedOf(colour)};
  const uint8_t back[3] = {BlueOf(background), GreenOf(background), RedOf(background)};
  std::set<int> coverages;
  for (int y = 0; y < bitmap.Height(); ++y) {
    for (int x = 0; x < bitmap.Width(); ++x) {
      int matched = -1;
      for (int k = 0; k <= 4 && matched < 0; ++k) {
        bool all = true;
        for (int c = 0; c < 3; ++c) {
          const uint8_t p = k > 0 ? fore[c] : back[c], q = k > 1 ? fore[c] : back[c];
          const uint8_t r = k > 2 ? fore[c] : back[c], s = k > 3 ? fore[c] : back[c];
          all = all && Sample(bitmap, x, y, c) == tables->GammaAverage4(p, q, r, s);
        }
        if (all) matched = k;
      }
      ASSERT_GE(matched, 0) << "pixel " << x << ", " << y << " is no blend of colour and background";
      coverages.insert(matched);
    }
  }
  // Full background and full colour, and edges blended from partly covered blocks.
  EXPECT_TRUE(coverages.count(0) && coverages.count(4));
  EXPECT_GE(coverages.size(), 4u) << "edges should be blends of the 2 x 2 blocks";
}

// A linear ramp turned by an angle: inside the picture every pixel must hold the ramp's value at the
// point that turning back around the centre brings it to. Catches a wrong direction, centre or scale.
TEST(RotateBitmap, SamplesWhereTheTurnedBackPositionLies)
{
  const int w = 41, h = 30;
  auto ramp = [](double x, double y) { return 2 * x + 3 * y + 20; };
  TLinearBitmap source(w, pf8bit, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) source.ScanLine(y)[x] = static_cast<uint8_t>(ramp(x, y));

  for (const double angle : {0.4, 2.0, -1.1}) {
    TLinearBitmap bitmap = source;
    RotateBitmap(bitmap, 0, 1, angle);
    const double cos = std::cos(angle), sin = std::sin(angle);
    int checked = 0;
    double largest = 0;
    for (int y = 0; y < bitmap.Height(); ++y) {
      for (int x = 0; x < bitmap.Width(); ++x) {
        // Counter-clockwise on the screen (rows grow downwards): turning back is clockwise.
        const double dx = x - (bitmap.Width() - 1) / 2.0, dy = y - (bitmap.Height() - 1) / 2.0;
        const double sx = (w - 1) / 2.0 + cos * dx - sin * dy;
        const double sy = (h - 1) / 2.0 + sin * dx + cos * dy;
        if (sx < 2 || sy < 2 || sx > w - 3 || sy > h - 3) continue;
        ++checked;
        largest = std::max(largest, std::abs(Sample(bitmap, x, y) - ramp(sx, sy)));
      }
    }
    // Within one source pixel (the ramp climbs 3.6 per pixel at most): nearest sampling at twice the
    // resolution and centres that fall between pixels each move a sample by up to half a pixel. A turn
    // the wrong way or around the wrong centre is off by tens.
    EXPECT_LE(largest, 3.6) << "angle " << angle;
    EXPECT_GT(checked, w * h / 2);
  }
}

TEST(RotateBitmap, KeepsThePaletteIndicesOfAPalettePicture)
{
  TLinearBitmap source(9, pf8bit, 9);
  source.Fill(3);
  for (int i = 0; i < PaletteBytes; ++i) source.Palette()[i] = static_cast<uint8_t>(255 - i / 3);
  source.ScanLine(4)[4] = 7;
  source.Palette()[3 * 200] = 0, source.Palette()[3 * 200 + 1] = 0, source.Palette()[3 * 200 + 2] = 255;

  TLinearBitmap bitmap = source;
  RotateBitmap(bitmap, MakeColor(255, 0, 0), 2.2, 0.5);
  // Sampled once at its own size: no averaging, so only the source's indices and the background's
  // nearest palette entry (200, pure red) occur.
  std::set<int> indices;
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x) indices.insert(Sample(bitmap, x, y));
  EXPECT_EQ(indices, (std::set<int>{3, 7, 200}));
  EXPECT_EQ(bitmap.GetPixel(0, 0), MakeColor(255, 0, 0));
  EXPECT_EQ(0, std::memcmp(bitmap.Palette(), source.Palette(), PaletteBytes));
}

TEST(RotateBitmap, TurnsTinyPicturesIntoValidImages)
{
  struct Case { int w, h; double angle; };
  for (const Case c : {Case{1, 1, 0.3}, Case{1, 1, 2.5}, Case{1, 9, 0.01}, Case{9, 1, 1.2}, Case{2, 1, 0.7}}) {
    for (const TPixelFormat format : {pf8bit, pf24bit}) {
      // Picture and background of one colour: whatever is covered, every pixel keeps it.
      TLinearBitmap bitmap(c.w, format, c.h);
      bitmap.Clear(MakeColor(10, 20, 30));
      const uint32_t colour = bitmap.GetPixel(0, 0);
      RotateBitmap(bitmap, MakeColor(10, 20, 30), 2.2, c.angle);
      ASSERT_TRUE(bitmap.Present()) << c.w << "x" << c.h;
      EXPECT_GE(bitmap.Width(), 1);
      EXPECT_GE(bitmap.Height(), 1);
      for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x) ASSERT_EQ(bitmap.GetPixel(x, y), colour) << c.w << "x" << c.h;
    }
  }
  // A single pixel keeps its colour against another background.
  TLinearBitmap pixel(1, pf24bit, 1);
  pixel.Clear(MakeColor(1, 2, 3));
  RotateBitmap(pixel, MakeColor(200, 200, 200), 1, 0.3);
  EXPECT_EQ(pixel.Width(), 1);
  EXPECT_EQ(pixel.GetPixel(0, 0), MakeColor(1, 2, 3));
}

TEST(RotateBitmap, RefusesWhatItCannotTurn)
{
  for (const TPixelFormat format : {pf16bitGray, pf32bit}) {
    TLinearBitmap bitmap = NoiseBitmap(5, 5, format);
    try {
      RotateBitmap(bitmap, 0, 1, 0.5);
      ADD_FAILURE() << int(format);
    } catch (const ELinearBitmap& e) {
      EXPECT_STREQ(e.what(), "Unsupported pixel format");
    }
    EXPECT_TRUE(SamePixels(bitmap, NoiseBitmap(5, 5, format)));
  }
  TLinearBitmap bitmap = NoiseBitmap(5, 5, pf24bit);
  EXPECT_THROW(RotateBitmap(bitmap, 0, 1, std::nan("")), ELinearBitmap);
  EXPECT_THROW(RotateBitmap(bitmap, 0, 1, INFINITY), ELinearBitmap);
  EXPECT_EQ(bitmap.Width(), 5);
}

} // namespace
} // namespace vt
