// The codec against libpng both ways: files libpng writes with every colour type, depth and interlace method
// decode to the samples libpng was given, and the files we write decode in libpng to the pixels we wrote.
#include "PngReference.h"

#include "imaging/LinearBitmap.h"
#include "imaging/PngReader.h"
#include "imaging/PngWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace vt {
namespace {

using testing::TBytes;
using testing::TRawPng;

// Runs the codec against libpng in both directions. For reading, random raw pictures are encoded
// by libpng, decoded by our reader and compared sample by sample. For writing, random bitmaps are
// encoded by our writer and decoded by libpng, and the result goes through the same comparison
// with the bitmap as the expected side. Both directions meet in ExpectSamePixels, which takes the
// raw picture, the bitmap and the info that holds the alpha plane. Decode asks for alpha, so that
// plane is there to compare.
TPngImageInfo Decode(const TBytes& file, TLinearBitmap& bitmap) { return testing::DecodeOurs(file, bitmap, true); }
using testing::EncodeOurs;

// The 8-bit value our bitmap holds for a sample: 16-bit samples keep their high byte.
uint8_t Narrow(uint32_t sample, int depth) { return uint8_t(depth == 16 ? sample >> 8 : sample); }

// Size, format and alpha are asserted before the loops, which index rows by them. An ASSERT
// returns from this function only, so the caller goes on after a mismatch. Palette pictures are
// compared by index here; the callers check the colours.
void ExpectSamePixels(const TRawPng& picture, const TLinearBitmap& bitmap, const TPngImageInfo& info)
{
  const int depth = picture.BitDepth;
  const bool truecolor = picture.ColorType == 2 || picture.ColorType == 6;
  const bool hasAlpha = picture.ColorType == 4 || picture.ColorType == 6;
  ASSERT_EQ(bitmap.Width(), int(picture.Width));
  ASSERT_EQ(bitmap.Height(), int(picture.Height));
  // Gray and palette samples up to 8 bits take one byte per pixel, and 16-bit gray keeps both
  // bytes. Truecolor is 24-bit at either depth, so a 16-bit sample of 0x1234 is compared as 0x12.
  ASSERT_EQ(bitmap.PixelFormat(), truecolor ? pf24bit : depth == 16 ? pf16bitGray : pf8bit);
  ASSERT_EQ(info.AlphaChannel != nullptr, hasAlpha);
  for (uint32_t y = 0; y < picture.Height; ++y) {
    const uint8_t* row = bitmap.ScanLine(int(y));
    for (uint32_t x = 0; x < picture.Width; ++x) {
      if (truecolor) {
        // PNG orders channels red, green, blue while the bitmap stores blue first, so channel 0
        // belongs to byte 3 * x + 2.
        ASSERT_EQ(row[3 * x + 2], Narrow(testing::SampleAt(picture, x, y, 0), depth)) << x << "," << y;
        ASSERT_EQ(row[3 * x + 1], Narrow(testing::SampleAt(picture, x, y, 1), depth)) << x << "," << y;
        ASSERT_EQ(row[3 * x], Narrow(testing::SampleAt(picture, x, y, 2), depth)) << x << "," << y;
      } else if (depth == 16) {
        // The bitmap holds the low byte first: 0x34, 0x12 combine to 0x1234.
        ASSERT_EQ(row[2 * x] | row[2 * x + 1] << 8, int(testing::SampleAt(picture, x, y, 0))) << x << "," << y;
      } else {
        // Packed samples are expected unscaled: a 4-bit gray 7 is index 7, and the palette turns
        // it into level 119.
        ASSERT_EQ(row[x], testing::SampleAt(picture, x, y, 0)) << x << "," << y;
      }
      if (hasAlpha) {
        // Alpha is the last channel: 1 for gray with alpha, 3 for truecolor with alpha.
        ASSERT_EQ(info.AlphaChannel->ScanLine(int(y))[x],
                  Narrow(testing::SampleAt(picture, x, y, picture.Samples() - 1), depth)) << x << "," << y;
      }
    }
  }
}

struct TLayout {
  int ColorType;
  int BitDepth;
};

// The 15 pairs of colour type and bit depth that PNG allows.
const TLayout AllLayouts[] = {
  {0, 1}, {0, 2}, {0, 4}, {0, 8}, {0, 16}, {2, 8}, {2, 16}, {3, 1}, {3, 2},
  {3, 4}, {3, 8}, {4, 8}, {4, 16}, {6, 8}, {6, 16},
};

TEST(PngAgainstLibpng, LibpngFilesOfEveryLayoutDecodeToTheirSamples)
{
  uint32_t seed = 1;
  for (const TLayout& layout : AllLayouts) {
    for (int interlace : {0, 1}) {
      // 1x1 leaves six Adam7 passes empty; 37x19 gives every pass a partial last block.
      for (auto [width, height] : {std::pair{1u, 1u}, std::pair{37u, 19u}}) {
        SCOPED_TRACE(::testing::Message() << "colour type " << layout.ColorType << ", depth " << layout.BitDepth
                                          << ", interlace " << interlace << ", " << width << "x" << height);
        // The seed advances with each picture, so the 60 combinations get seeds 1 to 60 and no two
        // share one.
        const TRawPng picture = testing::RandomPicture(width, height, layout.ColorType, layout.BitDepth, interlace, seed++);
        // Small IDAT chunks, so that rows, the zlib stream's end and its trailer cross chunk boundaries.
        const TBytes file = testing::EncodeWithLibpng(picture, 61);
        TLinearBitmap bitmap;
        const TPngImageInfo info = Decode(file, bitmap);
        EXPECT_EQ(info.BitDepth, layout.BitDepth);
        ExpectSamePixels(picture, bitmap, info);
        if (layout.ColorType == 3) {
          for (size_t i = 0; i < picture.Palette.size(); i += 3) {
            EXPECT_EQ(bitmap.Palette()[i], picture.Palette[i + 2]);
            EXPECT_EQ(bitmap.Palette()[i + 1], picture.Palette[i + 1]);
            EXPECT_EQ(bitmap.Palette()[i + 2], picture.Palette[i]);
          }
          // Red of entry 255, so this relies on RandomPicture not giving that entry a red value,
          // even at 8 bits.
          EXPECT_EQ(bitmap.Palette()[PaletteBytes - 1], 0) << "entries not given are black";
        }
      }
    }
  }
}

TEST(PngAgainstLibpng, LowGrayDepthsSpreadTheirLevels)
{
  struct Case { int depth; int entry; int level; };
  // The level is entry * 255 / (2^depth - 1): entry 2 at 2 bits gives 2 * 255 / 3 = 170. Entry 16
  // lies just past the last 4-bit level and stays 0.
  const Case cases[] = {{1, 1, 255}, {2, 1, 85}, {2, 2, 170}, {4, 7, 119}, {4, 15, 255}, {4, 16, 0}};
  for (const Case& c : cases) {
    const TRawPng picture = testing::RandomPicture(4, 4, 0, c.depth, 0, 3);
    TLinearBitmap bitmap;
    Decode(testing::EncodeWithLibpng(picture), bitmap);
    EXPECT_EQ(bitmap.Palette()[3 * c.entry], c.level) << "depth " << c.depth << " entry " << c.entry;
  }
}

// Pictures for the writer: random pixels, and a palette that is not gray.
TLinearBitmap RandomBitmap(int width, int height, TPixelFormat format, uint32_t seed, int indexLimit = 256)
{
  // indexLimit bounds palette indices only: a limit of 16 gives 0 to 15, which fit in 4 bits.
  std::mt19937 random(seed);
  TLinearBitmap bitmap(width, format, height);
  for (int y = 0; y < height; ++y)
    for (int i = 0; i < width * bitmap.BytesPerPixel(); ++i)
      bitmap.ScanLine(y)[i] = uint8_t(format == pf8bit ? random() % indexLimit : random());
  // Setting the lowest bit keeps each byte above 0, so no entry is black.
  if (format == pf8bit)
    for (int i = 0; i < PaletteBytes; ++i) bitmap.Palette()[i] = uint8_t(random() | 1);
  return bitmap;
}

// The info only points at alpha, so that bitmap must outlive the encoding.
TPngSaveInfo WithAlpha(const TLinearBitmap* alpha)
{
  TPngSaveInfo info;
  info.AlphaChannel = alpha;
  return info;
}

TPngSaveInfo WithDepth(int depth)
{
  TPngSaveInfo info;
  info.BitDepth = depth;
  return info;
}

// The gray palette is what makes the writer choose colour type 0 instead of 3.
TLinearBitmap GrayBitmap(int width, int height, uint32_t seed)
{
  TLinearBitmap bitmap = RandomBitmap(width, height, pf8bit, seed);
  bitmap.SetGrayPalette();
  return bitmap;
}

TEST(PngAgainstLibpng, OurFilesDecodeInLibpngToOurPixels)
{
  const TLinearBitmap gray = GrayBitmap(33, 7, 1);
  const TLinearBitmap alpha = GrayBitmap(33, 7, 2);
  struct Case {
    const char* what;
    TLinearBitmap bitmap;
    TPngSaveInfo info;
    int colorType, depth;
  };
  // A limit of 17 allows index 16, which needs five bits, so the writer has to stay at 8. That
  // case relies on seed 10 drawing a 16 among its 231 pixels.
  const Case cases[] = {
    {"palette", RandomBitmap(33, 7, pf8bit, 3), {}, 3, 8},
    {"gray", gray, {}, 0, 8},
    {"gray with alpha", gray, WithAlpha(&alpha), 4, 8},
    {"16-bit gray", RandomBitmap(33, 7, pf16bitGray, 4), {}, 0, 16},
    {"truecolor", RandomBitmap(33, 7, pf24bit, 5), {}, 2, 8},
    {"truecolor with alpha", RandomBitmap(33, 7, pf24bit, 6), WithAlpha(&alpha), 6, 8},
    {"palette packed to 1 bit", RandomBitmap(33, 7, pf8bit, 7, 2), WithDepth(1), 3, 1},
    {"palette packed to 2 bits", RandomBitmap(33, 7, pf8bit, 8, 4), WithDepth(2), 3, 2},
    {"palette packed to 4 bits", RandomBitmap(33, 7, pf8bit, 9, 16), WithDepth(4), 3, 4},
    {"4 bits asked, an index too high for them", RandomBitmap(33, 7, pf8bit, 10, 17), WithDepth(4), 3, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TRawPng decoded = testing::DecodeWithLibpng(EncodeOurs(c.bitmap, c.info));
    EXPECT_EQ(decoded.ColorType, c.colorType);
    EXPECT_EQ(decoded.BitDepth, c.depth);
    // Takes the place of a reader's result, so that ExpectSamePixels serves this direction too.
    // The info owns its alpha plane, hence the copy.
    TPngImageInfo expectedInfo;
    if (c.info.AlphaChannel) expectedInfo.AlphaChannel = std::make_unique<TLinearBitmap>(*c.info.AlphaChannel);
    ExpectSamePixels(decoded, c.bitmap, expectedInfo);
    if (c.colorType == 3) {
      ASSERT_GE(decoded.Palette.size(), 3u);
      for (size_t i = 0; i < decoded.Palette.size(); i += 3)
        ASSERT_EQ(decoded.Palette[i], c.bitmap.Palette()[i + 2]) << "entry " << i / 3;
    }
  }
}

TEST(PngAgainstLibpng, OurOwnFilesReadBackUnchanged)
{
  const TLinearBitmap bitmap = RandomBitmap(301, 17, pf24bit, 11);
  const TLinearBitmap alpha = GrayBitmap(301, 17, 12);
  // MNG output stores colour differences in place of red and blue, so the second pass also tests
  // that the reader undoes them.
  for (bool mng : {false, true}) {
    TLinearBitmap back;
    const TPngImageInfo info = Decode(EncodeOurs(bitmap, WithAlpha(&alpha), mng), back);
    ASSERT_EQ(back.PixelFormat(), pf24bit);
    for (int y = 0; y < bitmap.Height(); ++y) {
      // Compares 3 * 301 = 903 bytes, the pixels alone, whatever the row's stride.
      ASSERT_EQ(0, std::memcmp(back.ScanLine(y), bitmap.ScanLine(y), size_t(3 * bitmap.Width()))) << "row " << y;
      ASSERT_EQ(0, std::memcmp(info.AlphaChannel->ScanLine(y), alpha.ScanLine(y), size_t(alpha.Width())));
    }
  }
}

} // namespace
} // namespace vt
