/*
 * Loads the sample document before each test and copies a page's raster rendering into a QImage
 * for comparison.
 */
#include "ExportTestSupport.h"

#include "export/PageExport.h"
#include "platform/GuiSession.h"
#include "render/PageRenderer.h"

namespace vt::test {

void ExportTest::SetUp()
{
  EnsureGuiApplication();
  sample.LoadFromFile(VT_EXAMPLES "/sample.vtl");
  // A fatal failure here skips the test body, so tests can index pages 0 to 3.
  ASSERT_EQ(sample.Count(), 4);
}

QImage PlainPagePicture(TDiagramContainer& doc, int index, double dpi)
{
  const TFont font = DocumentFont(doc);
  const TLinearBitmap picture = RenderPagePicture(*doc[index], ExportContext(doc, font, index, dpi), false);
  QImage image(picture.Width(), picture.Height(), QImage::Format_RGB32);
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) {
      const TColor c = picture.GetPixel(x, y);
      // Repacking channel by channel keeps the result independent of how TColor orders its bytes.
      image.setPixel(x, y, qRgb(ColorRed(c), ColorGreen(c), ColorBlue(c)));
    }
  return image;
}

} // namespace vt::test
