#include "export/PageExport.h"

#include "foundation/CodePage.h"
#include "model/DiagramContainer.h"
#include "objects/TextLayout.h"
#include "render/PageRenderer.h"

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
          .HeightMm = millimetres(page.Height),
          .Title = Cp1252ToUtf8(page.GetTitle(context.PageIndex))};
}

} // namespace vt
