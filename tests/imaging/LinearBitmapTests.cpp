// TLinearBitmap: allocation limits, pixel access, palettes, conversion and ownership transfer.
#include "foundation/Errors.h"
#include "imaging/LinearBitmap.h"
#include "platform/BitmapCanvas.h"

#include <gtest/gtest.h>

#include <cstring>

namespace vt {
namespace {

// Fails the test when the action throws nothing or the text differs. An exception of another type
// is not caught here and goes on to the test framework.
void ExpectBitmapError(const std::function<void()>& action, const char* text)
{
  try {
    action();
    ADD_FAILURE() << "no error, expected " << text;
  } catch (const ELinearBitmap& e) {
    EXPECT_STREQ(e.what(), text);
  }
}

TEST(LinearBitmap, NewRefusesBadSizesAndFormatsAndStaysEmpty)
{
  struct Case { int w, h, line, format; const char* text; };
  // 65536 x 65536 is 2^32, which wraps to 0 in 32 bits, so the size has to be worked out in a
  // wider type. 46341 x 46341 is 2147488281 and 1000 x 2147484 is 2147484000, both only slightly
  // over the limit.
  const Case cases[] = {
    {0, 10, 0, 6, "Invalid bitmap size"},
    {10, -1, 0, 6, "Invalid bitmap size"},
    {10, 10, 0, 4, "Unsupported pixel format"},
    {10, 10, 0, 8, "Unsupported pixel format"},
    {10, 10, 29, 6, "Invalid bitmap size"},             // line below 3 x 10 bytes
    {65536, 65536, 0, 3, "Out of memory"},              // 4 GiB pixels, refused before allocating
    {46341, 46341, 0, 3, "Out of memory"},              // just above 2147483646 bytes
    {1000, 1000, 2147484, 3, "Out of memory"},          // the line size pushes the block over the limit
  };
  for (const Case& c : cases) {
    // Starts with pixels in place, so the checks below show that a refused New also drops the old
    // picture.
    TLinearBitmap bitmap(4, pf24bit, 4);
    ExpectBitmapError([&] { bitmap.New(c.w, c.h, c.line, TPixelFormat(c.format)); }, c.text);
    EXPECT_FALSE(bitmap.Present()) << c.w << "x" << c.h;
    EXPECT_EQ(bitmap.PixelFormat(), pfNone);
  }
}

TEST(LinearBitmap, NewSetsTheLayoutAndKeepsThePaletteOf8BitImages)
{
  TLinearBitmap bitmap;
  // A line size of 0 lets New choose width times bytes per pixel, 5 x 3 = 15, with no padding to 4
  // bytes.
  bitmap.New(5, 3, 0, pf24bit);
  EXPECT_EQ(bitmap.BytesPerLine(), 15);
  EXPECT_EQ(bitmap.Size(), 45);
  EXPECT_EQ(bitmap.Palette(), nullptr);
  // Three spare bytes follow each row of 5. Rows run top down in memory, so row 2 starts 2 x 8 =
  // 16 bytes after row 0.
  bitmap.New(5, 3, 8, pf8bit);
  EXPECT_EQ(bitmap.BytesPerLine(), 8);
  EXPECT_EQ(bitmap.ScanLine(2) - bitmap.ScanLine(0), 16);
  ASSERT_NE(bitmap.Palette(), nullptr);
  EXPECT_EQ(bitmap.Palette()[3 * 200 + 1], 200);  // the gray ramp
  bitmap.Palette()[0] = 77;
  // Going from 8 bits to 8 bits keeps the edited palette; the change to 16-bit gray below drops
  // it.
  bitmap.New(6, 6, 0, pf8bit);
  EXPECT_EQ(bitmap.Palette()[0], 77);
  bitmap.New(2, 2, 0, pf16bitGray);
  EXPECT_EQ(bitmap.BytesPerPixel(), 2);
  EXPECT_EQ(bitmap.Palette(), nullptr);
}

TEST(LinearBitmap, ClearFillsByFormat)
{
  TLinearBitmap gray(3, pf8bit, 2);
  // Pure green becomes level 128, so the channels are weighted: their plain mean would be 85.
  gray.Clear(0x00FF00);
  for (int i = 0; i < gray.Size(); ++i) EXPECT_EQ(gray.Data()[i], 128);

  TLinearBitmap color(3, pf24bit, 2);
  // A colour holds red in its low byte and blue in its high byte: here blue 0x12, green 0x34, red
  // 0x56.
  color.Clear(0x123456);
  EXPECT_EQ(color.GetPixel(2, 1), 0x123456u);
  EXPECT_EQ(color.ScanLine(1)[3], 0x12);  // blue first in memory
  EXPECT_EQ(color.ScanLine(1)[5], 0x56);
}

TEST(LinearBitmap, PixelsClampOnReadAndAreIgnoredOutsideOnWrite)
{
  TLinearBitmap bitmap(2, pf32bit, 2);
  bitmap.Fill(0);
  bitmap.SetPixel(1, 1, 0x0000FF);
  bitmap.SetPixel(2, 0, 0xFFFFFF);
  // Clamping this write as a read is clamped would turn (0, 0) white, and the read at (-3, 0)
  // below would show it.
  bitmap.SetPixel(-1, 0, 0xFFFFFF);
  // (5, 9) clamps to the last pixel, (1, 1).
  EXPECT_EQ(bitmap.GetPixel(5, 9), 0x0000FFu);
  EXPECT_EQ(bitmap.GetPixel(-3, 0), 0u);

  TLinearBitmap indexed(2, pf8bit, 1);
  std::memset(indexed.Palette(), 0, PaletteBytes);
  uint8_t* red = indexed.Palette() + 3 * 9;
  red[2] = 250;
  // Red 240 is 10 away from entry 9 and 240 away from the black entries. Reading back gives the
  // palette's 250 (0xFA), not the colour asked for.
  indexed.SetPixel(0, 0, 0x0000F0);  // nearest is entry 9
  EXPECT_EQ(indexed.ScanLine(0)[0], 9);
  EXPECT_EQ(indexed.GetPixel(0, 0), 0x0000FAu);

  TLinearBitmap gray16(2, pf16bitGray, 1);
  ExpectBitmapError([&] { gray16.GetPixel(0, 0); }, "Unsupported pixel format");
}

TEST(LinearBitmap, IsGrayByFormat)
{
  TLinearBitmap indexed(2, pf8bit, 2);
  EXPECT_TRUE(indexed.IsGray());
  indexed.Palette()[4] = 9;  // entry 1 is no longer (1, 1, 1)
  EXPECT_FALSE(indexed.IsGray());
  TLinearBitmap color(2, pf24bit, 2);
  color.Clear(0x404040);
  EXPECT_TRUE(color.IsGray());
  // One pixel whose red differs by 1 is enough to make the answer false.
  color.SetPixel(1, 1, 0x404041);
  EXPECT_FALSE(color.IsGray());
  EXPECT_TRUE(TLinearBitmap(1, pf16bitGray, 1).IsGray());
  TLinearBitmap wide(1, pf32bit, 1);
  // The three channels are equal here, yet the answer is false: for 32 bits the format decides,
  // not the pixels.
  wide.Fill(0);
  EXPECT_FALSE(wide.IsGray());
}

TEST(LinearBitmap, ConvertToKeepsTheColors)
{
  TLinearBitmap bitmap(3, pf24bit, 2);
  const uint32_t colors[6] = {0x000000, 0xFFFFFF, 0x0000FF, 0x00FF00, 0xFF0000, 0x123456};
  for (int i = 0; i < 6; ++i) bitmap.SetPixel(i % 3, i / 3, colors[i]);
  // Six colours fit into 256 palette entries, so the conversion must keep them exactly.
  bitmap.ConvertTo(pf8bit);
  ASSERT_EQ(bitmap.PixelFormat(), pf8bit);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(bitmap.GetPixel(i % 3, i / 3), colors[i]);
  bitmap.ConvertTo(pf32bit);
  ASSERT_EQ(bitmap.BytesPerPixel(), 4);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(bitmap.GetPixel(i % 3, i / 3), colors[i]);
  bitmap.ConvertTo(pf24bit);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(bitmap.GetPixel(i % 3, i / 3), colors[i]);
  // 16-bit gray is refused as a target, though the conversion below accepts it as a source.
  ExpectBitmapError([&] { bitmap.ConvertTo(pf16bitGray); }, "Unsupported pixel format");

  TLinearBitmap gray(2, pf16bitGray, 1);
  gray.ScanLine(0)[0] = 0x34;
  // Levels are stored low byte first, and the 8-bit result expected is the high byte: 0x8034
  // becomes 0x80.
  gray.ScanLine(0)[1] = 0x80;  // level 0x8034
  gray.ScanLine(0)[2] = 0xFF;
  gray.ScanLine(0)[3] = 0xFF;
  gray.ConvertTo(pf8bit);
  EXPECT_TRUE(gray.IsGray());
  EXPECT_EQ(gray.ScanLine(0)[0], 0x80);
  EXPECT_EQ(gray.ScanLine(0)[1], 0xFF);
}

TEST(LinearBitmap, ManyColorsReduceToTheNearestCubeColor)
{
  TLinearBitmap bitmap(32, pf24bit, 32);
  // 32 x 32 pairs of red and green make 1024 different colours, more than a palette can hold.
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) bitmap.SetPixel(x, y, MakeColor(uint8_t(x * 8), uint8_t(y * 8), 100));
  TLinearBitmap original(bitmap);
  bitmap.ConvertTo(pf8bit);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const uint32_t a = original.GetPixel(x, y), b = bitmap.GetPixel(x, y);
      // These bounds are what a cube of 6 x 7 x 6 levels (252 colours) gives: red and blue steps
      // of 51 are off by at most 25.5, green steps of 42.5 by at most 21.25.
      EXPECT_LE(std::abs(RedOf(a) - RedOf(b)), 26);
      EXPECT_LE(std::abs(GreenOf(a) - GreenOf(b)), 22);
      EXPECT_LE(std::abs(BlueOf(a) - BlueOf(b)), 26);
    }
}

TEST(LinearBitmap, AssignCopiesRowsAndPaletteAcrossLineSizes)
{
  TLinearBitmap source;
  // Each row has 9 spare bytes that the copy does not keep, so Assign has to go row by row; one
  // block copy would misplace row 1.
  source.New(3, 2, 12, pf8bit);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) source.ScanLine(y)[x] = uint8_t(10 * y + x);
  source.Palette()[3 * 11] = 99;
  TLinearBitmap copy;
  copy.Assign(source);
  EXPECT_EQ(copy.BytesPerLine(), 3);
  EXPECT_EQ(copy.ScanLine(1)[2], 12);
  EXPECT_EQ(copy.Palette()[3 * 11], 99);
  copy.Assign(TLinearBitmap());
  EXPECT_FALSE(copy.Present());

  // Row 1 moves from offset 12 to offset 3 and must keep its pixels.
  source.Pack();
  EXPECT_EQ(source.BytesPerLine(), 3);
  EXPECT_EQ(source.ScanLine(1)[2], 12);
}

TEST(LinearBitmap, TakeOverMovesAndEmptiesTheSource)
{
  TLinearBitmap source(4, pf8bit, 4);
  const uint8_t* pixels = source.Data();
  TLinearBitmap dest(1, pf24bit, 1);
  dest.TakeOver(source);
  // The same address shows that the pixel block changed hands and was not copied.
  EXPECT_EQ(dest.Data(), pixels);
  EXPECT_EQ(dest.PixelFormat(), pf8bit);
  ASSERT_NE(dest.Palette(), nullptr);
  EXPECT_FALSE(source.Present());
  EXPECT_EQ(source.Palette(), nullptr);
  EXPECT_EQ(source.Width(), 0);
}

TEST(LinearBitmap, SetSizeKeepsTheTopLeftAndFillsTheRest)
{
  TLinearBitmap bitmap;
  // An empty bitmap has no format to keep, so SetSize makes it 8-bit, and the fill colour becomes
  // a gray level as in Clear.
  bitmap.SetSize(2, 2, 0x00FF00);
  EXPECT_EQ(bitmap.PixelFormat(), pf8bit);
  EXPECT_EQ(bitmap.Data()[0], 128);

  TLinearBitmap color(2, pf24bit, 1);
  color.Clear(0x0000FF);
  // Growing from 2 x 1 to 3 x 2 leaves the two red pixels in place; column 2 and the whole of row
  // 1 turn blue.
  color.SetSize(3, 2, 0xFF0000);
  EXPECT_EQ(color.GetPixel(1, 0), 0x0000FFu);
  EXPECT_EQ(color.GetPixel(2, 0), 0xFF0000u);
  EXPECT_EQ(color.GetPixel(0, 1), 0xFF0000u);
}

TEST(LinearBitmap, ToDIBWritesBottomUpPaddedRows)
{
  TLinearBitmap bitmap(3, pf8bit, 2);
  for (int i = 0; i < 3; ++i) {
    bitmap.ScanLine(0)[i] = uint8_t(i + 1);
    bitmap.ScanLine(1)[i] = uint8_t(i + 7);
  }
  const std::vector<uint8_t> dib = bitmap.ToDIB();
  // A 40-byte header, 256 palette entries of 4 bytes, and two rows of 3 pixels padded to 4 bytes.
  ASSERT_EQ(dib.size(), 40u + 1024u + 2 * 4u);
  EXPECT_EQ(dib[0], 40);
  EXPECT_EQ(dib[14], 8);
  EXPECT_EQ(dib[40 + 4 * 5 + 1], 5);           // gray ramp entry 5, green
  EXPECT_EQ(dib[1064], 7);                      // the bottom row comes first
  EXPECT_EQ(dib[1068], 1);
  // A 32-bit bitmap gives an empty result here, not an exception.
  EXPECT_TRUE(TLinearBitmap(2, pf32bit, 2).ToDIB().empty());
}

} // namespace
} // namespace vt

namespace vt {
namespace {

// Draws the bitmap stretched into a 4 x 2 area of a 24-bit target and returns the target's colours.
std::vector<uint32_t> DrawnColors(const TLinearBitmap& bitmap)
{
  TLinearBitmap target(4, pf24bit, 2);  // 12-byte rows: aligned as a canvas target needs
  target.Fill(0);
  // The view points into target's own pixels, so target must outlive the canvas, which is released
  // before they are read back.
  TPixelBufferView view{target.Data(), 4, 2, 24, target.BytesPerLine()};
  auto canvas = CreateBitmapCanvas(view);
  bitmap.Draw(*canvas, TRect{0, 0, 4, 2}, false);
  canvas.reset();
  std::vector<uint32_t> colors;
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) colors.push_back(target.GetPixel(x, y));
  return colors;
}

TEST(LinearBitmap, DrawStretchesEveryFormatOntoACanvas)
{
  // 2 x 1 pictures (rows of 2 or 6 bytes, not 4-byte aligned): left pixel red, right pixel blue.
  TLinearBitmap indexed(2, pf8bit, 1);
  std::memset(indexed.Palette(), 0, PaletteBytes);
  // Entries are stored blue, green, red: byte 2 makes entry 1 red, and byte 0 makes entry 2 blue.
  indexed.Palette()[3 * 1 + 2] = 255;
  indexed.Palette()[3 * 2] = 255;
  indexed.ScanLine(0)[0] = 1;
  indexed.ScanLine(0)[1] = 2;
  TLinearBitmap color(2, pf24bit, 1);
  color.SetPixel(0, 0, 0x0000FF);
  color.SetPixel(1, 0, 0xFF0000);
  // Each source pixel covers two columns and both rows, with no blended colours where the halves
  // meet.
  const std::vector<uint32_t> expected = {0x0000FF, 0x0000FF, 0xFF0000, 0xFF0000,
                                          0x0000FF, 0x0000FF, 0xFF0000, 0xFF0000};
  EXPECT_EQ(DrawnColors(indexed), expected);
  EXPECT_EQ(DrawnColors(color), expected);

  TLinearBitmap gray(2, pf16bitGray, 1);
  const uint8_t levels[4] = {0x00, 0x40, 0xFF, 0xC0};  // 0x4000 and 0xC0FF
  std::memcpy(gray.Data(), levels, 4);
  const std::vector<uint32_t> grays = DrawnColors(gray);
  // Only the high byte shows: 0xC0FF is drawn as 0xC0, not rounded up to 0xC1.
  EXPECT_EQ(grays[0], 0x404040u);
  EXPECT_EQ(grays[3], 0xC0C0C0u);
}

} // namespace
} // namespace vt
