// GIF through giflib: bit depths by palette use, the first frame on its screen, transparency, interlacing and
// damaged files. Files of the placement test are written with giflib directly, as an independent writer.
#include "ImageTestSupport.h"

#include "foundation/Errors.h"
#include "imaging/BitmapLoader.h"
#include "imaging/GIFLoader.h"

#include <gtest/gtest.h>

#include <gif_lib.h>

namespace vt {
namespace {

TGIFLoader& RegisteredGif()
{
  return dynamic_cast<TGIFLoader&>(BitmapLoaders().FindLoader("GIF"));
}

// Bits per pixel of the global colour map, from the logical screen descriptor.
int ScreenBits(const std::vector<uint8_t>& file)
{
  return (file.at(10) & 7) + 1;
}

TEST(GIF, WritesTheFewestBitsThePaletteUseAllows)
{
  struct Case { int colors; int bits; };
  for (const Case c : {Case{2, 1}, Case{3, 4}, Case{16, 4}, Case{17, 8}, Case{256, 8}}) {
    TLinearBitmap picture(16, pf8bit, 16);
    for (int i = 0; i < PaletteBytes; ++i) picture.Palette()[i] = uint8_t(i * 13 + 1);
    for (int i = 0; i < 256; ++i) picture.ScanLine(i / 16)[i % 16] = uint8_t(255 - i % c.colors);  // high indices
    const std::vector<uint8_t> file = test::SaveToBytes(picture, "GIF");
    EXPECT_EQ(ScreenBits(file), c.bits) << c.colors;
    EXPECT_EQ(test::Colors(test::LoadFromBytes(file, "GIF")), test::Colors(picture)) << c.colors;
  }
}

TEST(GIF, ColourPicturesAreReducedToEightBits)
{
  TLinearBitmap picture(5, pf24bit, 4);
  for (int i = 0; i < 20; ++i) picture.SetPixel(i % 5, i / 5, i % 3 == 0 ? 0x102030 : 0xF0E0D0);
  const TLinearBitmap back = test::LoadFromBytes(test::SaveToBytes(picture, "GIF"), "GIF");
  EXPECT_EQ(back.PixelFormat(), pf8bit);
  EXPECT_EQ(test::Colors(back), test::Colors(picture));
}

// A 4 x 10 screen with an interlaced 2 x 8 frame at (1, 1) whose index 3 is transparent; pixel (x, y) of the
// frame has index (y % 2 == 0 ? 1 : 2) except column 1 of row 5, which is transparent.
std::vector<uint8_t> PlacedFrameFile(bool withTransparency, int screenWidth = 4, int screenHeight = 10)
{
  struct TBuffer { std::vector<uint8_t> bytes; } out;
  auto write = [](GifFileType* gif, const GifByteType* data, int count) {
    auto* buffer = static_cast<TBuffer*>(gif->UserData);
    buffer->bytes.insert(buffer->bytes.end(), data, data + count);
    return count;
  };
  int error = 0;
  GifFileType* gif = EGifOpen(&out, write, &error);
  GifColorType colors[4] = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {1, 2, 3}};
  ColorMapObject* map = GifMakeMapObject(4, colors);
  EGifSetGifVersion(gif, true);
  EGifPutScreenDesc(gif, screenWidth, screenHeight, 2, 0, map);
  if (withTransparency) {
    const GifByteType control[4] = {1, 0, 0, 3};
    EGifPutExtension(gif, 0xF9, 4, control);
  }
  EGifPutImageDesc(gif, 1, 1, 2, 8, true, nullptr);
  // An interlaced frame is written in pass order: rows 0, 4; 2, 6; 1, 3, 5, 7.
  for (int y : {0, 4, 2, 6, 1, 3, 5, 7}) {
    GifPixelType row[2] = {GifPixelType(y % 2 == 0 ? 1 : 2), GifPixelType(y == 5 ? 3 : y % 2 == 0 ? 1 : 2)};
    EGifPutLine(gif, row, 2);
  }
  EGifCloseFile(gif, &error);
  GifFreeMapObject(map);
  return out.bytes;
}

TEST(GIF, TheFirstFrameSitsOnItsScreenWithTheTransparentIndexAround)
{
  const TLinearBitmap bitmap = test::LoadFromBytes(PlacedFrameFile(true), "GIF");
  ASSERT_EQ(bitmap.Width(), 4);
  ASSERT_EQ(bitmap.Height(), 10);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 4; ++x) {
      const bool inFrame = x >= 1 && x <= 2 && y >= 1 && y <= 8;
      const int fy = y - 1;
      const int expected = !inFrame || (fy == 5 && x == 2) ? 3 : fy % 2 == 0 ? 1 : 2;
      EXPECT_EQ(bitmap.ScanLine(y)[x], expected) << x << "," << y;
    }
  EXPECT_EQ(RegisteredGif().TransparentColor(), int32_t(MakeColor(1, 2, 3)));

  const TLinearBitmap opaque = test::LoadFromBytes(PlacedFrameFile(false), "GIF");
  EXPECT_EQ(opaque.ScanLine(0)[0], 0);  // the background index
  EXPECT_EQ(RegisteredGif().TransparentColor(), -1);
}

TEST(GIF, FramesAreClippedToTheScreenAndStandAloneWithoutOne)
{
  const TLinearBitmap clipped = test::LoadFromBytes(PlacedFrameFile(true, 2, 3), "GIF");
  ASSERT_EQ(clipped.Width(), 2);
  ASSERT_EQ(clipped.Height(), 3);
  EXPECT_EQ(clipped.ScanLine(1)[1], 1);  // the frame's first row, first column
  EXPECT_EQ(clipped.ScanLine(2)[1], 2);
  EXPECT_EQ(clipped.ScanLine(0)[1], 3);

  const TLinearBitmap frameOnly = test::LoadFromBytes(PlacedFrameFile(true, 0, 0), "GIF");
  ASSERT_EQ(frameOnly.Width(), 2);
  ASSERT_EQ(frameOnly.Height(), 8);
  EXPECT_EQ(frameOnly.ScanLine(5)[1], 3);
  EXPECT_EQ(frameOnly.ScanLine(7)[0], 2);
}

TEST(GIF, DamagedFilesRaiseBitmapErrors)
{
  const std::vector<uint8_t> file = PlacedFrameFile(true);
  const std::vector<uint8_t> noImage = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, 0x3B};
  const std::vector<std::vector<uint8_t>> damaged = {
    {},
    {'G', 'I', 'F'},
    {'P', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0},
    noImage,
    std::vector<uint8_t>(file.begin(), file.end() - 12),
  };
  for (const auto& bytes : damaged) EXPECT_THROW(test::LoadFromBytes(bytes, "GIF"), ELinearBitmap) << bytes.size();
}

TEST(GIF, StreamFailuresWhileSavingReachTheCaller)
{
  TLinearBitmap picture(64, pf8bit, 64);
  for (int i = 0; i < 64 * 64; ++i) picture.Data()[i] = uint8_t(i * 7);
  uint8_t small[40];
  TMemBlockStream stream(small, sizeof small);
  EXPECT_THROW(picture.SaveToStream(stream, "GIF"), EInOutError);
}

} // namespace
} // namespace vt
