// Icons and cursors: image depths with their masks, PNG-compressed images, the reading modes, hot spots,
// damaged directories and writing.
#include "ImageTestSupport.h"

#include "foundation/Errors.h"
#include "imaging/BitmapLoader.h"
#include "imaging/ICOLoader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

namespace vt {
namespace {

using test::TBytes;

// Colours hold blue in the high byte and red in the low one. Magenta is also the transparent
// colour these tests expect in the handler, so it stands for a hidden pixel in every expected
// picture.
constexpr uint32_t Magenta = 0xFF00FF, Red = 0x0000FF, Green = 0x00FF00;

// Returns the one registered handler, so a mode, hot spot or transparent colour set through it
// stays for later tests until something sets it again. The cast throws if the loader found has
// another type.
TICOLoader& Icons()
{
  return dynamic_cast<TICOLoader&>(BitmapLoaders().FindLoader("ICO"));
}

// One image of a file with the two 16-bit fields of its directory entry, which hold the hot spot
// when the file is a cursor.
struct TImageData {
  std::vector<uint8_t> bytes;
  int hotX = 1, hotY = 0;  // planes and bit count fields of an icon
};

// Builds a whole file: 6 header bytes, one 16-byte entry per image, then the image data in the
// same order. Type 1 is an icon and 2 a cursor.
std::vector<uint8_t> IconFile(int type, const std::vector<TImageData>& images)
{
  TBytes file;
  file.U16(0).U16(type).U16(int(images.size()));
  // Data starts behind the directory: at 22 for one image, which is why later tests patch bytes at
  // 22 + n, and at 38 for two.
  int64_t offset = 6 + 16 * int64_t(images.size());
  for (const TImageData& image : images) {
    // Every entry claims 16 x 16 whatever the image holds; the tests expect 2 x 2 or 2 x 1
    // pictures, so the size has to come from the image itself.
    file.U8({16, 16, 0, 0}).U16(image.hotX).U16(image.hotY).U32(int64_t(image.bytes.size())).U32(offset);
    offset += int64_t(image.bytes.size());
  }
  for (const TImageData& image : images) file.Append(image.bytes);
  return file.data;
}

// A 2 x 2 icon bitmap: information header (height doubled), table, colour rows and mask rows as given.
std::vector<uint8_t> IconBitmap(int bits, int tableEntries, const std::vector<uint8_t>& table,
                                const std::vector<uint8_t>& colorRows, const std::vector<uint8_t>& maskRows)
{
  TBytes dib;
  // The height 4 counts two colour rows and two mask rows. The bit count lands at offset 14 of
  // these 40 bytes. Callers pad each row to 4 bytes themselves.
  dib.U32(40).U32(2).U32(4).U16(1).U16(bits).U32(0).U32(0).U32(0).U32(0).U32(tableEntries).U32(0);
  return dib.Append(table).Append(colorRows).Append(maskRows).data;
}

// Masks of a 2 x 2 image, bottom row first: only the top-left pixel hidden.
const std::vector<uint8_t> TopLeftMask = {0, 0, 0, 0, 0x80, 0, 0, 0};

// The mode belongs to the shared handler, so it is set for this one load and then put back for the
// tests that follow.
TLinearBitmap ReadIcon(const std::vector<uint8_t>& file, int mode = TICOLoader::ReadFirstImage)
{
  Icons().ReadingMode = mode;
  TLinearBitmap bitmap = test::LoadFromBytes(file, "ICO");
  Icons().ReadingMode = TICOLoader::ReadFirstImage;
  return bitmap;
}

// Passes only for an ELinearBitmap with exactly this text. Any other exception type leaves the
// function and fails the test.
void ExpectIconError(const std::vector<uint8_t>& file, const char* text)
{
  try {
    ReadIcon(file);
    ADD_FAILURE() << "loaded";
  } catch (const ELinearBitmap& e) {
    EXPECT_STREQ(e.what(), text);
  }
}

TEST(ICO, MaskedPixelsTakeTheTransparentColourAtEveryDepth)
{
  // Table entries: 0 red, 1 green (blue, green, red, 0).
  const std::vector<uint8_t> redGreen = {0, 0, 255, 0, 0, 255, 0, 0};
  std::vector<uint8_t> fullTable(1024, 0);
  std::copy(redGreen.begin(), redGreen.end(), fullTable.begin());
  std::vector<uint8_t> withMagenta = fullTable;
  // Entries are blue, green, red, 0, so bytes 28 and 30 set blue and red of entry 7, which makes
  // it magenta.
  withMagenta[4 * 7] = withMagenta[4 * 7 + 2] = 255;  // entry 7 is the transparent colour

  struct Case {
    const char* name;
    std::vector<uint8_t> image;
    TPixelFormat format;
    int maskedIndex;  // the index of the hidden pixel in an 8-bit result
  };
  // Data rows come bottom first. At 1 bit, 0x80 gives the bottom pixels 1 0 and 0x40 the top
  // pixels 0 1. Hidden pixels become index 255 after widening from 1 or 4 bits, or an existing
  // magenta entry at 8 bits; a full table without magenta gives a 24-bit result.
  const Case cases[] = {
    // Pixels: top row 0 1, bottom row 1 0.
    {"1 bit", IconBitmap(1, 2, redGreen, {0x80, 0, 0, 0, 0x40, 0, 0, 0}, TopLeftMask), pf8bit, 255},
    {"4 bit", IconBitmap(4, 2, redGreen, {0x10, 0, 0, 0, 0x01, 0, 0, 0}, TopLeftMask), pf8bit, 255},
    {"8 bit with the colour", IconBitmap(8, 256, withMagenta, {1, 0, 0, 0, 0, 1, 0, 0}, TopLeftMask), pf8bit, 7},
    {"8 bit without it", IconBitmap(8, 256, fullTable, {1, 0, 0, 0, 0, 1, 0, 0}, TopLeftMask), pf24bit, -1},
    {"24 bit", IconBitmap(24, 0, {}, {0, 255, 0, 0, 0, 255, 0, 0, 0, 0, 255, 0, 255, 0, 0, 0}, TopLeftMask),
     pf24bit, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TLinearBitmap bitmap = ReadIcon(IconFile(1, {{c.image}}));
    ASSERT_EQ(bitmap.PixelFormat(), c.format);
    // Unmasked, the picture reads red, green, green, red from the top left; the mask replaces only
    // the first.
    EXPECT_EQ(test::Colors(bitmap), (std::vector<uint32_t>{Magenta, Green, Green, Red}));
    if (c.maskedIndex >= 0) {
      EXPECT_EQ(bitmap.ScanLine(0)[0], c.maskedIndex);
    }
  }
}

TEST(ICO, ThirtyTwoBitImagesKeepTheirAlpha)
{
  // Bottom row first, each pixel blue, green, red, alpha: green 128 and red 255, then red 10 and
  // green 0 on top.
  const std::vector<uint8_t> rows = {0, 255, 0, 128, 0, 0, 255, 255, 0, 0, 255, 10, 0, 255, 0, 0};
  const TLinearBitmap bitmap = ReadIcon(IconFile(1, {{IconBitmap(32, 0, {}, rows, TopLeftMask)}}));
  ASSERT_EQ(bitmap.PixelFormat(), pf32bit);
  EXPECT_EQ(bitmap.GetPixel(0, 0), Magenta);
  // The mask changes the colour of the top-left pixel to magenta, but its alpha of 10 stays.
  EXPECT_EQ(bitmap.ScanLine(0)[3], 10);
  EXPECT_EQ(bitmap.ScanLine(1)[7], 255);
  EXPECT_EQ(bitmap.GetPixel(1, 1), Red);
}

// Bitwise CRC-32 as PNG uses it, lowest bit first, with the register inverted at the start and the
// end.
uint32_t Crc32(const std::vector<uint8_t>& bytes, size_t from)
{
  uint32_t crc = 0xFFFFFFFF;
  for (size_t i = from; i < bytes.size(); ++i) {
    crc ^= bytes[i];
    for (int k = 0; k < 8; ++k) crc = crc >> 1 ^ (crc & 1 ? 0xEDB88320 : 0);
  }
  return ~crc;
}

void PutChunk(TBytes& png, const char* type, const std::vector<uint8_t>& data)
{
  // PNG numbers are big-endian while the icon fields are little-endian, so the bytes are spelled
  // out here. The length counts the data only; the checksum below covers type and data.
  png.U8({int(data.size() >> 24), int(data.size() >> 16 & 255), int(data.size() >> 8 & 255), int(data.size() & 255)});
  TBytes body;
  body.U8({type[0], type[1], type[2], type[3]}).Append(data);
  const uint32_t crc = Crc32(body.data, 0);
  png.Append(body.data).U8({int(crc >> 24), int(crc >> 16 & 255), int(crc >> 8 & 255), int(crc & 255)});
}

// A 2 x 1 RGBA PNG (red opaque, green fully transparent) with its pixels in a stored DEFLATE block.
std::vector<uint8_t> TinyRgbaPng()
{
  // One row: filter byte 0, then red with alpha 255 and green with alpha 0, 9 bytes in all.
  const std::vector<uint8_t> raw = {0, 255, 0, 0, 255, 0, 255, 0, 0};
  uint32_t a = 1, b = 0;
  // Adler-32 of the uncompressed bytes; b must add the a just updated, so the order of the two
  // assignments matters.
  for (uint8_t v : raw) a = (a + v) % 65521, b = (b + a) % 65521;
  const uint32_t adler = b << 16 | a;
  TBytes zlib;
  // After the two zlib header bytes, 1 marks a final stored block. Its length 9 is followed by the
  // complement 0xFFF6, both little-endian, and then the bytes as they are.
  zlib.U8({0x78, 0x01, 1}).U16(int(raw.size())).U16(int(~raw.size() & 0xFFFF)).Append(raw);
  zlib.U8({int(adler >> 24), int(adler >> 16 & 255), int(adler >> 8 & 255), int(adler & 255)});
  TBytes png;
  png.U8({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A});
  PutChunk(png, "IHDR", {0, 0, 0, 2, 0, 0, 0, 1, 8, 6, 0, 0, 0});
  PutChunk(png, "IDAT", zlib.data);
  PutChunk(png, "IEND", {});
  return png.data;
}

TEST(ICO, PngImagesBecome32BitWithTheirAlphaAsMask)
{
  const TLinearBitmap bitmap = ReadIcon(IconFile(1, {{TinyRgbaPng()}}));
  ASSERT_EQ(bitmap.PixelFormat(), pf32bit);
  EXPECT_EQ(bitmap.GetPixel(0, 0), Red);
  EXPECT_EQ(bitmap.ScanLine(0)[3], 255);
  // The PNG has no mask rows, so alpha 0 alone hides the green pixel and turns it magenta.
  EXPECT_EQ(bitmap.GetPixel(1, 0), Magenta);
  EXPECT_EQ(bitmap.ScanLine(0)[7], 0);
}

TEST(ICO, ModeOneStacksEveryImageAndCursorsReportTheirHotSpot)
{
  const std::vector<uint8_t> redGreen = {0, 0, 255, 0, 0, 255, 0, 0};
  const TImageData small{IconBitmap(1, 2, redGreen, {0x80, 0, 0, 0, 0x40, 0, 0, 0}, TopLeftMask), 5, 9};
  const TImageData png{TinyRgbaPng(), 1, 1};
  const std::vector<uint8_t> file = IconFile(2, {small, png});
  const TLinearBitmap stacked = ReadIcon(file, TICOLoader::ReadAllImages);
  ASSERT_EQ(stacked.PixelFormat(), pf24bit);
  ASSERT_EQ(stacked.Width(), 2);
  // The 2-row image, a gap of 4 rows, then the 1-row PNG, whose pixels are therefore in row 6.
  ASSERT_EQ(stacked.Height(), 2 + 4 + 1);
  EXPECT_EQ(stacked.GetPixel(1, 0), Green);
  for (int y = 2; y < 6; ++y) EXPECT_EQ(stacked.GetPixel(0, y), Magenta);  // the gap
  EXPECT_EQ(stacked.GetPixel(0, 6), Red);
  // The hot spot is that of the first image, not the PNG's (1, 1): x in the low 16 bits, y in the
  // high ones, 589829 here.
  EXPECT_EQ(Icons().HotSpot.load(), 5u | 9u << 16);

  const TLinearBitmap first = ReadIcon(file);
  EXPECT_EQ(first.Height(), 2);
}

TEST(ICO, AChooserPicksOneOfSeveralImagesOnItsOwnThread)
{
  const std::vector<uint8_t> redGreen = {0, 0, 255, 0, 0, 255, 0, 0};
  const TImageData small{IconBitmap(1, 2, redGreen, {0x80, 0, 0, 0, 0x40, 0, 0, 0}, TopLeftMask)};
  const std::vector<uint8_t> two = IconFile(1, {small, {TinyRgbaPng()}});
  const std::vector<uint8_t> one = IconFile(1, {small});

  std::vector<TIconEntry> listed;
  uint32_t shownOn = 0;
  int asked = 0;
  int answer = 1;
  TLinearBitmap fromWorker;
  {
    // While this object lives, loads on this thread ask the callback. It captures the locals above
    // by reference, so they are declared outside the block and outlive it.
    TIconChoice choice([&](const TIconImages& images, uint32_t& transparent) {
      ++asked;
      listed.clear();
      for (int i = 0; i < images.Count(); ++i) listed.push_back(images.Entry(i));
      TLinearBitmap preview;
      // Drawn before the colour is changed, so the hidden top-left pixel shows the handler's
      // magenta.
      images.Draw(0, transparent, preview);
      shownOn = preview.GetPixel(0, 0);
      transparent = 0xFFFFFF;  // the user picked white
      return answer;
    });
    EXPECT_EQ(Icons().ReadingMode.load(), TICOLoader::ReadChosenImage);
    const TLinearBitmap chosen = test::LoadFromBytes(two, "ICO");
    EXPECT_EQ(chosen.Width(), 2);
    EXPECT_EQ(chosen.Height(), 1) << "the second image";
    EXPECT_EQ(chosen.GetPixel(1, 0), 0xFFFFFFu) << "its transparent pixel in the colour chosen";
    EXPECT_EQ(Icons().TransparentColor.load(), 0xFFFFFFu) << "the handler keeps the colour";
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].Width, 2);
    EXPECT_EQ(listed[0].Height, 2);
    EXPECT_EQ(listed[0].BitCount, 1);
    EXPECT_EQ(listed[1].BitCount, 32);
    EXPECT_FALSE(listed[1].Cursor);
    EXPECT_EQ(shownOn, Magenta) << "previewed on the colour the handler had";

    test::LoadFromBytes(one, "ICO");
    EXPECT_EQ(asked, 1) << "a file of one image asks nothing";
    // A preview on another thread meanwhile reads the first image and asks nobody.
    std::thread worker([&] { fromWorker = test::LoadFromBytes(two, "ICO"); });
    // Joining first makes it valid to read the worker's bitmap and the counter from this thread.
    worker.join();
    EXPECT_EQ(asked, 1);

    // A negative answer cancels the load with EAbort, which callers can tell from a damaged file.
    answer = -1;
    EXPECT_THROW(test::LoadFromBytes(two, "ICO"), EAbort);
  }
  EXPECT_EQ(fromWorker.Height(), 2);
  EXPECT_EQ(Icons().ReadingMode.load(), TICOLoader::ReadFirstImage) << "the mode comes back";
  EXPECT_EQ(test::LoadFromBytes(two, "ICO").Height(), 2) << "and nobody is asked any more";
  // The white picked above stays in the shared handler, and other tests compare hidden pixels with
  // magenta.
  Icons().TransparentColor = Magenta;
}

// Each file breaks one thing in an otherwise valid icon, so that a single check has to catch it.
TEST(ICO, DamagedDirectoriesAndImages)
{
  const std::vector<uint8_t> image = IconBitmap(24, 0, {}, std::vector<uint8_t>(16, 0), TopLeftMask);
  std::vector<uint8_t> pastTheEnd = IconFile(1, {{image}});
  // The entry starts at byte 6, with the byte size at +8 and the offset at +12. The low offset
  // byte goes from 22 to 200, in a file of 86 bytes.
  pastTheEnd[6 + 12] = 200;  // the offset points far beyond the file
  std::vector<uint8_t> hugeSize = IconFile(1, {{image}});
  hugeSize[6 + 11] = 0x7F;   // the byte size claims 2 GiB
  // Keeps the header and 10 of the 16 colour bytes. The entry states 50 bytes too, so only the
  // image's own dimensions show the shortage.
  std::vector<uint8_t> shortRows = IconFile(1, {{std::vector<uint8_t>(image.begin(), image.begin() + 50)}});
  std::vector<uint8_t> wideHeader = IconFile(1, {{image}});
  wideHeader[22 + 5] = wideHeader[22 + 6] = 0x7F;  // width of the bitmap header near 2^31
  ExpectIconError(TBytes().U16(0).U16(1).U16(0).data, "No icons in file");
  ExpectIconError(TBytes().U16(0).U16(3).U16(1).data, "Unsupported file format");
  ExpectIconError(TBytes().U16(0).U16(1).U16(2).data, "Error in bitmap data");  // entries missing
  ExpectIconError(pastTheEnd, "Error in bitmap data");
  ExpectIconError(hugeSize, "Error in bitmap data");
  ExpectIconError(shortRows, "Error in bitmap data");
  ExpectIconError(wideHeader, "Error in bitmap data");
  ExpectIconError(IconFile(1, {{IconBitmap(24, 0, {}, {}, {})}}), "Error in bitmap data");
}

TEST(ICO, WritesOneImageWithItsMask)
{
  TLinearBitmap color(3, pf24bit, 2);
  for (int i = 0; i < 6; ++i) color.SetPixel(i % 3, i / 3, i == 4 ? Magenta : 0x102030u * uint32_t(i + 1));
  const std::vector<uint8_t> file = test::SaveToBytes(color, "ICO");
  EXPECT_EQ(file[2], 1);
  EXPECT_EQ(test::Colors(ReadIcon(file)), test::Colors(color));

  TLinearBitmap indexed(4, pf8bit, 2);
  indexed.Palette()[3 * 9] = 255;  // entry 9: (255, 9, 9) is not gray any more
  std::memset(indexed.Palette() + 3 * 200, 0, 3);
  indexed.Palette()[3 * 200] = indexed.Palette()[3 * 200 + 2] = 255;  // entry 200 is magenta
  // Index 200 is the hidden one; the highest visible index is 15, the last that fits 4 bits.
  const uint8_t pixels[8] = {1, 9, 200, 15, 3, 200, 2, 1};
  for (int i = 0; i < 8; ++i) indexed.ScanLine(i / 4)[i % 4] = pixels[i];
  const std::vector<uint8_t> fourBit = test::SaveToBytes(indexed, "ICO");
  EXPECT_EQ(fourBit[22 + 14], 4);  // only the hidden pixels use entries above 15
  const TLinearBitmap back = ReadIcon(fourBit);
  EXPECT_EQ(test::Colors(back), test::Colors(indexed));

  // One visible pixel with index 16 is enough to need 8 bits.
  indexed.ScanLine(1)[0] = 16;
  const std::vector<uint8_t> eightBit = test::SaveToBytes(indexed, "ICO");
  EXPECT_EQ(eightBit[22 + 14], 8);
  EXPECT_EQ(test::Colors(ReadIcon(eightBit)), test::Colors(indexed));

  // Hot spot (2, 1); writing as CUR puts x at byte 10 and y at byte 12, the fields of the first
  // entry.
  Icons().HotSpot = 2 | 1 << 16;
  const std::vector<uint8_t> cursor = test::SaveToBytes(color, "CUR");
  EXPECT_EQ(cursor[2], 2);
  EXPECT_EQ(cursor[10], 2);
  EXPECT_EQ(cursor[12], 1);
}

TEST(ICO, WritingRefusesLargeImagesAndOtherFormats)
{
  struct Case { int width, height; TPixelFormat format; const char* text; };
  // The first two cases exceed the size in one direction each, in formats that can be written; the
  // last two have a fitting size, so only the format can be refused.
  const Case cases[] = {
    {256, 16, pf24bit, "Image is too large for icon"},
    {16, 300, pf8bit, "Image is too large for icon"},
    {16, 16, pf32bit, "Unsupported pixel format"},
    {16, 16, pf16bitGray, "Unsupported pixel format"},
  };
  for (const Case& c : cases) {
    TLinearBitmap bitmap(c.width, c.format, c.height);
    bitmap.Fill(0);
    try {
      test::SaveToBytes(bitmap, "ICO");
      ADD_FAILURE() << c.text;
    } catch (const ELinearBitmap& e) {
      EXPECT_STREQ(e.what(), c.text);
    }
  }
}

} // namespace
} // namespace vt
