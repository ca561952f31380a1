// The handler registry: extension rule, lookup errors and the dialog filter texts.
#include "foundation/Errors.h"
#include "imaging/BitmapLoader.h"
#include "imaging/LinarBitmap.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

TEST(Registry, ExtensionRule)
{
  struct Case { const char* name; const char* ext; };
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
    bitmap.LoadFromFile("/nowhere/x.xyz");
    FAIL();
  } catch (const EUnsupportedFileFormat& e) {
    EXPECT_STREQ(e.what(), "Unsupported file format: XYZ");
  }
  EXPECT_THROW(bitmap.SaveToFile("/nowhere/x"), EUnsupportedFileFormat);
}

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
  TBitmapLoaders registry;
  registry.Add(std::make_unique<TFilterOnly>("Windows bitmap (*.bmp)|*.bmp", "Windows bitmap (*.bmp)|*.bmp"));
  registry.Add(std::make_unique<TFilterOnly>("Graphics Interchange Format (*.gif)|*.gif",
                                             "Graphics Interchange Format (*.gif)|*.gif"));
  registry.Add(std::make_unique<TFilterOnly>("Windows icon (*.ico)|*.ico|Windows cursor (*.cur)|*.CUR",
                                             "Windows icon (*.ico)|*.ico"));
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
