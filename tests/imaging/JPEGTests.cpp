// JPEG through libjpeg: colour and gray round trips, baseline coding, and libjpeg's errors as ours.
#include "ImageTestSupport.h"

#include "foundation/Errors.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

namespace vt {
namespace {

// The component count of the first start-of-frame marker, and whether it is baseline (SOF0).
struct TFrame { int components = 0; bool baseline = false; };

// Scans byte by byte from behind the two-byte start marker, without following segment lengths. The
// component count lies 9 bytes after the 0xFF: marker 2, length 2, precision 1, height 2 and width
// 2 bytes come first. The loop bound keeps that read inside the file. If no frame is found, the
// result has 0 components, which matches no expectation.
TFrame FindFrame(const std::vector<uint8_t>& file)
{
  for (size_t i = 2; i + 9 < file.size(); ++i)
    if (file[i] == 0xFF && file[i + 1] >= 0xC0 && file[i + 1] <= 0xC2)
      return {file[i + 9], file[i + 1] == 0xC0};
  return {};
}

// A smooth picture that quality 90 keeps within a few levels.
TLinearBitmap Gradient(TPixelFormat format, bool gray)
{
  TLinearBitmap bitmap(40, format, 24);
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 40; ++x) {
      // The largest value is 39 * 5 + 23 * 2 = 241, and y * 10 stays at or below 230, so no
      // channel wraps around. A wrap would make a hard edge that the coding blurs beyond the
      // tolerance.
      const uint8_t v = uint8_t(x * 5 + y * 2);
      bitmap.SetPixel(x, y, gray ? MakeColor(v, v, v) : MakeColor(v, uint8_t(255 - v), uint8_t(y * 10)));
    }
  return bitmap;
}

// The size checks come first because the loop indexes both colour lists by the length of the
// first.
void ExpectClose(const TLinearBitmap& a, const TLinearBitmap& b, int tolerance)
{
  ASSERT_EQ(a.Width(), b.Width());
  ASSERT_EQ(a.Height(), b.Height());
  const auto ca = test::Colors(a), cb = test::Colors(b);
  for (size_t i = 0; i < ca.size(); ++i) {
    EXPECT_NEAR(RedOf(ca[i]), RedOf(cb[i]), tolerance) << i;
    EXPECT_NEAR(GreenOf(ca[i]), GreenOf(cb[i]), tolerance) << i;
    EXPECT_NEAR(BlueOf(ca[i]), BlueOf(cb[i]), tolerance) << i;
  }
}

TEST(JPEG, ColourPicturesRoundTripAsBaseline24Bit)
{
  // The 32-bit picture must also come back with 24 bits, since the file stores three components
  // and no alpha.
  for (TPixelFormat format : {pf24bit, pf32bit}) {
    const TLinearBitmap picture = Gradient(format, false);
    const std::vector<uint8_t> file = test::SaveToBytes(picture, "JPG");
    const TFrame frame = FindFrame(file);
    EXPECT_EQ(frame.components, 3);
    EXPECT_TRUE(frame.baseline);
    const TLinearBitmap back = test::LoadFromBytes(file, "JPEG");
    EXPECT_EQ(back.PixelFormat(), pf24bit);
    ExpectClose(back, picture, 12);
  }
}

// The 24-bit source shows that the choice of one component depends on the colours and not only on
// the pixel format. With no chroma to lose, the tolerance is half that of the colour test.
TEST(JPEG, GrayPicturesBecomeGrayscaleFiles)
{
  TLinearBitmap indexed = Gradient(pf24bit, true);
  indexed.ConvertTo(pf8bit);
  for (const TLinearBitmap& picture : {Gradient(pf24bit, true), indexed}) {
    const std::vector<uint8_t> file = test::SaveToBytes(picture, "JPG");
    EXPECT_EQ(FindFrame(file).components, 1);
    const TLinearBitmap back = test::LoadFromBytes(file, "JPE");
    EXPECT_EQ(back.PixelFormat(), pf8bit);
    EXPECT_TRUE(back.IsGray());
    ExpectClose(back, picture, 6);
  }
}

TEST(JPEG, PaletteColoursAreExpanded)
{
  TLinearBitmap picture(16, pf8bit, 16);
  // Clears the palette so that entries 1 and 2 hold one pure channel each. An entry is stored as
  // blue, green, red, so offset 2 is red and offset 0 is blue.
  std::memset(picture.Palette(), 0, PaletteBytes);
  picture.Palette()[3 * 1 + 2] = 200;  // entry 1 red
  picture.Palette()[3 * 2 + 0] = 200;  // entry 2 blue
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) picture.ScanLine(y)[x] = x < 8 ? 1 : 2;
  const TLinearBitmap back = test::LoadFromBytes(test::SaveToBytes(picture, "JPG"), "JPG");
  EXPECT_EQ(back.PixelFormat(), pf24bit);
  // Away from the hard edge in the middle (chroma is subsampled), the colours come back.
  EXPECT_NEAR(RedOf(back.GetPixel(2, 2)), 200, 6);
  EXPECT_NEAR(BlueOf(back.GetPixel(13, 13)), 200, 6);
}

// A CMYK file as print programs write it: Adobe marker, inverted ink values.
std::vector<uint8_t> CmykFile(const uint8_t ink[4])
{
  jpeg_compress_struct codec{};
  jpeg_error_mgr errors{};
  codec.err = jpeg_std_error(&errors);
  jpeg_create_compress(&codec);
  // A null buffer with size 0 makes libjpeg allocate the memory itself, and the caller must
  // release it with free.
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&codec, &buffer, &size);
  codec.image_width = 16;
  codec.image_height = 16;
  codec.input_components = 4;
  // The input colour space must be set before jpeg_set_defaults, which derives the file's colour
  // space from it. For CMYK it keeps four components and turns on the Adobe marker.
  codec.in_color_space = JCS_CMYK;
  jpeg_set_defaults(&codec);
  jpeg_start_compress(&codec, TRUE);
  std::vector<uint8_t> row(16 * 4);
  for (int x = 0; x < 16; ++x) std::memcpy(&row[size_t(4 * x)], ink, 4);
  // jpeg_write_scanlines advances next_scanline, which ends the loop; every row has the same
  // content.
  while (codec.next_scanline < codec.image_height) {
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&codec, rows, 1);
  }
  // Finishing flushes the last data and sets the final buffer and size, so the copy below must
  // come after it.
  jpeg_finish_compress(&codec);
  jpeg_destroy_compress(&codec);
  std::vector<uint8_t> file(buffer, buffer + size);
  std::free(buffer);
  return file;
}

TEST(JPEG, CmykFilesBecomeColourImages)
{
  // Read as plain ink amounts, these values would mean full black and give a red near 0, so the
  // expected 255 shows that the loader undoes the inversion.
  const uint8_t magenta[4] = {255, 0, 255, 255};  // inverted: no cyan, full magenta, no yellow, no black
  const TLinearBitmap bitmap = test::LoadFromBytes(CmykFile(magenta), "JPG");
  ASSERT_EQ(bitmap.PixelFormat(), pf24bit);
  const uint32_t color = bitmap.GetPixel(8, 8);
  EXPECT_NEAR(RedOf(color), 255, 3);
  EXPECT_NEAR(GreenOf(color), 0, 3);
  EXPECT_NEAR(BlueOf(color), 255, 3);
}

TEST(JPEG, DamagedFilesRaiseBitmapErrors)
{
  const std::vector<uint8_t> file = test::SaveToBytes(Gradient(pf24bit, false), "JPG");
  std::vector<uint8_t> garbled = file;
  // The first 200 bytes and the two-byte end marker stay intact.
  for (size_t i = 200; i < garbled.size() - 2; i += 7) garbled[i] = uint8_t(std::rand());
  // In order: an empty file, a start marker alone, the first half of a file, and a file without
  // its start marker. The half file must raise an error and not return a partly filled picture.
  const std::vector<std::vector<uint8_t>> damaged = {
    {},
    {0xFF, 0xD8},
    std::vector<uint8_t>(file.begin(), file.begin() + long(file.size() / 2)),
    std::vector<uint8_t>(file.begin() + 2, file.end()),
  };
  for (const auto& bytes : damaged) EXPECT_THROW(test::LoadFromBytes(bytes, "JPG"), ELinearBitmap) << bytes.size();
  // Corrupt entropy data may decode to noise, but must never crash or hang.
  try {
    test::LoadFromBytes(garbled, "JPG");
  } catch (const ELinearBitmap&) {
  }
}

// The 100-byte block is too small for the file, and the stream's own EInOutError must arrive
// unchanged, not as a bitmap error.
TEST(JPEG, StreamFailuresWhileSavingReachTheCaller)
{
  uint8_t small[100];
  TMemBlockStream stream(small, sizeof small);
  EXPECT_THROW(Gradient(pf24bit, false).SaveToStream(stream, "JPG"), EInOutError);
}

} // namespace
} // namespace vt
