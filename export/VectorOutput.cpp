#include "export/VectorOutput.h"

#include "foundation/Errors.h"
#include "foundation/TextFormat.h"
#include "imaging/BitmapLoader.h"
#include "model/SafeFileSave.h"
#include "platform/EmfRecorder.h"
#include "platform/QtCanvas.h"

#include <QBuffer>
#include <QByteArray>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <algorithm>
#include <cmath>

namespace vt {

namespace {

// Qt's devices take whole dots per inch. The nearest one is used, and the painter scaled by the rest, so
// that canvas pixels keep the resolution asked for; the bound keeps absurd values in an int.
int DeviceResolution(double dpi)
{
  return static_cast<int>(std::clamp(std::nearbyint(dpi), 1.0, 1e6));
}

// Where Qt's devices write the file: memory.
struct TMemoryOutput {
  QByteArray Bytes;
  QBuffer Buffer{&Bytes};
  TMemoryOutput() { Buffer.open(QIODevice::WriteOnly); }
};

std::vector<uint8_t> Paint(QPaintDevice& device, const TMemoryOutput& output, double scale, const TVectorDrawing& draw)
{
  {
    QPainter painter;
    if (!painter.begin(&device)) throw Exception(LookupString("The picture cannot be drawn"));
    painter.scale(scale, scale);
    TQtCanvas canvas(painter);
    draw(canvas);
  }
  // The device writes its last bytes when the painter ends.
  return {output.Bytes.begin(), output.Bytes.end()};
}

std::vector<uint8_t> PaintSvg(const TVectorPage& page, const TVectorDrawing& draw)
{
  TMemoryOutput output;
  QSvgGenerator svg;
  svg.setOutputDevice(&output.Buffer);
  svg.setSize({page.Pixels.Width, page.Pixels.Height});
  svg.setViewBox(QRect(0, 0, page.Pixels.Width, page.Pixels.Height));
  svg.setResolution(DeviceResolution(page.Dpi));
  svg.setTitle(QString::fromStdString(page.Title));
  // The view box is in canvas pixels already; the resolution only gives the printed size.
  return Paint(svg, output, 1, draw);
}

std::vector<uint8_t> PaintPdf(const TVectorPage& page, const TVectorDrawing& draw)
{
  TMemoryOutput output;
  QPdfWriter pdf(&output.Buffer);
  pdf.setCreator(QStringLiteral("Vantrel"));
  pdf.setTitle(QString::fromStdString(page.Title));
  // Exact matching keeps the page's own size instead of the standard paper size nearest to it. Qt measures
  // pages in whole points and PDF pages cannot be empty, so a page smaller than that (documents may hold
  // any size) gets one point.
  constexpr double PointMm = 25.4 / 72;
  const QSizeF millimetres(std::max(page.WidthMm, PointMm), std::max(page.HeightMm, PointMm));
  const QPageSize size(millimetres, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
  if (!pdf.setPageLayout(QPageLayout(size, QPageLayout::Portrait, QMarginsF())))
    throw Exception(LookupString("The page cannot be a PDF page"));
  const int resolution = DeviceResolution(page.Dpi);
  pdf.setResolution(resolution);
  return Paint(pdf, output, resolution / page.Dpi, draw);
}

std::vector<uint8_t> PaintEmf(const TVectorPage& page, const TVectorDrawing& draw)
{
  TEmfRecorder recorder(page.Pixels);
  draw(recorder);
  return recorder.Finish().Bytes();
}

} // namespace

std::optional<TVectorFormat> VectorFormatOf(const std::string& fileName)
{
  const std::string ext = ExtractExtension(fileName);
  if (ext == "EMF") return TVectorFormat::Emf;
  if (ext == "SVG") return TVectorFormat::Svg;
  if (ext == "PDF") return TVectorFormat::Pdf;
  return std::nullopt;
}

std::vector<uint8_t> PaintVectorPicture(TVectorFormat format, const TVectorPage& page, const TVectorDrawing& draw)
{
  switch (format) {
  case TVectorFormat::Emf: return PaintEmf(page, draw);
  case TVectorFormat::Svg: return PaintSvg(page, draw);
  case TVectorFormat::Pdf: return PaintPdf(page, draw);
  }
  return {};
}

void SaveFileBytes(const std::vector<uint8_t>& bytes, const std::string& fileName)
{
  SaveFileSafely(fileName, [&](TBaseStream& stream) { stream.Write(bytes.data(), int64_t(bytes.size())); });
}

} // namespace vt
