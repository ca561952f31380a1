// Banded rendering gives the picture that rendering the whole page at once gives, with band edges anywhere:
// through text, smoothed curves, shadows, pictures and pattern brushes. Qt's rasteriser clips lines at the
// edge of the bitmap it draws into and may then step a slanted line one row earlier or later, so a few
// pixels of a slanted outline may move by one where a band cuts it; nothing else differs.
#include "ExportTestSupport.h"

#include "export/BandedPicture.h"
#include "export/PageExport.h"
#include "render/PageRenderer.h"

namespace vt::test {
namespace {

using BandedPicture = ExportTest;

int DifferingPixels(const TLinearBitmap& a, const TLinearBitmap& b)
{
  int differing = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) differing += a.GetPixel(x, y) != b.GetPixel(x, y);
  return differing;
}

TEST_F(BandedPicture, BandsMakeThePictureOfTheWholePage)
{
  const TFont font = DocumentFont(sample);
  // The first page and the last, which also shows the flowchart page through an inherited layer.
  for (const int page : {0, 3}) {
    const TDrawContext context = ExportContext(sample, font, page, 100);
    for (const bool antialias : {true, false}) {
      const TLinearBitmap whole = RenderPagePicture(*sample[page], context, antialias);
      // 7 rows put edges between the rows of pattern brushes and through everything; 150 rows a few
      // edges through the middle of figures. A band of the whole page is the whole page.
      for (const int rows : {7, 150, whole.Height()}) {
        SCOPED_TRACE("page " + std::to_string(page + 1) + ", " + std::to_string(rows) + " rows" +
                     (antialias ? ", smoothed" : ""));
        const TLinearBitmap banded = RenderPageInBands(*sample[page], context, antialias, rows);
        ASSERT_EQ(banded.Width(), whole.Width());
        ASSERT_EQ(banded.Height(), whole.Height());
        const int allowed = rows == whole.Height() ? 0 : whole.Width() * whole.Height() / 20000;
        EXPECT_LE(DifferingPixels(banded, whole), allowed);
      }
    }
  }
}

} // namespace
} // namespace vt::test
