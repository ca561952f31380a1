/*
 * Compares the pixels RasteriseWideLines covers with geometry worked out separately. Covered
 * flattens the spans into a set of pixels, and the tests count a cross-section of that set,
 * measure each pixel's distance to the line, or probe single pixels. Coordinates stand for pixel
 * centres.
 */
#include "platform/WideLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

namespace vt {
namespace {

using TPixels = std::set<std::pair<int32_t, int32_t>>; // (x, y)

const TRect Everywhere{-1000, -1000, 1000, 1000};

// Right is exclusive, so a span from 3 to 5 gives pixels 3 and 4. Being a set, the result does not
// show whether spans overlap.
TPixels Covered(std::vector<TPoint> points, bool closed, int32_t width, const TRect& visible = Everywhere)
{
  std::vector<TPixelSpan> spans;
  RasteriseWideLines(points, closed, width, visible, spans);
  TPixels pixels;
  for (const TPixelSpan& s : spans)
    for (int32_t x = s.Left; x < s.Right; ++x) pixels.insert({x, s.Y});
  return pixels;
}

// Distance from a pixel's centre to the line between the centres of two end pixels.
double Distance(int32_t x, int32_t y, TPoint a, TPoint b)
{
  const double px = x - a.X, py = y - a.Y, dx = b.X - a.X, dy = b.Y - a.Y;
  const double lengthSquared = dx * dx + dy * dy;
  // Clamping t measures a pixel beyond an end from the end point itself, so the expected ends are
  // round. A dot has length 0 and takes t = 0, which avoids a division by zero.
  const double t = lengthSquared > 0 ? std::clamp((px * dx + py * dy) / lengthSquared, 0.0, 1.0) : 0;
  return std::hypot(px - t * dx, py - t * dy);
}

TEST(WideLines, EvenAndOddWidthsCoverAsManyRowsOrColumnsAsTheyAreWide)
{
  for (int32_t width = 2; width <= 7; ++width)
    for (const bool horizontal : {true, false}) {
      // The cross-section through the middle of a line along row or column 10.
      const TPoint end = horizontal ? TPoint{20, 10} : TPoint{10, 20};
      const TPixels line = Covered({horizontal ? TPoint{0, 10} : TPoint{10, 0}, end}, false, width);
      std::set<int32_t> across;
      for (const auto& [x, y] : line)
        if ((horizontal ? x : y) == 10) across.insert(horizontal ? y : x);
      ASSERT_FALSE(across.empty());
      EXPECT_EQ(int32_t(across.size()), width) << "width " << width << (horizontal ? " across" : " down");
      // An even width has its extra row on the lower-numbered side: width 4 covers 8 to 11, width
      // 5 covers 8 to 12.
      EXPECT_EQ(*across.begin(), 10 - width / 2) << "width " << width;
    }
}

TEST(WideLines, PixelsClearlyWithinHalfTheWidthAreCoveredAndNoOthers)
{
  const std::vector<std::vector<TPoint>> lines = {
      {{0, 0}, {30, 11}}, {{5, 25}, {25, 0}}, {{3, 3}, {3, 3}},              // single segments, one a dot
      {{0, 20}, {15, 5}, {30, 20}}, {{0, 0}, {20, 0}, {20, 20}},          // sharp and right-angled joins
  };
  for (const std::vector<TPoint>& line : lines)
    for (int32_t width : {2, 3, 6}) {
      const TPixels covered = Covered(line, false, width);
      const double radius = width / 2.0;
      for (int32_t y = -10; y < 40; ++y)
        for (int32_t x = -10; x < 40; ++x) {
          double distance = 1e9;
          for (size_t i = 1; i < line.size(); ++i) distance = std::min(distance, Distance(x, y, line[i - 1], line[i]));
          const bool in = covered.count({x, y}) != 0;
          // Centres within 0.01 of the edge may go either way. At width 2 along row 10, rows 9 and
          // 11 are both exactly 1 away, but only row 9 is covered.
          if (distance < radius - 0.01) {
            EXPECT_TRUE(in) << x << "," << y << " width " << width;
          }
          if (distance > radius + 0.01) {
            EXPECT_FALSE(in) << x << "," << y << " width " << width;
          }
        }
    }
}

TEST(WideLines, AClosedOutlineRunsBackToItsStart)
{
  const std::vector<TPoint> triangle = {{0, 0}, {20, 0}, {10, 20}};
  // (5, 10) is the middle of the edge from (10, 20) back to (0, 0), which only a closed outline
  // has.
  EXPECT_FALSE(Covered(triangle, false, 3).count({5, 10}));
  EXPECT_TRUE(Covered(triangle, true, 3).count({5, 10}));
}

TEST(WideLines, OnlyTheVisiblePartIsWalked)
{
  const TRect view{0, 0, 50, 40};
  // The ends lie 4,000,000,000 apart in x, more than an int32_t holds, and the line still crosses
  // the view through (0, 0).
  const TPixels covered = Covered({{-2000000000, -1000000000}, {2000000000, 1000000000}}, false, 9, view);
  ASSERT_FALSE(covered.empty());
  for (const auto& [x, y] : covered) {
    EXPECT_GE(x, 0);
    EXPECT_LT(x, 50);
    EXPECT_GE(y, 0);
    EXPECT_LT(y, 40);
  }
}

} // namespace
} // namespace vt
