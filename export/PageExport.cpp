#include "export/PageExport.h"

#include "export/BandedPicture.h"
#include "export/ImageOutput.h"
#include "foundation/CodePage.h"
#include "foundation/Errors.h"
#include "foundation/TextFormat.h"
#include "imaging/BitmapLoader.h"
#include "model/DiagramContainer.h"
#include "model/SafeFileSave.h"
#include "objects/TextLayout.h"
#include "render/PageRenderer.h"

#include <vector>

namespace vt {

namespace {

constexpr double UnitsPerInch = 64008;
constexpr double MillimetresPerInch = 25.4;

} // namespace

TFont DocumentFont(const TDiagramContainer& doc)
{
  if (doc.FontName.empty()) return TFont{.Name = "Arial", .Height = FontHeightOfPoints(10)};
  return TFont{.Name = doc.FontName, .Height = FontHeightOfPoints(doc.FontSize)};
}

TDrawContext ExportContext(const TDiagramContainer& doc, const TFont& font, int pageIndex, double dpi)
{
  TDrawContext context;
  context.ScaleX = context.ScaleY = dpi / UnitsPerInch;
  context.Mode = rmOutput;
  context.DefaultFont = &font;
  context.PageIndex = pageIndex;
  context.Document = &doc;
  return context;
}

TVectorPage VectorPageOf(const TDiagramPage& page, const TDrawContext& context, double dpi)
{
  const auto millimetres = [](int32_t units) { return units * MillimetresPerInch / UnitsPerInch; };
  return {.Pixels = PagePictureSize(page, context),
          .Dpi = dpi,
          .WidthMm = millimetres(page.Width),
          .HeightMm = millimetres(page.Height)};
}

std::string ExportSaveFilter()
{
  return BitmapLoaders().GetSaveFilter() + "|" + LookupString("Scalable vector graphics") + " (*.svg)|*.svg|" +
         LookupString("Portable document format") + " (*.pdf)|*.pdf";
}

void CheckExportFormat(const std::string& fileName)
{
  if (!VectorFormatOf(fileName)) BitmapLoaders().FindSaver(ExtractExtension(fileName));
}

void CheckExportSizes(const TDiagramContainer& doc, std::span<const int> pages, double dpi)
{
  const TFont font = DocumentFont(doc);
  for (const int index : pages) PagePictureSize(*doc[index], ExportContext(doc, font, index, dpi));
}

void ExportPages(TDiagramContainer& doc, std::span<const int> pages, const std::string& fileName,
                 const TExportOptions& options)
{
  CheckExportFormat(fileName);
  const std::optional<TVectorFormat> vector = VectorFormatOf(fileName);
  if (pages.empty() || (pages.size() > 1 && vector != TVectorFormat::Pdf))
    throw Exception(LookupString("The format holds one page"));
  CheckExportSizes(doc, pages, options.Dpi);
  const TFont font = DocumentFont(doc);

  if (!vector) {
    TDiagramPage& page = *doc[pages[0]];
    const TLinearBitmap picture =
        RenderPageInBands(page, ExportContext(doc, font, pages[0], options.Dpi), options.Antialias);
    SavePictureFile(picture, fileName);
    return;
  }
  std::vector<TDrawContext> contexts;
  std::vector<TVectorPage> described;
  for (const int index : pages) {
    contexts.push_back(ExportContext(doc, font, index, options.Dpi));
    described.push_back(VectorPageOf(*doc[index], contexts.back(), options.Dpi));
  }
  const std::string title =
      !options.Title.empty() ? options.Title : Cp1252ToUtf8(doc[pages[0]]->GetTitle(pages[0]));
  SaveFileSafely(fileName, [&](TBaseStream& out) {
    WriteVectorPages(*vector, out, described, title, [&](size_t i, TCanvas& canvas) {
      DrawPagePicture(*doc[pages[i]], canvas, contexts[i]);
    });
  });
}

} // namespace vt
