// Exporting pages: the raster picture's size, metafiles and SVG that show what the raster export shows,
// PDF pages of the pages' sizes, and failures that leave an existing file as it was.
#include "ExportTestSupport.h"

#include "export/PageExport.h"
#include "foundation/Errors.h"
#include "imaging/LinearBitmap.h"
#include "platform/Metafile.h"
#include "tests/platform/MetafileComparison.h"
#include "tests/support/CommandOutput.h"

#include <QPainter>
#include <QSvgRenderer>

#include <memory>

namespace vt::test {
namespace {

using PageExport = ExportTest;

constexpr int32_t Mm = 2520;
// The tolerance of the metafile fixture tests: the share of 4 x 4 blocks that may differ.
constexpr double MaxDifferingBlocks = 0.03;

void Export(TDiagramContainer& doc, int page, const std::string& fileName, double dpi)
{
  TExportOptions options;
  options.Dpi = dpi;
  ExportPages(doc, std::span(&page, 1), fileName, options);
}

TEST_F(PageExport, AnA4PageAt300DpiIs2480By3508Pixels)
{
  TDiagramContainer doc;
  doc.New();
  ASSERT_EQ(doc[0]->Width, 529200);
  ASSERT_EQ(doc[0]->Height, 748440);
  Export(doc, 0, File("a4.png"), 300);
  TLinearBitmap picture;
  picture.LoadFromFile(File("a4.png"));
  EXPECT_EQ(picture.Width(), 2480);
  EXPECT_EQ(picture.Height(), 3508);
}

// Every page of the sample, as enhanced and as Windows metafile, played back by our player, shows the
// plain raster picture: figures, text, shadows, the turned metafile, the inherited layer, the pictures.
// Windows metafiles cannot blend: the half-opaque picture of the last page (about 1.5 % of the page) covers
// what lies beneath it there, and the soft edge of the masked one is cut.
TEST_F(PageExport, MetafilesPlayBackToTheRasterPicture)
{
  for (int page = 0; page < sample.Count(); ++page) {
    const QImage raster = PlainPagePicture(sample, page, 96);
    for (const auto& [name, format] : {std::pair{"page.emf", TMetafileFormat::Enhanced},
                                       std::pair{"page.wmf", TMetafileFormat::Windows}}) {
      SCOPED_TRACE(std::string(name) + " of page " + std::to_string(page + 1));
      Export(sample, page, File(name), 96);
      const std::string bytes = ReadFile(File(name));
      const TMetafile metafile(std::vector<uint8_t>(bytes.begin(), bytes.end()));
      EXPECT_EQ(metafile.Format(), format);
      ASSERT_EQ(metafile.Size(), (TSize{raster.width(), raster.height()}));
      const bool blends = format == TMetafileFormat::Windows && page == 3;
      EXPECT_LE(DifferingBlocks(raster, PlayMetafile(metafile, raster.width(), raster.height())),
                MaxDifferingBlocks + (blends ? 0.015 : 0));
    }
  }
}

// Qt's SVG renderer draws the SVG of each page like the raster picture; text stays text.
TEST_F(PageExport, SvgShowsTheRasterPicture)
{
  for (int page = 0; page < sample.Count(); ++page) {
    SCOPED_TRACE("page " + std::to_string(page + 1));
    const QImage raster = PlainPagePicture(sample, page, 96);
    Export(sample, page, File("page.svg"), 96);
    QSvgRenderer renderer(QString::fromStdString(File("page.svg")));
    ASSERT_TRUE(renderer.isValid());
    EXPECT_EQ(renderer.viewBox(), QRect(0, 0, raster.width(), raster.height()));
    QImage drawn(raster.size(), QImage::Format_RGB32);
    drawn.fill(Qt::white);
    QPainter painter(&drawn);
    renderer.render(&painter);
    painter.end();
    EXPECT_LE(DifferingBlocks(raster, drawn), MaxDifferingBlocks);
    EXPECT_NE(ReadFile(File("page.svg")).find("</text>"), std::string::npos);
  }
}

TEST_F(PageExport, APdfHasOnePageForEachPageAtItsSize)
{
  TDiagramContainer doc;
  doc.New();
  auto wide = std::make_unique<TDiagramPage>();
  wide->Reset(doc[0]);
  wide->Width = 297 * Mm;
  wide->Height = 105 * Mm;
  doc.Add(std::move(wide));
  const int pages[] = {1, 0};
  ExportPages(doc, pages, File("pages.pdf"), {});
  const std::string info = CommandOutput("pdfinfo -f 1 -l 2 '" + File("pages.pdf") + "'");
  EXPECT_NE(info.find("Pages:           2"), std::string::npos) << info;
  EXPECT_NE(info.find("Page    1 size:  842 x 298 pts"), std::string::npos) << info;
  EXPECT_NE(info.find("Page    2 size:  595 x 842 pts (A4)"), std::string::npos) << info;
}

// The format is checked before the size, the size before anything is drawn; the old file stays.
TEST_F(PageExport, AFailedExportLeavesTheExistingFileAlone)
{
  TDiagramContainer doc;
  doc.New();
  // 1.6 million by 10 pixels at 96 dots per inch: within the picture limit, beyond any unit of a Windows
  // metafile's 16-bit coordinates.
  auto strip = std::make_unique<TDiagramPage>();
  strip->Reset(doc[0]);
  strip->Width = 1067000000;
  strip->Height = 6668;
  doc.Add(std::move(strip));
  const struct {
    const char* Name;
    int Page;
    double Dpi;
    std::string Error;
  } cases[] = {
      {"old.xyz", 0, 96, "Unsupported file format: XYZ"},
      {"old.xyz", 0, 1e9, "Unsupported file format: XYZ"},
      {"old.png", 0, 2400, "Picture too large (limit 256 M pixels)"},
      {"old.pdf", 0, 1e9, "Picture too large: 8267716535 x 11692913386 pixels"},
      {"old.svg", 0, 2400, "Picture too large (limit 256 M pixels)"},
      {"old.wmf", 1, 96, "The picture is too large for a Windows metafile"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Name) + " at " + std::to_string(c.Dpi));
    WriteFile(File(c.Name), "the old picture");
    try {
      Export(doc, c.Page, File(c.Name), c.Dpi);
      ADD_FAILURE() << "exported";
    } catch (const Exception& e) {
      EXPECT_EQ(e.what(), c.Error);
    }
    EXPECT_EQ(ReadFile(File(c.Name)), "the old picture");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1) << "no temporary file is left";
    std::filesystem::remove(File(c.Name));
  }
}

} // namespace
} // namespace vt::test
