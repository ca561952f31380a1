/*
 * Works out what a page export needs, checks it, then draws. ExportContext gives the scale from
 * which ExportPictureSize derives the pixels, and the size check and the drawing both use these
 * two functions, so what was checked is what is drawn. ExportPages then splits: a raster page goes
 * through the banded renderer, while vector pages are described first and drawn by callback inside
 * the safe save.
 */
#include "export/PageExport.h"

#include "export/BandedPicture.h"
#include "export/ImageOutput.h"
#include "foundation/CodePage.h"
#include "foundation/Errors.h"
#include "foundation/InputLimits.h"
#include "foundation/SafeFileSave.h"
#include "foundation/TextFormat.h"
#include "imaging/BitmapLoader.h"
#include "model/DiagramContainer.h"
#include "objects/TextLayout.h"
#include "render/RenderModes.h"

#include <algorithm>
#include <cmath>

#include <vector>

namespace vt {

namespace {

constexpr double UnitsPerInch = 64008;
constexpr double MillimetresPerInch = 25.4;
// Canvases keep coordinates within 2^27 pixels (platform/QtCanvas.h).
constexpr double MaxSide = 1 << 27;

} // namespace

TFont DocumentFont(const TDiagramContainer& doc)
{
  if (doc.FontName.empty()) return TFont{.Name = "Arial", .Height = FontHeightOfPoints(10)};
  return TFont{.Name = doc.FontName, .Height = FontHeightOfPoints(doc.FontSize)};
}

TDrawContext ExportContext(const TDiagramContainer& doc, const TFont& font, int pageIndex, double dpi)
{
  TDrawContext context;
  // At 96 dpi a page 640080 units wide, which is 10 inches, comes out 960 pixels wide.
  context.ScaleX = context.ScaleY = dpi / UnitsPerInch;
  context.Mode = rmOutput;
  context.DefaultFont = &font;
  context.PageIndex = pageIndex;
  context.Document = &doc;
  return context;
}

TSize ExportPictureSize(const TDiagramPage& page, const TDrawContext& context)
{
  // In floating point first: an absurd scale must be refused, not wrapped into a plausible size.
  return CheckedPictureSize(std::max(std::nearbyint(page.Width * context.ScaleX), 1.0),
                            std::max(std::nearbyint(page.Height * context.ScaleY), 1.0));
}

TSize CheckedPictureSize(double width, double height)
{
  // Written as a negated test so that NaN fails it too. It also has to come before the casts
  // below, because converting a double outside an integer's range is undefined.
  if (!(width <= MaxSide && height <= MaxSide)) {
    // Capped at 1e18, which an int64_t holds; infinity and NaN show as "?".
    const auto text = [](double v) { return std::isfinite(v) ? std::to_string(int64_t(std::min(v, 1e18))) : "?"; };
    throw ELinearBitmap(FormatText(LookupString("Picture too large: %s x %s pixels"), {text(width), text(height)}));
  }
  CheckPictureSize(int64_t(width), int64_t(height));
  return {static_cast<int32_t>(width), static_cast<int32_t>(height)};
}

TVectorPage VectorPageOf(const TDiagramPage& page, const TDrawContext& context, double dpi)
{
  const auto millimetres = [](int32_t units) { return units * MillimetresPerInch / UnitsPerInch; };
  return {.Pixels = ExportPictureSize(page, context),
          .Dpi = dpi,
          .WidthMm = millimetres(page.Width),
          .HeightMm = millimetres(page.Height),
          .Title = Cp1252ToUtf8(page.GetTitle(context.PageIndex))};
}

void DrawPagePasses(TDiagramPage& page, TCanvas& canvas, const TDrawContext& context)
{
  // A copy, since the shadow pass needs another mode; shadows go first so that the layers cover
  // them.
  TDrawContext c = context;
  if (c.Document && c.Document->Shadows) {
    c.Mode = rmShadows;
    page.DrawShadowPass(canvas, c);
    c.Mode = context.Mode;
  }
  page.DrawLayers(canvas, c);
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
  // The size is dropped; the call is made for the exception it raises.
  for (const int index : pages) ExportPictureSize(*doc[index], ExportContext(doc, font, index, dpi));
}

void ExportPages(TDiagramContainer& doc, std::span<const int> pages, const std::string& fileName,
                 const TExportOptions& options)
{
  CheckExportFormat(fileName);
  const std::optional<TVectorFormat> vector = VectorFormatOf(fileName);
  // A raster format leaves vector empty, which also differs from Pdf, so several pages are refused
  // for it as for SVG.
  if (pages.empty() || (pages.size() > 1 && vector != TVectorFormat::Pdf))
    throw Exception(LookupString("The format holds one page"));
  CheckExportSizes(doc, pages, options.Dpi);
  // The contexts below point at this font, so it has to live until the save has finished.
  const TFont font = DocumentFont(doc);

  if (!vector) {
    TDiagramPage& page = *doc[pages[0]];
    const TLinearBitmap picture =
        RenderPageInBands(page, ExportContext(doc, font, pages[0], options.Dpi), options.Antialias);
    SavePictureFile(picture, fileName);
    return;
  }
  // Both run parallel to pages: entry i describes pages[i], which the drawing callback relies on.
  std::vector<TDrawContext> contexts;
  std::vector<TVectorPage> described;
  for (const int index : pages) {
    contexts.push_back(ExportContext(doc, font, index, options.Dpi));
    described.push_back(VectorPageOf(*doc[index], contexts.back(), options.Dpi));
  }
  // Index 0 exists because an empty page list was refused above.
  if (!options.Title.empty()) described[0].Title = options.Title;
  SaveFileSafely(fileName, [&](TBaseStream& out) {
    WriteVectorPages(*vector, out, described, [&](size_t i, TCanvas& canvas) {
      // A white sheet, as the raster pictures have.
      canvas.SetBrush(TBrush::SolidBrush(clWhite));
      canvas.FillRect({0, 0, described[i].Pixels.Width, described[i].Pixels.Height});
      DrawPagePasses(*doc[pages[i]], canvas, contexts[i]);
    });
  });
}

} // namespace vt
