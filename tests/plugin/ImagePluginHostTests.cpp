// The host of image-format plug-ins, driven through a real plug-in library written in C
// (TestImagePlugin.c): which files of a folder it loads, how it reads every container a plug-in may hand
// back (and refuses the ones it must not trust), that every load is paired with one LibFreeImage, saving
// that never destroys the old file, and one call at a time per plug-in.
#include "tests/plugin/PluginFolder.h"

#include "foundation/Errors.h"
#include "imaging/BitmapLoader.h"
#include "imaging/ImageDLLFolders.h"
#include "imaging/ImageDLLLoader.h"
#include "imaging/LinearBitmap.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <optional>
#include <thread>
#include <unistd.h>

namespace vt::test {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> FileNames(const TImageDLLLoader& loader)
{
  std::vector<std::string> names;
  for (const auto& plugin : loader.Plugins()) names.push_back(fs::path(plugin->FileName).filename());
  return names;
}

// The pixel bytes row after row, without the padding of longer lines.
std::vector<uint8_t> PackedPixels(const TLinearBitmap& bitmap)
{
  std::vector<uint8_t> bytes;
  for (int y = 0; y < bitmap.Height(); ++y) {
    const uint8_t* row = bitmap.ScanLine(y);
    bytes.insert(bytes.end(), row, row + bitmap.Width() * bitmap.BytesPerPixel());
  }
  return bytes;
}

// Each test starts with one plug-in, test.so, already loaded. The plug-in's log is named through
// the environment before the library is loaded, and Logged counts the calls noted there.
class PluginHost : public PluginFolderTest {
protected:
  void SetUp() override
  {
    PluginFolderTest::SetUp();
    ::setenv("VT_TEST_PLUGIN_LOG", Log().c_str(), 1);
    Install("test.so", 0755);
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without the
    // plug-in.
    ASSERT_TRUE(loader.FindPlugins(dir.string()));
  }
  void TearDown() override
  {
    ::unsetenv("VT_TEST_PLUGIN_LOG");
    PluginFolderTest::TearDown();
  }

  // Loads a .tst file whose text is content; the error message, or empty on success.
  std::string Load(const std::string& content, TLinearBitmap& bitmap)
  {
    try {
      loader.LoadFromFile(File("case.tst", content), "TST", bitmap);
      return {};
    } catch (const ELinearBitmap& e) {
      // Only ELinearBitmap becomes a message; another exception type would fail the test. The
      // bitmap may hold pixels even when a message comes back, as the four-plane case shows.
      return e.what();
    }
  }

  TImageDLLLoader loader;
};

TEST_F(PluginFolderTest, OnlyPluginsThatPassTheFolderRulesAreLoaded)
{
  Install("a-good.so", 0755);
  Install("b-group-writable.so", 0775);
  // Mode 0646 gives write permission to others but not to the group, so this rule is tested apart
  // from the one before it.
  Install("c-others-writable.so", 0646);
  Install(OwnPluginFileName, 0755);
  Install("d-without-free.so", 0755, VT_TEST_PLUGIN_WITHOUT_FREE);
  Install("notes.txt", 0644);
  // Its mode is set to 0644 so that it passes the permission rules and fails only when it is
  // opened as a library.
  File("e-broken.so", "not a library");
  ::chmod(Path("e-broken.so").c_str(), 0644);
  fs::create_symlink(Path("a-good.so"), dir / "f-link.so");
  fs::create_directory(dir / "g-folder.so");
  if (::geteuid() == 0) {  // only root can give a file to another user
    const std::string foreign = Install("h-foreign.so", 0755);
    ASSERT_EQ(::chown(foreign.c_str(), 65534, 65534), 0);
  }

  TImageDLLLoader loader;
  std::vector<std::string> heard;
  EXPECT_TRUE(loader.FindPlugins(dir.string(), [&](const std::string& file) { heard.push_back(fs::path(file).filename()); }));
  EXPECT_EQ(FileNames(loader), std::vector<std::string>{"a-good.so"});
  // The callback hears of files that pass the folder rules, including the two that then fail to
  // load. Files turned away by the rules, such as the link and the writable ones, are not
  // reported. The comparison also fixes the order, which is by name.
  EXPECT_EQ(heard, (std::vector<std::string>{"a-good.so", "d-without-free.so", "e-broken.so"}));
  EXPECT_TRUE(fs::path(loader.Plugins()[0]->FileName).is_absolute());

  TImageDLLLoader none;
  // An existing but empty folder gives the same answer as a missing one.
  EXPECT_FALSE(none.FindPlugins((dir / "g-folder.so").string()));
  EXPECT_FALSE(none.FindPlugins((dir / "missing").string()));
  EXPECT_FALSE(none.CanLoad("TST"));
}

TEST_F(PluginHost, EveryPixelLayoutAndColourSpaceIsRead)
{
  struct TCase {
    const char* content;
    TPixelFormat format;
    int width, height;
    std::vector<uint8_t> pixels;  // packed rows
  };
  // The first line of each text picks the case, and any numbers after it are the pixel bytes. In
  // planar3 the first plane is 10 11 12 13, so the first pixel packs to 10, 20, 30. The ycbcr
  // results fit chroma centred on 127.5, not 128: for 128 128 100, blue is 100 + 1.772 * 0.5,
  // which rounds to 101. For 255 128 255, red overflows and clamps to 255.
  const TCase cases[] = {
      // plane k becomes byte k (blue, green, red); two planes leave red at 0
      {"planar3", pf24bit, 2, 2, {10, 20, 30, 11, 21, 31, 12, 22, 32, 13, 23, 33}},
      {"planar2", pf24bit, 2, 2, {10, 20, 0, 11, 21, 0, 12, 22, 0, 13, 23, 0}},
      {"gray16", pf16bitGray, 3, 1, {0x34, 0x12, 0xFF, 0xFF, 0x00, 0x80}},
      {"palette", pf8bit, 3, 1, {0, 1, 255}},
      // the fourth byte of each pixel is dropped
      {"bgrx", pf24bit, 2, 2, {1, 2, 3, 5, 6, 7, 9, 10, 11, 13, 14, 15}},
      // rows 8 bytes apart, of which 6 are pixels
      {"stride", pf24bit, 2, 2, {1, 2, 3, 4, 5, 6, 9, 10, 11, 12, 13, 14}},
      {"nullcs\n1 2 3", pf24bit, 1, 1, {1, 2, 3}},
      // bytes Cr Cb Y in, blue green red out, rounded and clamped
      {"ycbcr\n128 128 100 255 128 255 128 0 0 255 85 76 21 44 150 107 255 29", pf24bit, 6, 1,
       {101, 99, 101, 255, 164, 255, 0, 44, 1, 1, 0, 255, 2, 255, 1, 255, 0, 0}},
      // bytes b a L in; white runs over, dark colours clamp at 0
      {"lab\n128 128 255 128 128 0 128 128 128 200 60 60", pf24bit, 4, 1,
       {253, 254, 255, 0, 0, 0, 47, 47, 48, 0, 16, 0}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.content);
    TLinearBitmap bitmap;
    // A failed load ends the whole test here, because the checks below need a filled bitmap.
    ASSERT_EQ(Load(c.content, bitmap), "");
    EXPECT_EQ(bitmap.PixelFormat(), c.format);
    EXPECT_EQ(bitmap.Width(), c.width);
    EXPECT_EQ(bitmap.Height(), c.height);
    EXPECT_EQ(PackedPixels(bitmap), c.pixels);
  }

  TLinearBitmap indexed;
  ASSERT_EQ(Load("palette", indexed), "");
  EXPECT_EQ(indexed.GetPixel(2, 0), MakeColor(0, 1, 2)) << "entry 255 of the plug-in's palette";
  ASSERT_EQ(Load("gray8", indexed), "");
  EXPECT_EQ(indexed.GetPixel(1, 0), MakeColor(1, 1, 1)) << "no palette: the gray ramp";

  // The two extra loads are palette and gray8 just above. Counting them first keeps the next check
  // from passing merely because both counts are 0.
  EXPECT_EQ(Logged("load"), int(std::size(cases)) + 2);
  EXPECT_EQ(Logged("free"), Logged("load"));
}

TEST_F(PluginHost, ContainersThatCannotBeTrustedAreRefusedAndStillFreed)
{
  // Result codes come first: 2 has a message of its own, while 7 is reported with its number. The
  // cases after them hand back containers whose description is checked before the pixels are used.
  const std::pair<const char*, const char*> cases[] = {
      {"code2", "Unable to open file"},
      {"code7", "Error in bitmap data: 7"},
      {"unknown case", "Error in bitmap data"},
      {"format2", "Unsupported pixel format"},
      {"noplanes", "Unsupported bitmap format"},
      {"negative", "Invalid bitmap size"},
      {"huge", "Picture too large (limit 256 M pixels)"},
      {"nullpixels", "Error in bitmap data"},
      {"shortstride\n1 2 3 4 5 6", "Error in bitmap data"},
      {"ycbcr8\n1 2 3", "Unsupported pixel format"},
  };
  for (const auto& [content, message] : cases) {
    SCOPED_TRACE(content);
    TLinearBitmap bitmap;
    EXPECT_EQ(Load(content, bitmap), message);
  }
  // A file that is not there reaches the plug-in, which answers for it.
  TLinearBitmap bitmap;
  EXPECT_THROW(loader.LoadFromFile(Path("missing.tst"), "TST", bitmap), ELinearBitmap);

  // The extra load is the missing file, which shows that the host called the plug-in instead of
  // checking for the file itself. Refused containers have to be freed too, or the counts would
  // differ.
  EXPECT_EQ(Logged("load"), int(std::size(cases)) + 1);
  EXPECT_EQ(Logged("free"), Logged("load"));
}

TEST_F(PluginHost, AFourPlaneImageKeepsThreePlanesAndSaysSo)
{
  TLinearBitmap bitmap;
  // The message arrives as an exception although the picture was loaded, so a caller that catches
  // it can still use the bitmap. The next check depends on the pixels being stored before the
  // throw.
  EXPECT_EQ(Load("planar4", bitmap), "The image contains 4 color planes, only 3 were loaded");
  EXPECT_EQ(PackedPixels(bitmap), (std::vector<uint8_t>{10, 20, 30, 11, 21, 31, 12, 22, 32, 13, 23, 33}));
}

TEST_F(PluginHost, ExtensionsAreFoundByASubstringOfTheFilters)
{
  EXPECT_TRUE(loader.CanLoad("TST"));
  // The lower-case argument also shows that the case of the extension does not matter.
  EXPECT_TRUE(loader.CanLoad("jp")) << "\"*.jpg\" claims JP";
  EXPECT_FALSE(loader.CanLoad("BAD")) << "a save format only";
  EXPECT_TRUE(loader.CanSave("BAD"));
  EXPECT_FALSE(loader.CanSave("JPG"));
  EXPECT_FALSE(loader.CanLoad("")) << "\"*.\" is in every filter";
  // An extension of 261 characters has to be answered with false as well.
  EXPECT_FALSE(loader.CanLoad("T" + std::string(260, 'S')));

  TLinearBitmap bitmap;
  loader.LoadFromFile(File("photo.jp", "planar3"), "JP", bitmap);
  EXPECT_EQ(bitmap.Width(), 2);

  Install("second.so", 0755, VT_TEST_PLUGIN, dir / "more");
  // A second search adds to the plug-ins already loaded instead of replacing them, so the filter
  // below lists both formats twice, in loading order.
  ASSERT_TRUE(loader.FindPlugins((dir / "more").string()));
  EXPECT_EQ(loader.GetLoadFilter(), "Test picture (*.tst)|*.tst|Test photo (*.jpg)|*.jpg|"
                                    "Test picture (*.tst)|*.tst|Test photo (*.jpg)|*.jpg");
}

TEST_F(PluginHost, SavedPicturesLoadBackAndAFailedSaveKeepsTheOldFile)
{
  TLinearBitmap colour(3, pf24bit, 2);
  // The six pixels all have different colours, so a swapped row, column or channel shows up in the
  // comparison.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) colour.SetPixel(x, y, MakeColor(uint8_t(40 * x), uint8_t(90 * y), 7));
  TLinearBitmap indexed(colour);
  indexed.ConvertTo(pf8bit);
  // Each picture is compared with its own source, so colours changed by the conversion to pf8bit
  // would not count against saving.
  for (const TLinearBitmap* source : {&colour, &indexed}) {
    loader.SaveToFile(Path("saved.tst"), "TST", *source);
    TLinearBitmap back;
    loader.LoadFromFile(Path("saved.tst"), "TST", back);
    EXPECT_EQ(back.PixelFormat(), source->PixelFormat());
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) EXPECT_EQ(back.GetPixel(x, y), source->GetPixel(x, y));
  }

  const std::string old = File("kept.bad", "the old picture");
  try {
    loader.SaveToFile(old, "BAD", colour);
    // Reached only if SaveToFile returns normally; without it a swallowed error would let the test
    // pass.
    ADD_FAILURE() << "the broken writer's failure was not reported";
  } catch (const ELinearBitmap& e) {
    EXPECT_STREQ(e.what(), "Error writing image file: 9");
  }
  EXPECT_EQ(ReadFile(old), "the old picture");
  // Compares the complete folder listing, so a leftover file of whatever name fails the test. The
  // log is the plug-in's own.
  EXPECT_EQ(Entries(), (std::vector<std::string>{"kept.bad", "plugin.log", "saved.tst", "test.so"}))
      << "no temporary file is left";

  TLinearBitmap gray(2, pf16bitGray, 2);
  // The writer takes 24-bit and 8-bit pictures but not 16-bit gray; the JPG format can be loaded
  // but not saved.
  EXPECT_THROW(loader.SaveToFile(Path("gray.tst"), "TST", gray), ELinearBitmap);
  EXPECT_THROW(loader.SaveToFile(Path("photo.jpg"), "JPG", colour), ELinearBitmap);
}

TEST_F(PluginHost, ThreadsEnterAPluginOneAtATime)
{
  const std::string file = File("case.tst", "planar3");
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  // Makes 100 loads through one loader. Each thread has its own bitmap, so the loader and its
  // plug-in are what they share. A second entry would come back as ELinearBitmap and be counted.
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 25; ++i) {
        TLinearBitmap bitmap;
        try {
          loader.LoadFromFile(file, "TST", bitmap);  // the plug-in answers 9 when entered twice
        } catch (const ELinearBitmap&) {
          ++failures;
        }
      }
    });
  // The threads use locals by reference, so they must end before the test returns. Destroying a
  // thread that was not joined would also terminate the program.
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(failures, 0);
}

TEST_F(PluginFolderTest, PluginsComeBeforeTheBuiltInFormats)
{
  Install("photos.so", 0755);
  // This is the shared loader that BitmapLoaders also consults, not a local one, so the checks
  // below can compare addresses.
  ASSERT_TRUE(ImageDLLLoader().FindPlugins(dir.string()));
  EXPECT_EQ(&BitmapLoaders().FindLoader("JPG"), &ImageDLLLoader());
  EXPECT_NE(&BitmapLoaders().FindLoader("PNG"), &ImageDLLLoader());
  EXPECT_NE(BitmapLoaders().GetLoadFilter().find("|Test picture (*.tst)|*.tst|"), std::string::npos);

  TLinearBitmap bitmap;
  // The content is no JPEG, so only the plug-in can read it. Pixel (0, 0) has blue 10, green 20
  // and red 30, and MakeColor takes red first.
  bitmap.LoadFromFile(File("not-really.jpg", "planar3"));
  EXPECT_EQ(bitmap.GetPixel(0, 0), MakeColor(30, 20, 10));
}

// Sets an environment variable (or removes it, for none) and puts the old value back at the end.
class TEnvironmentValue {
public:
  TEnvironmentValue(const char* name, const char* value) : name_(name)
  {
    // The old value is copied before the change, because setenv may invalidate the pointer getenv
    // returned.
    if (const char* old = std::getenv(name)) old_ = old;
    value ? ::setenv(name, value, 1) : ::unsetenv(name);
  }
  ~TEnvironmentValue() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

private:
  // Only the pointer is kept, so the name must outlive the object; the tests pass string literals.
  const char* name_;
  // Empty optional means the variable was not set, which differs from being set to an empty string
  // and is restored with unsetenv.
  std::optional<std::string> old_;
};

TEST(PluginFolders, TheUserFolderFollowsTheBaseDirectoryRules)
{
  const TEnvironmentValue home("HOME", "/home/someone");
  {
    // The inner scope puts the variable back before the loop below sets it again.
    const TEnvironmentValue data("XDG_DATA_HOME", "/data/someone");
    EXPECT_EQ(UserImagePluginFolder(), "/data/someone/Kelmaro/Vantrel/plugins");
    EXPECT_EQ(ImagePluginFolders().back(), UserImagePluginFolder());
    EXPECT_TRUE(fs::path(ImagePluginFolders().front()).is_absolute());
  }
  // A relative path, an empty value and an unset variable all fall back to the folder under HOME.
  // The cast is needed because a bare nullptr has another type than the strings, and the list's
  // type could not be deduced.
  for (const char* ignored : {"relative/data", "", static_cast<const char*>(nullptr)}) {
    const TEnvironmentValue data("XDG_DATA_HOME", ignored);
    EXPECT_EQ(UserImagePluginFolder(), "/home/someone/.local/share/Kelmaro/Vantrel/plugins");
  }
}

TEST_F(PluginFolderTest, TheConverterReadsAPictureThroughAPluginOfTheUserFolder)
{
  // Mode 0644 is enough: the library needs no execute permission to be loaded.
  Install("test.so", 0644, VT_TEST_PLUGIN, dir / "data/Kelmaro/Vantrel/plugins");
  const std::string picture = File("x.tst", "planar3");
  // The converter is a separate process, so it gets its data folder through the environment passed
  // here and must find the plug-in by itself.
  const TProgramRun run = RunProgram({VT_CONVERT_PROGRAM, "image", picture, Path("out.png")},
                                     {"XDG_DATA_HOME=" + (dir / "data").string()});
  ASSERT_EQ(run.ExitCode, 0) << run.Err;
  TLinearBitmap converted;
  converted.LoadFromFile(Path("out.png"));
  ASSERT_EQ(converted.Width(), 2);
  // The last pixel takes the fourth byte of each plane: blue 13, green 23, red 33.
  EXPECT_EQ(converted.GetPixel(1, 1), MakeColor(33, 23, 13));

  // The same library, writable by the group, is not taken.
  ::chmod((dir / "data/Kelmaro/Vantrel/plugins/test.so").c_str(), 0664);
  const TProgramRun refused = RunProgram({VT_CONVERT_PROGRAM, "image", picture, Path("again.png")},
                                         {"XDG_DATA_HOME=" + (dir / "data").string()});
  EXPECT_EQ(refused.ExitCode, 1);
  // A refused plug-in counts as absent, so the error speaks of the unknown format and not of the
  // library's permissions.
  EXPECT_EQ(refused.Err, "vantrel-convert: " + picture + ": Unsupported file format: TST\n");
}

} // namespace
} // namespace vt::test
