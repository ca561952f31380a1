// Side information (tRNS, gAMA, PLTE, alpha) both ways, the writer's choices that show in the file, MNG,
// and the registry handler's protocol: side information that travels with its picture, alpha per thread.
#include "PngReference.h"

#include "foundation/Errors.h"
#include "foundation/MemStream.h"
#include "foundation/MemStreamBytes.h"
#include "imaging/LinearBitmap.h"
#include "imaging/PNGLoader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

namespace vt {
namespace {

using testing::TBytes;
using testing::TRawPng;

// Follows what a PNG carries besides its pixels, first through the codec and then through the
// loader. The codec tests set one item on a raw picture or save info and check what our reader
// reports or what libpng finds in the written file; some inflate the rows to see the stored bytes.
// The loader tests use streams, where side information has no parameter of its own and must travel
// with the bitmap. Alpha is handed over separately, is used up by one save or one take, and
// belongs to the calling thread, so the order of calls matters.
TRawPng SmallPicture(int colorType, int depth = 8)
{
  return testing::RandomPicture(6, 4, colorType, depth, 0, 5);
}

// Without a bitmap from the caller the pixels go to a local one and are dropped; only the info is
// returned.
TPngImageInfo Load(const TRawPng& picture, bool loadAlpha, TLinearBitmap* bitmap = nullptr)
{
  TLinearBitmap local;
  return testing::DecodeOurs(testing::EncodeWithLibpng(picture), bitmap ? *bitmap : local, loadAlpha);
}

TEST(PngSideInfo, TransparencyByColourType)
{
  TRawPng truecolor = SmallPicture(2);
  // tRNS stores each channel as a big-endian 16-bit value, here red 1, green 2, blue 3. The reader
  // packs them with red lowest: 3 << 16 | 2 << 8 | 1 = 0x030201.
  truecolor.Transparency = {0, 1, 0, 2, 0, 3};
  EXPECT_EQ(Load(truecolor, false).TransparentColor, 0x030201);

  TRawPng deepTruecolor = SmallPicture(2, 16);
  // The same bytes as above, so only the picture's depth can explain the different result; -1
  // stands for no transparent colour.
  deepTruecolor.Transparency = {0, 1, 0, 2, 0, 3};
  EXPECT_EQ(Load(deepTruecolor, false).TransparentColor, -1) << "16-bit colours are ignored";

  TRawPng gray = SmallPicture(0, 16);
  gray.Transparency = {0x12, 0x34};
  EXPECT_EQ(Load(gray, false).TransparentColor, 0x1234);

  TRawPng palette = SmallPicture(3);
  // One alpha value per palette entry, starting at entry 0. Entry 1 is the one with 0, so without
  // alpha it is reported as the transparent index.
  palette.Transparency = {255, 0, 255};
  const TPngImageInfo plain = Load(palette, false);
  EXPECT_EQ(plain.TransparentColor, 1);
  EXPECT_FALSE(plain.PaletteAlpha);

  // With alpha the values are kept, and the pixels get them as an alpha plane.
  TLinearBitmap bitmap;
  const TPngImageInfo withAlpha = Load(palette, true, &bitmap);
  EXPECT_EQ(withAlpha.TransparentColor, -1);
  ASSERT_TRUE(withAlpha.PaletteAlpha);
  EXPECT_EQ((*withAlpha.PaletteAlpha)[1], 0);
  // The file gave values for entries 0 to 2 only; entry 3 shows that the rest are filled in as
  // opaque.
  EXPECT_EQ((*withAlpha.PaletteAlpha)[3], 255);
  ASSERT_TRUE(withAlpha.AlphaChannel);
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x)
      EXPECT_EQ(withAlpha.AlphaChannel->ScanLine(y)[x], bitmap.ScanLine(y)[x] == 1 ? 0 : 255);
}

TEST(PngSideInfo, GammaAndSuggestedPaletteRoundTrip)
{
  TRawPng picture = SmallPicture(6);
  // gAMA holds gamma times 100000, so 45455 is read as 0.45455 and must be written as the same
  // integer.
  picture.Gamma = 45455;
  picture.Palette = {10, 20, 30, 40, 50, 60};
  TLinearBitmap bitmap;
  const TPngImageInfo info = Load(picture, true, &bitmap);
  EXPECT_DOUBLE_EQ(info.Gamma, 0.45455);
  ASSERT_TRUE(info.SuggestedPalette);
  // Entry 0 is (10, 20, 30) in the file, so its blue 30 comes first. Byte 5 is the red of entry 1,
  // which is 40.
  EXPECT_EQ((*info.SuggestedPalette)[0], 30) << "stored as blue, green, red";
  EXPECT_EQ((*info.SuggestedPalette)[5], 40);
  EXPECT_FALSE(Load(picture, false).SuggestedPalette) << "kept only when alpha is asked for";

  // Built from what the reader returned, so the values pass through both directions. No alpha is
  // set, which makes this a plain truecolor file where PLTE is still just a suggestion.
  TPngSaveInfo save;
  save.Gamma = info.Gamma;
  save.SuggestedPalette = info.SuggestedPalette;
  const TRawPng written = testing::DecodeWithLibpng(testing::EncodeOurs(bitmap, save));
  EXPECT_EQ(written.Gamma, 45455u);
  EXPECT_EQ(written.Palette, (TBytes{10, 20, 30, 40, 50, 60}));
}

TEST(PngSideInfo, WrittenTransparencyByColourType)
{
  struct Case {
    const char* what;
    TLinearBitmap bitmap;
    int32_t color;
    TBytes expected;
  };
  TLinearBitmap palette(4, pf8bit, 2);
  palette.Fill(1);
  palette.Palette()[0] = 7;  // not gray
  TLinearBitmap gray(4, pf8bit, 2);
  gray.Fill(9);
  TLinearBitmap truecolor(4, pf24bit, 2);
  truecolor.Fill(0);
  // Gray and truecolor values are written as 16-bit numbers, high byte first. A palette index
  // becomes a table that is opaque up to it and ends there: index 3 gives three 255s and a 0.
  const Case cases[] = {
    {"gray", gray, 9, {0, 9}},
    {"truecolor", truecolor, 0x030201, {0, 1, 0, 2, 0, 3}},
    {"palette", palette, 3, {255, 255, 255, 0}},
  };
  for (const Case& c : cases) {
    TPngSaveInfo save;
    save.TransparentColor = c.color;
    EXPECT_EQ(testing::DecodeWithLibpng(testing::EncodeOurs(c.bitmap, save)).Transparency, c.expected) << c.what;
  }
}

TEST(PngSideInfo, AlphaChannelMustMatchThePicture)
{
  TLinearBitmap picture(5, pf24bit, 3);
  picture.Fill(40);
  // Each refused plane is wrong in one respect: small is 4 pixels wide instead of 5, deep has the
  // right size but 24 bits.
  TLinearBitmap small(4, pf8bit, 3), deep(5, pf24bit, 3), match(5, pf8bit, 3);
  small.Fill(0);
  deep.Fill(0);
  match.Fill(128);
  for (const TLinearBitmap* alpha : {&small, &deep}) {
    TPngSaveInfo save;
    save.AlphaChannel = alpha;
    try {
      testing::EncodeOurs(picture, save);
      // Reached only if nothing was thrown. It records the failure without returning, so the
      // second plane is tried as well.
      ADD_FAILURE();
    } catch (const ELinearBitmap& e) {
      EXPECT_STREQ(e.what(), "Invalid alpha channel format or dimensions");
    }
  }
  TPngSaveInfo save;
  save.AlphaChannel = &match;
  EXPECT_EQ(testing::DecodeWithLibpng(testing::EncodeOurs(picture, save)).ColorType, 6);
}

TEST(PngSideInfo, UnwritableFormatsAreRefused)
{
  TLinearBitmap deepGray(3, pf16bitGray, 3), alpha(3, pf8bit, 3), wide(3, pf32bit, 3);
  deepGray.Fill(0);
  alpha.Fill(0);
  wide.Fill(0);
  TPngSaveInfo withAlpha;
  withAlpha.AlphaChannel = &alpha;
  // 16-bit gray can be written by itself and the plane has the right size and format, so it is the
  // combination that is refused.
  EXPECT_THROW(testing::EncodeOurs(deepGray, withAlpha), ELinearBitmap) << "16-bit gray with alpha";
  try {
    testing::EncodeOurs(wide);
    ADD_FAILURE();
  } catch (const ELinearBitmap& e) {
    EXPECT_STREQ(e.what(), "Unsupported pixel format");
  }
}

TEST(PngWriter, SixteenBitGrayIsStoredHighByteFirst)
{
  TLinearBitmap bitmap(2, pf16bitGray, 1);
  const uint8_t pixels[] = {0x34, 0x12, 0x01, 0x02};  // 0x1234, 0x0201 low byte first
  std::memcpy(bitmap.ScanLine(0), pixels, 4);
  const TBytes file = testing::EncodeOurs(bitmap);
  const TRawPng decoded = testing::DecodeWithLibpng(file);
  EXPECT_EQ(decoded.ColorType, 0);
  EXPECT_EQ(decoded.BitDepth, 16);
  // The inflated stream shows the byte order in the file itself. Its 5 bytes are one filter byte
  // and two pixels of two bytes.
  const TBytes rows = testing::InflateImageData(file);
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0], 0) << "filter None";
  EXPECT_EQ(TBytes(rows.begin() + 1, rows.end()), (TBytes{0x12, 0x34, 0x02, 0x01}));
}

TEST(PngWriter, PaletteCoversTheLastColourAndEveryUsedIndex)
{
  TLinearBitmap bitmap(3, pf8bit, 1);
  std::memset(bitmap.Palette(), 0, PaletteBytes);
  // The blue of entry 55 is now the last byte that is not 0. Entries 0 to 55 are written, 56 in
  // all, although the pixels use only index 2.
  bitmap.Palette()[3 * 55] = 200;
  bitmap.Fill(2);
  EXPECT_EQ(testing::DecodeWithLibpng(testing::EncodeOurs(bitmap)).Palette.size(), 3u * 56);
  // Index 100 is black, yet a pixel uses it: its entry is written.
  bitmap.ScanLine(0)[1] = 100;
  EXPECT_EQ(testing::DecodeWithLibpng(testing::EncodeOurs(bitmap)).Palette.size(), 3u * 101);
}

TEST(PngWriter, ZeroRowsUseFilterNone)
{
  TLinearBitmap bitmap(16, pf24bit, 3);
  bitmap.Fill(0);
  const TBytes rows = testing::InflateImageData(testing::EncodeOurs(bitmap));
  // Each row is a filter byte followed by 16 * 3 = 48 bytes of pixels.
  ASSERT_EQ(rows.size(), 3u * 49);
  for (size_t row = 0; row < 3; ++row) EXPECT_EQ(rows[row * 49], 0);
}

TEST(PngWriter, MngStoresIntrapixelDifferences)
{
  TLinearBitmap bitmap(1, pf24bit, 1);
  // Green is subtracted from red and blue modulo 256: red 30 - 20 = 10, blue 10 - 20 = -10, stored
  // as 246. Green stays 20.
  const uint8_t bgr[] = {10, 20, 30};
  std::memcpy(bitmap.ScanLine(0), bgr, 3);
  const TBytes file = testing::EncodeOurs(bitmap, {}, true);
  // An MNG signature starts with 0x8A where a PNG has 0x89.
  EXPECT_EQ(file[0], 0x8A);
  const auto chunks = testing::SplitChunks(file);
  // The first chunk has to be IHDR: width and height fill bytes 0 to 7, then come depth, colour
  // type, compression and, at 11, the filter method.
  EXPECT_EQ(chunks[0].Data[11], 64) << "filter method";
  const TBytes rows = testing::InflateImageData(file);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows, (TBytes{0, 10, 20, 246})) << "filter None, then red - green, green, blue - green";

  TLinearBitmap back;
  // Reading adds green back modulo 256: 246 + 20 = 266 gives blue 10 again.
  testing::DecodeOurs(file, back, false);
  EXPECT_EQ(std::memcmp(back.ScanLine(0), bgr, 3), 0);
}

TEST(PngLoader, HandlerAnswersForPngAndMng)
{
  TPNGLoader loader;
  EXPECT_TRUE(loader.CanLoad("PNG"));
  EXPECT_TRUE(loader.CanSave("MNG"));
  EXPECT_FALSE(loader.CanLoad("JPG"));
  EXPECT_EQ(loader.GetLoadFilter(),
            "Portable Network Graphics (*.png)|*.png|Multiple-image Network Graphics (*.mng)|*.mng");
  EXPECT_EQ(loader.GetSaveFilter(), loader.GetLoadFilter());
}

TEST(PngLoader, RegistryReadsAndWritesPngAndMngFiles)
{
  // Comparing addresses shows that the lower-case name leads to the shared PngLoader object
  // itself.
  EXPECT_EQ(&BitmapLoaders().FindLoader("png"), &PngLoader());
  TLinearBitmap bitmap(7, pf24bit, 5);
  // 37 is odd, so the byte pattern repeats only after 256 bytes and a shifted or swapped row would
  // show.
  for (int i = 0; i < bitmap.Size(); ++i) bitmap.Data()[i] = uint8_t(i * 37);
  // The process id keeps test runs that go on at the same time out of each other's folder.
  const auto folder = std::filesystem::temp_directory_path() / ("vt-png-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  for (auto [name, signature] : {std::pair{"picture.png", 0x89}, std::pair{"picture.mng", 0x8A}}) {
    const std::string path = (folder / name).string();
    bitmap.SaveToFile(path);
    // The first byte shows that the file name's extension chose the format.
    EXPECT_EQ(std::ifstream(path, std::ios::binary).get(), signature) << name;
    TLinearBitmap back;
    back.LoadFromFile(path);
    ASSERT_EQ(back.Size(), bitmap.Size()) << name;
    EXPECT_EQ(std::memcmp(back.Data(), bitmap.Data(), size_t(bitmap.Size())), 0) << name;
  }
  std::filesystem::remove_all(folder);
}

TBytes SaveThroughRegistry(const TLinearBitmap& bitmap)
{
  TMemStream stream;
  bitmap.SaveToStream(stream, "PNG");
  return MemStreamBytes(stream);
}

// Only the bitmap is returned, so whatever a later save knows about the file must have come along
// with it.
TLinearBitmap LoadThroughRegistry(const TBytes& file)
{
  TLinearBitmap bitmap;
  TMemBlockStream in(file.data(), int64_t(file.size()));
  bitmap.LoadFromStream(in, "PNG");
  return bitmap;
}

TEST(PngLoader, ALoadedPictureSavedAgainKeepsWhatItsFileSaid)
{
  struct Case {
    const char* what;
    int colorType, depth;
    TBytes transparency;
    uint32_t gamma;
    TBytes expectedTransparency;  // as written back
  };
  // Palette alpha is reduced to one transparent index on loading, so {255, 0, 255} comes back as
  // {255, 0} and {0, 255} as {0}. A gamma of 0 means no gAMA chunk, while 100000, a gamma of 1, is
  // still written.
  const Case cases[] = {
    {"gamma", 2, 8, {}, 45455, {}},
    {"gray transparency", 0, 8, {0, 9}, 0, {0, 9}},
    {"deep gray transparency", 0, 16, {0x12, 0x34}, 0, {0x12, 0x34}},
    {"truecolor transparency", 2, 8, {0, 1, 0, 2, 0, 3}, 100000, {0, 1, 0, 2, 0, 3}},
    {"palette transparency", 3, 8, {255, 0, 255}, 0, {255, 0}},  // the first transparent entry is kept
    {"1-bit palette", 3, 1, {}, 0, {}},
    {"2-bit palette", 3, 2, {}, 0, {}},
    {"4-bit palette", 3, 4, {0, 255}, 50000, {0}},
  };
  for (const Case& c : cases) {
    // Eight pixels fill whole bytes at 1, 2 and 4 bits, so no unused bits at a row's end can upset
    // the comparison of Rows.
    TRawPng picture = testing::RandomPicture(8, 4, c.colorType, c.depth, 0, 11);
    picture.Transparency = c.transparency;
    picture.Gamma = c.gamma;
    const TRawPng written =
        testing::DecodeWithLibpng(SaveThroughRegistry(LoadThroughRegistry(testing::EncodeWithLibpng(picture))));
    EXPECT_EQ(written.ColorType, c.colorType) << c.what;
    EXPECT_EQ(written.BitDepth, c.depth) << c.what;
    EXPECT_EQ(written.Gamma, c.gamma) << c.what;
    EXPECT_EQ(written.Transparency, c.expectedTransparency) << c.what;
    EXPECT_EQ(written.Palette, picture.Palette) << c.what;
    EXPECT_EQ(written.Rows, picture.Rows) << c.what;
  }
}

TEST(PngLoader, SideInformationStaysWithItsPicture)
{
  TRawPng source = SmallPicture(3, 4);
  source.Gamma = 45455;
  source.Transparency = {255, 0};
  const TLinearBitmap loaded = LoadThroughRegistry(testing::EncodeWithLibpng(source));

  // Has the size of the loaded picture and a palette too, so gamma, transparency or the 4-bit
  // depth would fit it and show up if they leaked.
  TLinearBitmap unrelated(6, pf8bit, 4);
  unrelated.Fill(3);
  unrelated.Palette()[0] = 40;
  const TRawPng other = testing::DecodeWithLibpng(SaveThroughRegistry(unrelated));
  EXPECT_EQ(other.Gamma, 0u) << "another picture's save after the load";
  EXPECT_TRUE(other.Transparency.empty());
  EXPECT_EQ(other.BitDepth, 8);

  TLinearBitmap copy(loaded);
  EXPECT_EQ(testing::DecodeWithLibpng(SaveThroughRegistry(copy)).Gamma, 45455u) << "a copy is the same picture";
  // Transparent index 1 would read as the colour 0x000001 in a 24-bit picture, so it must not
  // survive the conversion.
  copy.ConvertTo(pf24bit);
  const TRawPng converted = testing::DecodeWithLibpng(SaveThroughRegistry(copy));
  EXPECT_EQ(converted.Gamma, 0u) << "a new pixel format drops what the file said";
  EXPECT_TRUE(converted.Transparency.empty()) << "an index is no colour";
}

TEST(PngLoader, AnAlphaChannelIsWrittenByOneSaveOnly)
{
  TLinearBitmap picture(3, pf24bit, 2), alpha(3, pf8bit, 2);
  picture.Fill(90);
  alpha.Fill(128);
  {
    const TPngSaveAlpha withAlpha(alpha);
    EXPECT_EQ(testing::DecodeWithLibpng(SaveThroughRegistry(picture)).ColorType, 6);
    EXPECT_EQ(testing::DecodeWithLibpng(SaveThroughRegistry(picture)).ColorType, 2) << "taken by the first save";
    // No save takes this one, so the end of the scope has to clear it, or the save below would
    // give colour type 6.
    const TPngSaveAlpha again(alpha);
  }
  EXPECT_EQ(testing::DecodeWithLibpng(SaveThroughRegistry(picture)).ColorType, 2) << "cleared when the scope ends";
}

TEST(PngLoader, EachThreadHasItsOwnSideInformation)
{
  const TBytes file = testing::EncodeWithLibpng(SmallPicture(6));
  // One handler serves both threads, so any separation between them must come from inside it.
  TPNGLoader loader;
  loader.SetLoadAlpha(true);
  TLinearBitmap bitmap;
  TMemBlockStream in(file.data(), int64_t(file.size()));
  loader.LoadFromStream(in, "PNG", bitmap);

  // Both start as true, the failing answer, so the checks below pass only if the thread has set
  // them to false.
  bool otherSawAlphaSwitch = true;
  bool otherGotAlpha = true;
  std::thread other([&] {
    otherSawAlphaSwitch = loader.LoadAlpha();
    TLinearBitmap preview;
    TMemBlockStream again(file.data(), int64_t(file.size()));
    loader.LoadFromStream(again, "PNG", preview);
    otherGotAlpha = loader.ImageInfo().AlphaChannel != nullptr;
  });
  // Must come before the flags are read: the thread writes them without a lock.
  other.join();
  EXPECT_FALSE(otherSawAlphaSwitch);
  EXPECT_FALSE(otherGotAlpha);

  // Taking hands over ownership, which is why a second take finds nothing.
  const std::unique_ptr<TLinearBitmap> alpha = loader.TakeAlphaChannel();
  ASSERT_TRUE(alpha) << "the other thread's load left this thread's result alone";
  EXPECT_EQ(alpha->Width(), 6);
  EXPECT_FALSE(loader.TakeAlphaChannel());
  loader.ResetImageInfo();
  EXPECT_EQ(loader.ImageInfo().BitDepth, 8) << "kept by ResetImageInfo";
}

} // namespace
} // namespace vt
