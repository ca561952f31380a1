/*
 * Checks the memory layout, resizing, refusals and canvas drawing of TFastBitmap by reading raw
 * bytes through Row, then the premultiplied blending built on it. Colour bytes lie in the order
 * blue, green, red, with alpha fourth at 32 bits. Each test builds its own small bitmaps, so the
 * tests share no state and can run in any order.
 */
#include "render/FastBitmap.h"

#include "foundation/Errors.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

TEST(FastBitmap, RowsAreAlignedAndFilledWithTheColour)
{
  const struct { int32_t Bits; int32_t Stride; std::vector<uint8_t> FirstPixel; } depths[] = {
    {8, 8, {138}},               // the gray level of the colour
    {24, 16, {0x30, 0x80, 0xC0}},
    {32, 20, {0x30, 0x80, 0xC0, 0xFF}},
  };
  for (const auto& depth : depths) {
    TFastBitmap bitmap(5, 3, depth.Bits, RGBColor(0xC0, 0x80, 0x30));
    EXPECT_EQ(bitmap.Stride(), depth.Stride) << depth.Bits;
    EXPECT_EQ(bitmap.Row(2), bitmap.Bits() + 2 * depth.Stride);
    // The fifth and last pixel of the last row, at byte 4, 12 or 16 by depth, so a fill that stops
    // short is noticed.
    const uint8_t* last = bitmap.Row(2) + 4 * (depth.Bits / 8);
    EXPECT_EQ(std::vector<uint8_t>(last, last + depth.FirstPixel.size()), depth.FirstPixel) << depth.Bits;
  }
}

TEST(FastBitmap, SetSizeKeepsOrChangesTheDepth)
{
  TFastBitmap bitmap(2, 2, 24, clBlack);
  // Without a depth argument the 24 bits stay: 7 x 3 = 21 bytes, padded to the next multiple of
  // four, 24.
  bitmap.SetSize(7, 1);
  EXPECT_EQ(bitmap.BitsPerPixel(), 24);
  EXPECT_EQ(bitmap.Stride(), 24);
  bitmap.SetSize(7, 1, 32);
  EXPECT_EQ(bitmap.Stride(), 28);
  bitmap.ClearAll();
  for (int i = 0; i < 28; ++i) EXPECT_EQ(bitmap.Row(0)[i], 0);
}

TEST(FastBitmap, RefusesOtherDepthsAndImpossibleSizes)
{
  try {
    TFastBitmap bitmap(4, 4, 16, clWhite);
    FAIL() << "16 bits accepted";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Unsupported pixel format");
  }
  TFastBitmap bitmap;
  EXPECT_THROW(bitmap.SetSize(-3, 4), Exception);
  // 70000 x 70000 x 4 is 19.6 billion bytes, beyond what 32-bit size arithmetic can hold.
  EXPECT_THROW(bitmap.SetSize(70000, 70000, 32), Exception);
  EXPECT_EQ(bitmap.Width(), 0); // a failed resize leaves the bitmap as it was
}

TEST(FastBitmap, CanvasDrawsIntoItsPixels)
{
  TFastBitmap bitmap(6, 6, 24, clWhite);
  auto canvas = bitmap.CreateCanvas();
  canvas->SetBrush(TBrush::SolidBrush(RGBColor(1, 2, 3)));
  // Right and bottom are exclusive: columns 1 and 2 of rows 1 and 2 are filled, and row 3 stays
  // white.
  canvas->FillRect({1, 1, 3, 3});
  canvas.reset();
  EXPECT_EQ(bitmap.Row(2)[3], 3); // blue of pixel (1, 2)
  EXPECT_EQ(bitmap.Row(2)[5], 1); // red
  EXPECT_EQ(bitmap.Row(3)[3], 0xFF);
}

TEST(FastBitmap, PremultipliedPicturesCarryTheirMask)
{
  // A 2 x 1 picture, 24 bits: pure red and gray 200; the mask makes the first half opaque, the second clear.
  uint8_t pixels[] = {0, 0, 255, 200, 200, 200, 0, 0};
  uint8_t coverage[] = {128, 0, 0, 0};
  const TFastBitmap premultiplied = MakePremultiplied({pixels, 2, 1, 24, 8}, {coverage, 2, 1, 8, 4});
  const uint8_t* p = premultiplied.Row(0);
  EXPECT_EQ(std::vector<uint8_t>(p, p + 8), (std::vector<uint8_t>{0, 0, 128, 128, 0, 0, 0, 0}));

  TFastBitmap target(2, 1, 32, clWhite);
  AlphaBlendPremultiplied(premultiplied, *target.CreateCanvas(), {0, 0, 2, 1}, 255);
  EXPECT_EQ(target.Row(0)[4], 0xFF); // fully transparent: the white stays
  // Blue is 0 from the picture plus 255 x (255 - 128) / 255 = 127 from the white; red is 128 + 127
  // = 255.
  EXPECT_NEAR(target.Row(0)[0], 127, 1); // half of the red over white
  EXPECT_EQ(target.Row(0)[2], 0xFF);

  EXPECT_THROW(MakePremultiplied({pixels, 2, 1, 24, 8}, {coverage, 1, 1, 8, 4}), Exception);
  EXPECT_THROW(MakePremultiplied({pixels, 2, 1, 24, 8}, {pixels, 2, 1, 24, 8}), Exception);
}

} // namespace
} // namespace vt
