#include "ExportTestSupport.h"

#include "export/PageExport.h"
#include "platform/GuiSession.h"
#include "render/PageRenderer.h"

#include <fstream>
#include <iterator>

namespace vt::test {

void ExportTest::SetUp()
{
  EnsureGuiApplication();
  std::string name = (std::filesystem::temp_directory_path() / "vt-export-XXXXXX").string();
  ASSERT_NE(::mkdtemp(name.data()), nullptr);
  dir = name;
  sample.LoadFromFile(VT_EXAMPLES "/sample.vtl");
  ASSERT_EQ(sample.Count(), 4);
}

void ExportTest::TearDown() { std::filesystem::remove_all(dir); }

std::string ExportTest::Contents(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void ExportTest::WriteFile(const std::string& path, const std::string& contents)
{
  std::ofstream(path, std::ios::binary) << contents;
}

QImage PlainPagePicture(TDiagramContainer& doc, int index, double dpi)
{
  const TFont font = DocumentFont(doc);
  const TLinearBitmap picture = RenderPagePicture(*doc[index], ExportContext(doc, font, index, dpi), false);
  QImage image(picture.Width(), picture.Height(), QImage::Format_RGB32);
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) {
      const TColor c = picture.GetPixel(x, y);
      image.setPixel(x, y, qRgb(ColorRed(c), ColorGreen(c), ColorBlue(c)));
    }
  return image;
}

} // namespace vt::test
