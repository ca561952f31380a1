// The bitmaps inside metafile records against tiny hand-made ones: each depth with its colour table, the
// bit-field masks, both row orders, and the run-length compressed forms with every escape, including data
// that lies (runs past the row, moves past the image, tables and runs cut short). The players' use of them
// is in MetafilePlayerTests.cpp.
#include "platform/DibRle.h"
#include "platform/EmfDib.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

constexpr TColor Red = 0x0000FF, Green = 0x00FF00, Blue = 0xFF0000;
enum : uint32_t { Rgb = 0, Rle8 = 1, Rle4 = 2, BitFields = 3 };

void Put32(std::vector<uint8_t>& out, uint32_t v)
{
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

// A 40-byte information header followed by its colour table.
std::vector<uint8_t> InfoHeader(int32_t width, int32_t height, uint16_t bits, uint32_t compression,
                                uint32_t colorsUsed, const std::vector<TColor>& table = {})
{
  std::vector<uint8_t> info;
  Put32(info, 40);
  Put32(info, uint32_t(width));
  Put32(info, uint32_t(height));
  Put32(info, 1u | uint32_t(bits) << 16); // planes, bits per pixel
  Put32(info, compression);
  Put32(info, 0);                         // image size, unused
  Put32(info, 0), Put32(info, 0);         // resolution
  Put32(info, colorsUsed), Put32(info, 0);
  for (TColor c : table) info.insert(info.end(), {ColorBlue(c), ColorGreen(c), ColorRed(c), 0});
  return info;
}

// The decoded pixels, top row first.
std::vector<TColor> Colors(const TDibPicture& picture)
{
  std::vector<TColor> colors;
  for (size_t i = 0; i + 3 < picture.Pixels.size(); i += 4)
    colors.push_back(RGBColor(picture.Pixels[i + 2], picture.Pixels[i + 1], picture.Pixels[i]));
  return colors;
}

std::vector<TColor> Decoded(const std::vector<uint8_t>& info, const std::vector<uint8_t>& bits)
{
  const std::optional<TDibPicture> picture = DecodeDib(info, bits);
  if (!picture) return {};
  return Colors(*picture);
}

TEST(MetafileDib, IndexedDepthsLookUpTheirColourTable)
{
  // 1 bit: bit 7 is the leftmost pixel; rows padded to 4 bytes, bottom row first.
  EXPECT_EQ(Decoded(InfoHeader(3, 2, 1, Rgb, 0, {Red, Blue}), {0b01000000, 0, 0, 0, 0b10100000, 0, 0, 0}),
            (std::vector<TColor>{Blue, Red, Blue, Red, Blue, Red}));
  // 4 bits: the high nibble is the left pixel.
  EXPECT_EQ(Decoded(InfoHeader(3, 1, 4, Rgb, 3, {Red, Green, Blue}), {0x21, 0x00, 0, 0}),
            (std::vector<TColor>{Blue, Green, Red}));
  // 8 bits, top-down.
  EXPECT_EQ(Decoded(InfoHeader(2, -2, 8, Rgb, 3, {Red, Green, Blue}), {2, 1, 0, 0, 0, 2, 0, 0}),
            (std::vector<TColor>{Blue, Green, Red, Blue}));
}

TEST(MetafileDib, CoreHeadersHaveThreeByteTableEntries)
{
  const std::vector<uint8_t> block = {12, 0, 0, 0, 2, 0, 1, 0, 1, 0, 1, 0, // size, width, height, planes, bits
                                      0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00,  // red, blue
                                      0b01000000, 0, 0, 0};
  const std::optional<TDibPicture> picture = DecodePackedDib(block);
  ASSERT_TRUE(picture);
  EXPECT_EQ(Colors(*picture), (std::vector<TColor>{Red, Blue}));
}

TEST(MetafileDib, ColoursUsedAreClampedToTheDepthAndShortTablesLeaveBlack)
{
  // 300 colours claimed by a 1-bit packed bitmap: only two entries belong to the table before the rows.
  std::vector<uint8_t> block = InfoHeader(2, 1, 1, Rgb, 300, {Red, Blue});
  block.insert(block.end(), {0b01000000, 0, 0, 0});
  const std::optional<TDibPicture> packed = DecodePackedDib(block);
  ASSERT_TRUE(packed);
  EXPECT_EQ(Colors(*packed), (std::vector<TColor>{Red, Blue}));
  // An 8-bit table of one entry where index 3 is used: that pixel is black, nothing is read past the table.
  EXPECT_EQ(Decoded(InfoHeader(2, 1, 8, Rgb, 0, {Red}), {0, 3, 0, 0}), (std::vector<TColor>{Red, clBlack}));
}

TEST(MetafileDib, SixteenBitPixelsAreFiveFiveFiveOrFollowTheirMasks)
{
  // 5-5-5: full red, then full blue.
  EXPECT_EQ(Decoded(InfoHeader(2, 1, 16, Rgb, 0), {0x00, 0x7C, 0x1F, 0x00}), (std::vector<TColor>{Red, Blue}));
  // 5-6-5 through masks: full green, then full red.
  std::vector<uint8_t> info = InfoHeader(2, 1, 16, BitFields, 0);
  Put32(info, 0xF800), Put32(info, 0x07E0), Put32(info, 0x001F);
  EXPECT_EQ(Decoded(info, {0xE0, 0x07, 0x00, 0xF8}), (std::vector<TColor>{Green, Red}));
}

TEST(MetafileDib, LongerHeadersCarryTheirMasksAndAlpha)
{
  // A 56-byte header: the 40-byte fields, then the red, green, blue and alpha masks; 32 bits as R, G, B, A
  // in memory order. The alpha of the pixels is kept.
  std::vector<uint8_t> block = InfoHeader(2, 1, 32, BitFields, 0);
  block[0] = 56;
  Put32(block, 0x000000FF), Put32(block, 0x0000FF00), Put32(block, 0x00FF0000), Put32(block, 0xFF000000);
  block.insert(block.end(), {0xFF, 0, 0, 0x80, 0, 0, 0xFF, 0xFF}); // half-covered red, opaque blue
  const std::optional<TDibPicture> picture = DecodePackedDib(block);
  ASSERT_TRUE(picture);
  EXPECT_EQ(Colors(*picture), (std::vector<TColor>{Red, Blue}));
  EXPECT_EQ(picture->Pixels[3], 0x80);
  EXPECT_EQ(picture->Pixels[7], 0xFF);
}

TEST(MetafileDib, RunLengthEightBitRowsExpandRunsLiteralsAndEscapes)
{
  const std::vector<uint8_t> runs = {
      4, 1,             // bottom row: four green
      0, 0,             // end of row
      0, 3, 2, 0, 1, 0, // literal blue, red, green, padded to an even count
      1, 2,             // one blue after them
      0, 0,
      0, 1,             // end of bitmap: the top row stays at index 0
  };
  EXPECT_EQ(Decoded(InfoHeader(4, 3, 8, Rle8, 3, {Red, Green, Blue}), runs),
            (std::vector<TColor>{Red, Red, Red, Red, Blue, Red, Green, Blue, Green, Green, Green, Green}));
}

TEST(MetafileDib, RunLengthFourBitRowsAlternateNibblesAndMove)
{
  const std::vector<uint8_t> runs = {
      1, 0x10,          // bottom row: 1
      0, 2, 1, 1,       // move one right and one up
      0, 3, 0x21, 0x00, // literal 2 1 0 from the third column, cut at the row's end
      0, 1,
  };
  EXPECT_EQ(Decoded(InfoHeader(4, 2, 4, Rle4, 3, {Red, Green, Blue}), runs),
            (std::vector<TColor>{Red, Red, Blue, Green, Green, Red, Red, Red}));
}

TEST(MetafileDib, RunsAndMovesPastTheImageAreClamped)
{
  // A run of 255 into a 2-pixel row and a move far past the image: nothing outside the picture is written.
  EXPECT_EQ(ExpandDibRuns(std::vector<uint8_t>{255, 7, 0, 0, 1, 9, 0, 2, 255, 255, 1, 5}, 8, 2, 2),
            (std::vector<uint8_t>{7, 7, 9, 0}));
  // A literal run claiming more bytes than there are ends the data; a lone move ends it too.
  EXPECT_EQ(ExpandDibRuns(std::vector<uint8_t>{1, 4, 0, 200, 5, 6}, 8, 2, 1), (std::vector<uint8_t>{4, 0}));
  EXPECT_EQ(ExpandDibRuns(std::vector<uint8_t>{1, 0x30, 0, 2, 1}, 4, 2, 1), (std::vector<uint8_t>{3, 0}));
}

TEST(MetafileDib, CompressedRowsThatCannotCoverTheirPictureAreNotAllocated)
{
  // Four bytes of runs for a picture of a million pixels.
  EXPECT_FALSE(DecodeDib(InfoHeader(1000, 1000, 8, Rle8, 1, {Red}), std::vector<uint8_t>{0, 0, 0, 1}));
  // Compression that does not match the depth is not drawn.
  EXPECT_FALSE(DecodeDib(InfoHeader(2, 1, 8, Rle4, 1, {Red}), std::vector<uint8_t>{2, 0, 0, 1}));
}

} // namespace
} // namespace vt
