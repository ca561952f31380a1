// PCX: run-length coding both ways, the palette after the image, the header checks and damaged data.
#include "ImageTestSupport.h"

#include "foundation/Errors.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

using test::TBytes;

// A header for an 8-bit file; planes 1 or 3, the window (0, 0, width - 1, height - 1).
TBytes PcxHeader(int width, int height, int planes, int lineBytes)
{
  TBytes header;
  header.U8({10, 5, 1, 8}).U16(0).U16(0).U16(width - 1).U16(height - 1).U16(96).U16(96);
  while (header.Size() < 65) header.U8({0});
  header.U8({planes}).U16(lineBytes);
  while (header.Size() < 128) header.U8({0});
  return header;
}

void ExpectBitmapError(const std::vector<uint8_t>& file, const char* text)
{
  try {
    test::LoadFromBytes(file, "PCX");
    ADD_FAILURE() << "loaded";
  } catch (const ELinearBitmap& e) {
    EXPECT_STREQ(e.what(), text);
  }
}

TEST(PCX, RoundTripsLongRunsAndHighBytes)
{
  // 130 equal bytes need three runs of at most 63; values of 192 and more need a run even alone.
  TLinearBitmap indexed(130, pf8bit, 2);
  for (int x = 0; x < 130; ++x) {
    indexed.ScanLine(0)[x] = 7;
    indexed.ScanLine(1)[x] = uint8_t(x % 2 ? 200 + x % 50 : x);
  }
  for (int i = 0; i < PaletteBytes; ++i) indexed.Palette()[i] = uint8_t(i * 7);
  const std::vector<uint8_t> file = test::SaveToBytes(indexed, "PCX");
  EXPECT_EQ(file[65], 1);
  EXPECT_EQ(file[128], 192 + 63);
  EXPECT_EQ(file[file.size() - 769], 12);
  EXPECT_EQ(file[file.size() - 768], indexed.Palette()[2]);  // entries are red, green, blue
  const TLinearBitmap back = test::LoadFromBytes(file, "PCX");
  ASSERT_EQ(back.PixelFormat(), pf8bit);
  EXPECT_EQ(test::Colors(back), test::Colors(indexed));

  TLinearBitmap color(3, pf24bit, 2);
  for (int i = 0; i < 6; ++i) color.SetPixel(i % 3, i / 3, 0x203040u * uint32_t(i + 1) + 0xC0);
  const std::vector<uint8_t> colorFile = test::SaveToBytes(color, "PCX");
  EXPECT_EQ(colorFile[65], 3);
  EXPECT_EQ(test::Colors(test::LoadFromBytes(colorFile, "PCX")), test::Colors(color));
}

TEST(PCX, ReadsPlanesInRedGreenBlueOrderCutToTheWindow)
{
  // 2 x 1 picture stored 4 bytes a plane line; a run crossing from the red into the green plane.
  TBytes file = PcxHeader(2, 1, 3, 4);
  file.U8({10, 20, 0xC3, 99, 1, 2, 0xC5, 77});
  const TLinearBitmap bitmap = test::LoadFromBytes(file.data, "PCX");
  ASSERT_EQ(bitmap.Width(), 2);
  // red plane: 10 20 99 99; green plane: 99 1 2 77; blue plane: 77 77 77 77
  EXPECT_EQ(bitmap.GetPixel(0, 0), MakeColor(10, 99, 77));
  EXPECT_EQ(bitmap.GetPixel(1, 0), MakeColor(20, 1, 77));
}

TEST(PCX, OneplaneFilesWithoutPaletteStayGray)
{
  TBytes file = PcxHeader(2, 1, 1, 2);
  file.U8({5, 0xC1, 250});
  const TLinearBitmap bitmap = test::LoadFromBytes(file.data, "PCX");
  EXPECT_EQ(bitmap.GetPixel(1, 0), 0xFAFAFAu);
  EXPECT_TRUE(bitmap.IsGray());
}

TEST(PCX, RefusesOtherVariantsAndDamagedData)
{
  TBytes version4 = PcxHeader(2, 1, 1, 2);
  version4.data[1] = 4;
  TBytes twoPlanes = PcxHeader(2, 1, 2, 2);
  TBytes fourBits = PcxHeader(2, 1, 1, 2);
  fourBits.data[3] = 4;
  ExpectBitmapError(version4.U8({1, 2}).data, "Unsupported file format");
  ExpectBitmapError(twoPlanes.U8({1, 2, 3, 4}).data, "Unsupported file format");
  ExpectBitmapError(fourBits.U8({1, 2}).data, "Unsupported file format");
  ExpectBitmapError({10, 5, 1, 8}, "Unsupported file format");
  ExpectBitmapError(PcxHeader(2, 1, 1, 2).U8({0xC3, 1}).data, "Error in bitmap data");  // run past the image
  ExpectBitmapError(PcxHeader(2, 1, 1, 2).U8({1}).data, "Error in bitmap data");        // data ends early
  ExpectBitmapError(PcxHeader(4, 1, 1, 2).U8({1, 2, 3, 4}).data, "Error in bitmap data");  // lines too short
  // 65535 x 65535 pixels announced by a few bytes: refused before anything is allocated.
  ExpectBitmapError(PcxHeader(65535, 65535, 1, 65535).U8({1, 2}).data, "Error in bitmap data");
  TBytes inverted = PcxHeader(2, 1, 1, 2);
  inverted.data[4] = 5;  // Xmin beyond Xmax
  ExpectBitmapError(inverted.U8({1, 2}).data, "Invalid bitmap size");
}

TEST(PCX, WritingRefusesWhatTheFormatCannotHold)
{
  TLinearBitmap wide(32768, pf8bit, 1);
  EXPECT_THROW(test::SaveToBytes(wide, "PCX"), ELinearBitmap);
  TLinearBitmap gray16(2, pf16bitGray, 2);
  try {
    test::SaveToBytes(gray16, "PCX");
    ADD_FAILURE();
  } catch (const ELinearBitmap& e) {
    EXPECT_STREQ(e.what(), "Unsupported pixel format");
  }
}

} // namespace
} // namespace vt
