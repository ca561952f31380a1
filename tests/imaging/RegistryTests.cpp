// The handler registry: extension rule, lookup errors and the dialog filter texts.
#include "ImageTestSupport.h"

#include "foundation/Errors.h"
#include "imaging/BitmapLoader.h"
#include "imaging/LinearBitmap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

namespace vt {
namespace {

// Covers how handlers are found by extension, how their filter texts are merged, and how a handler
// that knows only files is served from streams. The lookup tests read EUnsupportedFileFormat as a
// no, which Found turns into false; other exceptions pass through it. The small handlers defined
// here override just the filter texts or the file methods, so the base class's own part is what
// gets tested. TFileOnly notes the name and content it was given, so both can be checked once the
// temporary file is gone.
bool Found(const std::function<void()>& lookup)
{
  try {
    lookup();
    return true;
  } catch (const EUnsupportedFileFormat&) {
    return false;
  }
}

TEST(Registry, ExtensionRule)
{
  struct Case { const char* name; const char* ext; };
  // The extension is what follows the last dot, in upper case. A dot before a slash or backslash
  // belongs to a folder, so dir.d/file has none.
  const Case cases[] = {
    {"image.JPEG", "JPEG"}, {"photo.jpg", "JPG"}, {"C:\\a.b\\file", ""}, {"dir.d/file", ""},
    {"a:b", ""}, {"noext", ""}, {"trailing.", ""}, {"x.tar.gz", "GZ"},
  };
  for (const Case& c : cases) EXPECT_EQ(ExtractExtension(c.name), c.ext) << c.name;
}

TEST(Registry, UnknownExtensionRaisesUnsupportedFileFormat)
{
  TLinearBitmap bitmap;
  try {
    // The extension is looked up before the file is opened, so the error names XYZ and not the
    // missing folder.
    bitmap.LoadFromFile("/nowhere/x.xyz");
    FAIL();
  } catch (const EUnsupportedFileFormat& e) {
    EXPECT_STREQ(e.what(), "Unsupported file format: XYZ");
  }
  EXPECT_THROW(bitmap.SaveToFile("/nowhere/x"), EUnsupportedFileFormat);
}

// Leaves CanLoad and CanSave to the base class, which answers them from these texts.
class TFilterOnly : public TBitmapLoader {
public:
  TFilterOnly(std::string load, std::string save) : load_(std::move(load)), save_(std::move(save)) {}
  std::string GetLoadFilter() const override { return load_; }
  std::string GetSaveFilter() const override { return save_; }

private:
  std::string load_, save_;
};

TEST(Registry, FilterTextsAreSortedAndTheLoadFilterOffersEveryPattern)
{
  // A registry of its own, so the built-in handlers do not appear in the texts.
  TBitmapLoaders registry;
  registry.Add(std::make_unique<TFilterOnly>("Windows bitmap (*.bmp)|*.bmp", "Windows bitmap (*.bmp)|*.bmp"));
  registry.Add(std::make_unique<TFilterOnly>("Graphics Interchange Format (*.gif)|*.gif",
                                             "Graphics Interchange Format (*.gif)|*.gif"));
  registry.Add(std::make_unique<TFilterOnly>("Windows icon (*.ico)|*.ico|Windows cursor (*.cur)|*.CUR",
                                             "Windows icon (*.ico)|*.ico"));
  // Entries are sorted by description and not by order of adding, and a handler's own entries are
  // split up for it: cursor comes before icon. The joint list has its patterns in lower case,
  // while the cursor entry keeps *.CUR. The load text ends with a bar, the save text does not.
  EXPECT_EQ(registry.GetLoadFilter(),
            "*.gif;*.bmp;*.cur;*.ico)|*.gif;*.bmp;*.cur;*.ico|"
            "Graphics Interchange Format (*.gif)|*.gif|Windows bitmap (*.bmp)|*.bmp|"
            "Windows cursor (*.cur)|*.CUR|Windows icon (*.ico)|*.ico|");
  EXPECT_EQ(registry.GetSaveFilter(),
            "Graphics Interchange Format (*.gif)|*.gif|Windows bitmap (*.bmp)|*.bmp|Windows icon (*.ico)|*.ico");
  // The base answers CanLoad from the filter, without regard to case.
  EXPECT_EQ(&registry.FindLoader("cur"), &registry.FindLoader("ICO"));
  EXPECT_THROW(registry.FindSaver("CUR"), EUnsupportedFileFormat);
}

} // namespace
} // namespace vt

namespace vt {
namespace {

TEST(Registry, BuiltInHandlersAnswerTheirOwnExtensions)
{
  struct Case { const char* ext; bool load, save; };
  const Case cases[] = {
    {"BMP", true, true}, {"jpg", true, true}, {"JPEG", true, true}, {"JPE", true, false}, {"PCX", true, true},
    {"ICO", true, true}, {"CUR", true, true}, {"GIF", true, true}, {"PNG", true, true}, {"TIF", false, false},
  };
  TBitmapLoaders& registry = BitmapLoaders();
  for (const Case& c : cases) {
    EXPECT_EQ(Found([&] { registry.FindLoader(c.ext); }), c.load) << c.ext;
    EXPECT_EQ(Found([&] { registry.FindSaver(c.ext); }), c.save) << c.ext;
  }
  const std::string filter = registry.GetLoadFilter();
  // Both searches give the same position only if the first *.bmp stands before the first closing
  // bracket, inside the joint pattern list.
  EXPECT_EQ(filter.substr(0, filter.find(')')).find("*.bmp"), filter.find("*.bmp"));
  EXPECT_NE(filter.find("Windows cursor (*.cur)|*.cur|"), std::string::npos);
}

// A handler that only knows files: the base class bridges streams through a temporary file.
class TFileOnly : public TBitmapLoader {
public:
  bool CanLoad(const std::string& ext) const override { return true; }
  bool CanSave(const std::string& ext) const override { return true; }
  void LoadFromFile(const std::string& fileName, const std::string& ext, TLinearBitmap& bitmap) override
  {
    seenName = fileName;
    std::ifstream in(fileName, std::ios::binary);
    content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Lets a test make loading fail while the temporary file exists.
    if (content == "fail") throw ELinearBitmap("Error in bitmap data");
    // The width is the number of bytes read, so the caller can tell that this method filled its
    // bitmap.
    bitmap.New(int(content.size()), 1, 0, pf8bit);
  }
  void SaveToFile(const std::string& fileName, const std::string& ext, const TLinearBitmap& bitmap) override
  {
    seenName = fileName;
    // The unnamed stream is destroyed at the end of this statement, so the file is closed and
    // complete before the base class reads it back.
    std::ofstream(fileName, std::ios::binary) << "saved " << bitmap.Width();
  }
  std::string seenName, content;
};

TEST(Registry, TemporaryFilesCarryTheExtensionAndAreAlwaysDeleted)
{
  TFileOnly handler;
  const std::string data = "picture bytes";
  TMemBlockStream in(static_cast<const void*>(data.data()), int64_t(data.size()));
  TLinearBitmap bitmap;
  handler.LoadFromStream(in, "XYZ", bitmap);
  EXPECT_EQ(handler.content, data);
  EXPECT_EQ(bitmap.Width(), int(data.size()));
  EXPECT_EQ(handler.seenName.substr(handler.seenName.size() - 4), ".XYZ");
  EXPECT_FALSE(std::filesystem::exists(handler.seenName));

  // The length 4 leaves out the terminating zero, so the content equals "fail" exactly.
  TMemBlockStream failing(static_cast<const void*>("fail"), 4);
  EXPECT_THROW(handler.LoadFromStream(failing, "XYZ", bitmap), ELinearBitmap);
  EXPECT_FALSE(std::filesystem::exists(handler.seenName));

  TMemStream out;
  handler.SaveToStream(out, "XYZ", TLinearBitmap(3, pf24bit, 1));
  EXPECT_EQ(MemStreamBytes(out), (std::vector<uint8_t>{'s', 'a', 'v', 'e', 'd', ' ', '3'}));
  EXPECT_FALSE(std::filesystem::exists(handler.seenName));

  // An extension is part of the file name: anything but letters and digits is refused.
  for (const char* ext : {"", "A/B", "..", "X Y"}) {
    // A new stream for each extension, so that no case depends on how much the one before it has
    // read.
    TMemBlockStream again(static_cast<const void*>(data.data()), int64_t(data.size()));
    EXPECT_THROW(handler.LoadFromStream(again, ext, bitmap), EUnsupportedFileFormat) << ext;
  }
}

// A stream of zeros that is one byte longer than the bridge copies.
class TOversizedStream : public TBaseStream {
public:
  // One byte over the limit is the smallest size that must be refused.
  int64_t left = MaxTemporaryFileBytes + 1;
  int64_t Write(const void*, int64_t) override { return 0; }
  int64_t Read(void* buffer, int64_t count) override
  {
    // Hands out no more than what is left, so reading ends with a count of 0.
    count = std::min(count, left);
    std::memset(buffer, 0, size_t(count));
    left -= count;
    return count;
  }
  int64_t Available() override { return left; }
};

TEST(Registry, StreamsBeyondTheCopyLimitAreRefusedNotCut)
{
  TFileOnly handler;
  TOversizedStream stream;
  TLinearBitmap bitmap;
  EXPECT_THROW(handler.LoadFromStream(stream, "XYZ", bitmap), EInOutError);
  // An empty name shows that the handler was not called at all, not even with a shortened file.
  EXPECT_TRUE(handler.seenName.empty());
}

TEST(Registry, FilesLoadAndSaveByTheirExtension)
{
  // The mixed case of .Pcx checks that the lookup ignores case for both saving and loading.
  const std::string name = (std::filesystem::temp_directory_path() / "vantrel-registry-test.Pcx").string();
  TLinearBitmap picture(4, pf24bit, 3);
  picture.Clear(0x123456);
  picture.SaveToFile(name);
  TLinearBitmap back;
  back.LoadFromFile(name);
  std::filesystem::remove(name);
  EXPECT_EQ(test::Colors(back), test::Colors(picture));
  // The extension is still known, so with the file gone the error is EInOutError and not
  // EUnsupportedFileFormat.
  EXPECT_THROW(back.LoadFromFile(name), EInOutError);
}

} // namespace
} // namespace vt
