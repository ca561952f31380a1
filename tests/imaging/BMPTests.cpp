// Bitmap files: every bit depth, both header kinds, run-length encodings, Windows 2.x bitmaps and writing.
#include "ImageTestSupport.h"

#include "foundation/Errors.h"
#include "foundation/InputLimits.h"
#include "imaging/BMPLoader.h"
#include "imaging/UniDIB.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

namespace vt {
namespace {

using test::TBytes;

constexpr uint32_t Black = 0x000000, Red = 0x0000FF, Green = 0x00FF00, Blue = 0xFF0000;
// The 3 x 2 test picture: top row red, green, blue; bottom row blue, black, red.
const std::vector<uint32_t> Picture = {Red, Green, Blue, Blue, Black, Red};
// Colour table entries (blue, green, red, 0): black, red, green, blue. The picture's indices are 1 2 3 / 3 0 1.
const std::vector<uint8_t> Table = {0, 0, 0, 0, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0};

// A file with an information header (40 bytes) or a core header (12 bytes); height < 0 means top-down rows.
std::vector<uint8_t> BitmapFile(int headerSize, int width, int height, int bits, int compression,
                                const std::vector<uint8_t>& table, const std::vector<uint8_t>& pixels)
{
  TBytes file;
  const int dataOffset = 14 + headerSize + int(table.size());
  file.U16(19778).U32(dataOffset + int64_t(pixels.size())).U32(0).U32(dataOffset);
  if (headerSize == 12) {
    file.U32(12).U16(width).U16(height).U16(1).U16(bits);
  } else {
    file.U32(headerSize).U32(width).U32(height).U16(1).U16(bits).U32(compression).U32(int64_t(pixels.size()));
    file.U32(0).U32(0).U32(int64_t(table.size() / 4)).U32(0);  // resolution, colours used, important colours
    while (file.Size() < size_t(14 + headerSize)) file.U8({0});
  }
  return file.Append(table).Append(pixels).data;
}

TLinearBitmap Read(const std::vector<uint8_t>& file)
{
  return test::LoadFromBytes(file, "BMP");
}

TEST(BMP, ReadsEveryDepthAndHeaderKind)
{
  std::vector<uint8_t> coreTable;  // 3-byte entries
  for (size_t i = 0; i < Table.size(); i += 4) coreTable.insert(coreTable.end(), &Table[i], &Table[i] + 3);
  coreTable.resize(3 * 256);  // a core header has no colour count: the table is full
  struct Case { const char* name; std::vector<uint8_t> file; TPixelFormat format; };
  const Case cases[] = {
    {"8 bit", BitmapFile(40, 3, 2, 8, 0, Table, {3, 0, 1, 0, 1, 2, 3, 0}), pf8bit},
    {"8 bit top-down", BitmapFile(40, 3, -2, 8, 0, Table, {1, 2, 3, 0, 3, 0, 1, 0}), pf8bit},
    {"4 bit", BitmapFile(40, 3, 2, 4, 0, Table, {0x30, 0x10, 0, 0, 0x12, 0x30, 0, 0}), pf8bit},
    {"core header 8 bit", BitmapFile(12, 3, 2, 8, 0, coreTable, {3, 0, 1, 0, 1, 2, 3, 0}), pf8bit},
    {"16 bit", BitmapFile(40, 3, 2, 16, 0, {}, {0x1F, 0, 0, 0, 0, 0x7C, 0, 0, 0, 0x7C, 0xE0, 0x03, 0x1F, 0, 0, 0}),
     pf24bit},
    {"24 bit", BitmapFile(40, 3, 2, 24, 0, {}, {255, 0, 0, 0, 0, 0, 0, 0, 255, 0, 0, 0,
                                                0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 0, 0}), pf24bit},
    // The masks follow the 40-byte header, before the pixels: here red in the high byte (blue, green, red, 0).
    {"32 bit bit fields", BitmapFile(40, 3, 2, 32, 3, TBytes().U32(0xFF0000).U32(0xFF00).U32(0xFF).data,
                                     {255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 0,
                                      0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0}), pf24bit},
    {"RLE8", BitmapFile(40, 3, 2, 8, 1, Table, {1, 3, 1, 0, 1, 1, 0, 0, 0, 3, 1, 2, 3, 0, 0, 1}), pf8bit},
    // Bottom row absolute 0,3 in two bytes (no padding), top row a run of two nibbles and one of one.
    {"RLE4", BitmapFile(40, 3, 2, 4, 2, Table, {0, 3, 0x30, 0x10, 0, 0, 2, 0x12, 1, 0x30, 0, 1}), pf8bit},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TLinearBitmap bitmap = Read(c.file);
    EXPECT_EQ(bitmap.PixelFormat(), c.format);
    EXPECT_EQ(test::Colors(bitmap), Picture);
  }
}

// The test picture in a bit-field layout: each channel scaled into its mask, rows bottom-up and padded.
std::vector<uint8_t> MaskedPixels(int bits, const std::array<uint32_t, 4>& masks)
{
  const auto place = [](uint8_t value, uint32_t mask) -> uint32_t {
    if (mask == 0) return 0;
    const int shift = std::countr_zero(mask);
    return uint32_t(uint64_t(value) * (mask >> shift) / 255) << shift;
  };
  std::vector<uint8_t> pixels;
  for (int y = 1; y >= 0; --y) {
    const size_t rowStart = pixels.size();
    for (int x = 0; x < 3; ++x) {
      const uint32_t c = Picture[size_t(3 * y + x)];
      const uint32_t v = place(RedOf(c), masks[0]) | place(GreenOf(c), masks[1]) | place(BlueOf(c), masks[2]) |
                         place(255, masks[3]);
      for (int i = 0; i < bits / 8; ++i) pixels.push_back(uint8_t(v >> (8 * i)));
    }
    while ((pixels.size() - rowStart) % 4 != 0) pixels.push_back(0);
  }
  return pixels;
}

// A file whose header holds its masks (52 bytes and longer): red, green, blue at 40, alpha at 52.
std::vector<uint8_t> MaskedFile(int headerSize, int bits, int compression, const std::array<uint32_t, 4>& masks,
                                const std::vector<uint8_t>& table, const std::vector<uint8_t>& pixels)
{
  std::vector<uint8_t> file = BitmapFile(headerSize, 3, 2, bits, compression, table, pixels);
  for (int i = 0; i < (headerSize > 52 ? 4 : 3); ++i)
    for (int b = 0; b < 4; ++b) file[size_t(14 + 40 + 4 * i + b)] = uint8_t(masks[size_t(i)] >> (8 * b));
  return file;
}

TEST(BMP, ReadsTheLongerHeadersAndTheirBitFieldLayouts)
{
  using TMasks = std::array<uint32_t, 4>;
  const TMasks rgb555 = {0x7C00, 0x03E0, 0x001F, 0}, rgb565 = {0xF800, 0x07E0, 0x001F, 0};
  const TMasks argb4444 = {0x0F00, 0x00F0, 0x000F, 0xF000}, xbgr = {0x0000FF, 0x00FF00, 0xFF0000, 0};
  const TMasks rgba = {0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF};
  const TMasks deep = {0x3FF00000, 0x000FFC00, 0x000003FF, 0xC0000000};  // 10 bits a channel, 2 of alpha
  // Masks in a header whose compression is not bit fields say nothing: the pixels are plain.
  const TMasks ignored = {0xFF, 0xFF00, 0xFF0000, 0};
  struct Case { const char* name; std::vector<uint8_t> file; };
  const Case cases[] = {
    {"52 bytes, 5-6-5", MaskedFile(52, 16, 3, rgb565, {}, MaskedPixels(16, rgb565))},
    {"56 bytes, 4-4-4-4 with alpha", MaskedFile(56, 16, 3, argb4444, {}, MaskedPixels(16, argb4444))},
    {"108 bytes, 5-5-5", MaskedFile(108, 16, 3, rgb555, {}, MaskedPixels(16, rgb555))},
    {"108 bytes, red in the low byte", MaskedFile(108, 32, 3, xbgr, {}, MaskedPixels(32, xbgr))},
    {"124 bytes, alpha in the low byte", MaskedFile(124, 32, 3, rgba, {}, MaskedPixels(32, rgba))},
    {"124 bytes, ten bits a channel", MaskedFile(124, 32, 3, deep, {}, MaskedPixels(32, deep))},
    {"124 bytes, uncompressed 24 bits", MaskedFile(124, 24, 0, ignored, {}, MaskedPixels(24, {0xFF0000, 0xFF00, 0xFF, 0}))},
    {"108 bytes, 8 bits with a table", MaskedFile(108, 8, 0, ignored, Table, {3, 0, 1, 0, 1, 2, 3, 0})},
    {"40 bytes, 5-6-5 masks after it", BitmapFile(40, 3, 2, 16, 3, TBytes().U32(0xF800).U32(0x07E0).U32(0x1F).data,
                                                  MaskedPixels(16, rgb565))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(test::Colors(Read(c.file)), Picture);
    // The same bitmap without its file header, as the clipboard holds it.
    TLinearBitmap packed;
    packed.FromDIB(c.file.data() + 14, c.file.size() - 14);
    EXPECT_EQ(test::Colors(packed), Picture);
  }
}

// Files as another program writes them, when the machine has ImageMagick: it writes 124-byte headers, with
// bit fields for 16 bits and for 32 bits with alpha.
TEST(BMP, ReadsWhatImageMagickWrites)
{
  if (std::system("command -v convert > /dev/null 2>&1") != 0) GTEST_SKIP() << "ImageMagick is not installed";
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("vt-bmp-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  {
    std::ofstream ppm(folder / "picture.ppm");
    ppm << "P3\n3 2\n255\n255 0 0  0 255 0  0 0 255\n0 0 255  0 0 0  255 0 0\n";
  }
  const char* variants[] = {"", "-define bmp:subtype=RGB565", "-define bmp:subtype=RGB555",
                            "-alpha on -define bmp:subtype=ARGB8888", "-type Palette"};
  for (const char* options : variants) {
    SCOPED_TRACE(options);
    const std::filesystem::path out = folder / "picture.bmp";
    const std::string command = "convert '" + (folder / "picture.ppm").string() + "' " + options + " '" + out.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(out, std::ios::binary);
    const std::vector<uint8_t> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(test::Colors(Read(file)), Picture);
  }
  std::filesystem::remove_all(folder);
}

TEST(BMP, OneBitPictures)
{
  // Information header with a table: black and red; indices 1 0 1 over 0 1 0.
  const TLinearBitmap withTable =
      Read(BitmapFile(40, 3, 2, 1, 0, {0, 0, 0, 0, 0, 0, 255, 0}, {0x40, 0, 0, 0, 0xA0, 0, 0, 0}));
  EXPECT_EQ(test::Colors(withTable), (std::vector<uint32_t>{Red, Black, Red, Black, Red, Black}));

  // A Windows 2.x device-dependent bitmap has no table: black and white. Two bytes per row.
  const std::vector<uint8_t> windows2 = TBytes().U16(0).U16(3).U16(2).U16(2).U8({1, 1}).U8({0x40, 0, 0xA0, 0}).data;
  EXPECT_EQ(test::Colors(Read(windows2)),
            (std::vector<uint32_t>{0xFFFFFF, Black, 0xFFFFFF, Black, 0xFFFFFF, Black}));
}

TEST(BMP, Rle4AbsoluteRunsSkipTheirPadding)
{
  // Bottom row: 0,5 with 12 34 50 and a padding 00; the top row a run of five 1s.
  const std::vector<uint8_t> pixels = {0, 5, 0x12, 0x34, 0x50, 0x00, 0, 0, 5, 0x11, 0, 1};
  std::vector<uint8_t> table(16 * 4, 0);
  for (int i = 0; i < 16; ++i) table[4 * i] = uint8_t(i);  // entry i has blue i
  const TLinearBitmap bitmap = Read(BitmapFile(40, 5, 2, 4, 2, table, pixels));
  for (int x = 0; x < 5; ++x) {
    EXPECT_EQ(bitmap.ScanLine(1)[x], x + 1);
    EXPECT_EQ(bitmap.ScanLine(0)[x], 1);
  }
}

TEST(BMP, RunsAndDeltasAreClippedToTheImage)
{
  // A run of 200 in a 3-pixel row, a delta far past the right edge, then a run on the next row.
  const std::vector<uint8_t> pixels = {200, 1, 0, 2, 250, 0, 2, 2, 0, 0, 1, 3, 0, 2, 9, 9, 1, 2, 0, 1};
  const TLinearBitmap bitmap = Read(BitmapFile(40, 3, 2, 8, 1, Table, pixels));
  EXPECT_EQ(test::Colors(bitmap), (std::vector<uint32_t>{Blue, Black, Black, Red, Red, Red}));
}

TEST(BMP, RefusesWhatItCannotRead)
{
  const std::vector<uint8_t> eightBit = BitmapFile(40, 3, 2, 8, 0, Table, {3, 0, 1, 0, 1, 2, 3, 0});
  std::vector<uint8_t> truncated(eightBit.begin(), eightBit.end() - 1);
  std::vector<uint8_t> huge = BitmapFile(40, 3, 2, 8, 1, Table, {0, 1});
  huge[18] = huge[19] = huge[20] = huge[22] = huge[23] = huge[24] = 0xFF;  // 16 M x 16 M pixels, RLE8
  struct Case { const char* name; std::vector<uint8_t> file; int result; };
  const Case cases[] = {
    {"100-byte header", BitmapFile(100, 3, 2, 8, 0, Table, {3, 0, 1, 0, 1, 2, 3, 0}), dibUnsupported},
    {"OS/2 Huffman compression", BitmapFile(64, 3, 2, 1, 3, {}, {0, 1}), dibUnsupported},
    {"bit fields for 24 bits", BitmapFile(40, 3, 2, 24, 3, TBytes().U32(0xFF).U32(0xFF00).U32(0xFF0000).data, {}),
     dibUnsupported},
    {"signature", TBytes().U16(0x4D42 + 1).U32(0).U32(0).U32(0).data, dibUnsupported},
    {"two planes", TBytes().U16(0).U16(3).U16(2).U16(2).U8({2, 1}).U8({0, 0, 0, 0}).data, dibUnsupported},
    {"RLE8 with 4 bits", BitmapFile(40, 3, 2, 4, 1, Table, {0, 1}), dibUnsupported},
    {"JPEG compression", BitmapFile(40, 3, 2, 24, 4, {}, {0, 1}), dibUnsupported},
    {"7 bits", BitmapFile(40, 3, 2, 7, 0, {}, {0, 1}), dibUnsupported},
    {"truncated rows", truncated, dibReadError},
    {"truncated header", std::vector<uint8_t>(eightBit.begin(), eightBit.begin() + 30), dibReadError},
    {"truncated run-length data", BitmapFile(40, 3, 2, 8, 1, Table, {1, 3, 0}), dibReadError},
    {"zero width", BitmapFile(40, 0, 2, 8, 0, Table, {}), dibFailed},
    {"row shorter than its pixels", TBytes().U16(0).U16(30).U16(1).U16(1).U8({1, 1}).U8({0, 0}).data, dibFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TMemBlockStream stream(static_cast<const void*>(c.file.data()), int64_t(c.file.size()));
    std::unique_ptr<TUniDIB> dib;
    EXPECT_EQ(ReadDIB(stream, dib), c.result);
    EXPECT_EQ(dib, nullptr);
    try {
      Read(c.file);
      ADD_FAILURE() << "loaded";
    } catch (const EUnsupportedFileFormat& e) {
      EXPECT_STREQ(e.what(), "Unsupported file format");
    }
  }
  // Beyond the picture limit: its own result, and its own message.
  TMemBlockStream stream(static_cast<const void*>(huge.data()), int64_t(huge.size()));
  std::unique_ptr<TUniDIB> dib;
  EXPECT_EQ(ReadDIB(stream, dib), dibTooLarge);
  EXPECT_THROW(Read(huge), EPictureTooLarge);
}

TEST(BMP, WritesWhatItReads)
{
  TLinearBitmap indexed(3, pf8bit, 2);
  for (int i = 0; i < PaletteBytes; ++i) indexed.Palette()[i] = uint8_t(255 - i % 256);
  for (int i = 0; i < 6; ++i) indexed.ScanLine(i / 3)[i % 3] = uint8_t(40 * i);
  const std::vector<uint8_t> file = test::SaveToBytes(indexed, "bmp");
  EXPECT_EQ(file.size(), 1078u + 2 * 4);
  EXPECT_EQ(file[10], 1078 & 0xFF);
  EXPECT_EQ(file[11], 1078 >> 8);
  const TLinearBitmap back = Read(file);
  ASSERT_EQ(back.PixelFormat(), pf8bit);
  EXPECT_EQ(test::Colors(back), test::Colors(indexed));

  for (TPixelFormat format : {pf24bit, pf32bit}) {
    TLinearBitmap color(5, format, 3);
    for (int i = 0; i < 15; ++i) color.SetPixel(i % 5, i / 5, 0x10305 * uint32_t(i + 1));
    const std::vector<uint8_t> colorFile = test::SaveToBytes(color, "BMP");
    EXPECT_EQ(colorFile[28], 8 * BytesPerPixelOf(format));
    EXPECT_EQ(test::Colors(Read(colorFile)), test::Colors(color));
  }

  TLinearBitmap gray(2, pf16bitGray, 1);
  gray.Fill(0x80);
  const TLinearBitmap grayBack = Read(test::SaveToBytes(gray, "BMP"));
  EXPECT_EQ(grayBack.PixelFormat(), pf8bit);
  EXPECT_EQ(grayBack.GetPixel(1, 0), 0x808080u);
}

TEST(BMP, PackedDIBsRoundTrip)
{
  TLinearBitmap color(3, pf24bit, 2);
  for (int i = 0; i < 6; ++i) color.SetPixel(i % 3, i / 3, Picture[i]);
  const std::vector<uint8_t> block = color.ToDIB();
  TLinearBitmap back;
  back.FromDIB(block.data(), block.size());
  EXPECT_EQ(test::Colors(back), Picture);
  EXPECT_THROW(back.FromDIB(block.data(), 20), EUnsupportedFileFormat);
}

} // namespace
} // namespace vt
