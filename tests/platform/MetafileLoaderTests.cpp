// The metafile image handler: metafiles become pictures at their own size, pictures become metafiles that
// load back to the same pixels, and a header cannot ask for a huge picture.
#include "foundation/Errors.h"
#include "foundation/MemStream.h"
#include "imaging/BitmapLoader.h"
#include "imaging/LinearBitmap.h"
#include "imaging/WMFLoader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace vt {
namespace {

TLinearBitmap LoadBytes(const std::vector<uint8_t>& bytes, const std::string& ext)
{
  TMemBlockStream stream(static_cast<const void*>(bytes.data()), int64_t(bytes.size()));
  TLinearBitmap bitmap;
  BitmapLoaders().FindLoader(ext).LoadFromStream(stream, ext, bitmap);
  return bitmap;
}

TEST(MetafileLoader, DrawsAMetafileAtItsOwnSizeIntoAPaletteImageWhenItHasFewColours)
{
  std::ifstream file(std::string(VT_TEST_DATA) + "/metafiles/shapes.wmf", std::ios::binary);
  const TLinearBitmap bitmap = LoadBytes(std::vector<uint8_t>(std::istreambuf_iterator<char>(file), {}), "WMF");
  EXPECT_EQ(bitmap.Width(), 200);
  EXPECT_EQ(bitmap.Height(), 150);
  EXPECT_EQ(bitmap.PixelFormat(), pf8bit);
  EXPECT_EQ(bitmap.GetPixel(50, 35), MakeColor(0xD0, 0x20, 0x20));  // inside the red rectangle
  EXPECT_EQ(bitmap.GetPixel(145, 40), MakeColor(0x20, 0x60, 0xD0)); // inside the blue ellipse
  EXPECT_EQ(bitmap.GetPixel(195, 5), MakeColor(0xFF, 0xFF, 0xFF));
}

TEST(MetafileLoader, PicturesSavedAsEitherFormatLoadBackToTheSamePixels)
{
  TLinearBitmap picture(37, pf24bit, 23); // rows of 111 bytes: not 4-byte aligned
  for (int y = 0; y < 23; ++y)
    for (int x = 0; x < 37; ++x) picture.SetPixel(x, y, MakeColor(uint8_t(7 * x), uint8_t(11 * y), uint8_t(x ^ y)));
  for (const char* ext : {"EMF", "WMF"}) {
    SCOPED_TRACE(ext);
    TMemStream stream;
    BitmapLoaders().FindSaver(ext).SaveToStream(stream, ext, picture);
    stream.Seek(0);
    TLinearBitmap loaded;
    BitmapLoaders().FindLoader(ext).LoadFromStream(stream, ext, loaded);
    ASSERT_EQ(loaded.Width(), 37);
    ASSERT_EQ(loaded.Height(), 23);
    int differing = 0;
    for (int y = 0; y < 23; ++y)
      for (int x = 0; x < 37; ++x) differing += loaded.GetPixel(x, y) != picture.GetPixel(x, y);
    EXPECT_EQ(differing, 0);
  }
}

TEST(MetafileLoader, RefusesOtherDataAndCapsClaimedSizes)
{
  EXPECT_THROW(LoadBytes({'n', 'o', 't', ' ', 'a', ' ', 'm', 'e', 't', 'a', 'f', 'i', 'l', 'e'}, "EMF"), Exception);
  // A placeable header claiming 30000 x 300 pixels at 96 units per inch, with no records at all.
  std::vector<uint16_t> words = {0xCDD7, 0x9AC6, 0, 0, 0, 30000, 300, 96, 0, 0};
  uint16_t checksum = 0;
  for (uint16_t w : words) checksum ^= w;
  words.push_back(checksum);
  words.insert(words.end(), {1, 9, 0x300, 12, 0, 0, 3, 0, 0, 3, 0, 0});
  std::vector<uint8_t> bytes;
  for (uint16_t w : words) bytes.push_back(uint8_t(w)), bytes.push_back(uint8_t(w >> 8));
  const TLinearBitmap bitmap = LoadBytes(bytes, "WMF");
  EXPECT_EQ(bitmap.Width(), MaxMetafilePictureSide);
  EXPECT_EQ(bitmap.Height(), 82); // 300 scaled as 30000 is
}

} // namespace
} // namespace vt
