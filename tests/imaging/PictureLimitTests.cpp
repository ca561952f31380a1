// The picture limit in every reader, and readers that take memory only as their data arrives: headers of a
// few dozen bytes that declare pictures of gigabytes.
#include "tests/imaging/ImageTestSupport.h"
#include "tests/imaging/LargestAllocation.h"
#include "tests/imaging/PngReference.h"
#include "tests/support/ScopedLimits.h"

#include "foundation/Errors.h"

#include <gtest/gtest.h>

#include <functional>

namespace vt {
namespace {

using test::TBytes;

std::string LoadError(const std::vector<uint8_t>& bytes, const char* format)
{
  try {
    test::LoadFromBytes(bytes, format);
  } catch (const Exception& e) {
    return e.Message();
  }
  return "no error";
}

// A PNG of width x 1 RGBA pixels with the given bytes of image data (a zlib stream that ends early).
std::vector<uint8_t> WidePng(uint32_t width, const std::vector<uint8_t>& imageData)
{
  std::vector<uint8_t> ihdr = testing::BigEndian32(width);
  for (uint8_t b : {0, 0, 0, 1, 8, 6, 0, 0, 0}) ihdr.push_back(b);
  return testing::JoinChunks({{"IHDR", ihdr}, {"IDAT", imageData}, {"IEND", {}}});
}

std::vector<uint8_t> IconHolding(const std::vector<uint8_t>& png)
{
  TBytes icon;
  icon.U16(0).U16(1).U16(1);                       // an icon file with one image
  icon.U8({0, 0, 0, 0}).U16(1).U16(32);            // 256 x 256, 32 bits
  icon.U32(int64_t(png.size())).U32(6 + 16);        // its size and offset
  return icon.Append(png).data;
}

// Our own small picture in a format, with its stored size changed.
std::vector<uint8_t> Resized(const char* format, const std::function<void(std::vector<uint8_t>&)>& patch)
{
  TLinearBitmap picture;
  picture.New(8, 8, 0, pf24bit);
  picture.Clear(0x336699);
  std::vector<uint8_t> bytes = test::SaveToBytes(picture, format);
  patch(bytes);
  return bytes;
}

void PatchJpegFrame(std::vector<uint8_t>& jpeg, uint16_t width, uint16_t height)
{
  for (size_t i = 2; i + 9 < jpeg.size(); ++i)
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
      jpeg[i + 5] = uint8_t(height >> 8), jpeg[i + 6] = uint8_t(height);
      jpeg[i + 7] = uint8_t(width >> 8), jpeg[i + 8] = uint8_t(width);
      return;
    }
  ADD_FAILURE() << "no frame header";
}

TEST(PictureLimit, EveryReaderRefusesAPictureBeyondItBeforeReadingThePixels)
{
  const std::vector<uint8_t> png = WidePng(536870912, {0x78, 0x9C});
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* format;
  } cases[] = {
      {"PNG of 536,870,912 x 1", png, "PNG"},
      {"icon holding that PNG", IconHolding(png), "ICO"},
      {"GIF of 46,000 x 46,000",
       Resized("GIF",
               [](std::vector<uint8_t>& gif) {
                 gif[6] = gif[8] = uint8_t(46000 & 0xFF), gif[7] = gif[9] = uint8_t(46000 >> 8);
                 for (size_t i = 13; i + 9 < gif.size(); ++i)
                   if (gif[i] == 0x2C) {
                     gif[i + 5] = gif[i + 7] = uint8_t(46000 & 0xFF), gif[i + 6] = gif[i + 8] = uint8_t(46000 >> 8);
                     return;
                   }
               }),
       "GIF"},
      {"BMP of 46,000 x 46,000 without its rows",
       Resized("BMP",
               [](std::vector<uint8_t>& bmp) {
                 for (size_t at : {18, 22}) bmp[at] = 46000 & 0xFF, bmp[at + 1] = 46000 >> 8;
                 bmp.resize(54);
               }),
       "BMP"},
      {"JPEG of 46,000 x 46,000", Resized("JPG", [](std::vector<uint8_t>& jpeg) { PatchJpegFrame(jpeg, 46000, 46000); }),
       "JPG"},
  };
  for (const auto& c : cases) EXPECT_EQ(LoadError(c.bytes, c.format), "Picture too large (limit 256 M pixels)") << c.what;

  // The limit is the caller's to set: at 1 M pixels a picture of 1024 x 1025 is refused, one of 1024 x 1024 not.
  const test::TScopedLimits limits(LimitUnit, DefaultDocumentLimit);
  TLinearBitmap square;
  square.New(1024, 1025, 0, pf8bit);
  const std::vector<uint8_t> tall = test::SaveToBytes(square, "PNG");
  EXPECT_EQ(LoadError(tall, "PNG"), "Picture too large (limit 1 M pixels)");
  square.New(1024, 1024, 0, pf8bit);
  EXPECT_EQ(LoadError(test::SaveToBytes(square, "PNG"), "PNG"), "no error");
}

// Within the limit, a PNG whose one row would take 1.6 GB fails after the few bytes its data holds, before the
// row buffers or the picture are made.
TEST(PictureLimit, APngRowIsTakenAsItsBytesArrive)
{
  const test::TScopedLimits limits(600 * LimitUnit, DefaultDocumentLimit);
  const std::vector<uint8_t> png = WidePng(400000000, {0x78, 0x9C, 0x63, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01});
  test::ResetLargestAllocation();
  EXPECT_NE(LoadError(png, "PNG"), "no error");
  EXPECT_LT(test::LargestAllocation(), size_t(1) << 20);
}

} // namespace
} // namespace vt
