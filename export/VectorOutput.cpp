#include "export/VectorOutput.h"

#include "export/StreamDevice.h"
#include "export/SvgOutput.h"
#include "foundation/Errors.h"
#include "foundation/MemStream.h"
#include "foundation/Streams.h"
#include "foundation/TextFormat.h"
#include "imaging/BitmapLoader.h"
#include "platform/EmfRecorder.h"
#include "platform/QtCanvas.h"
#include "platform/WmfRecorder.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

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

// Runs the drawing steps on an active painter and ends it, also when a step fails: the failure is raised
// only once the painter has ended, so that its destructor has nothing left to write.
template <class TSteps>
void PaintAndEnd(QPainter& painter, TSteps&& steps)
{
  std::exception_ptr failure;
  try {
    steps();
  } catch (...) {
    failure = std::current_exception();
  }
  try {
    if (painter.isActive()) painter.end();
  } catch (...) {
    if (!failure) failure = std::current_exception();
  }
  if (failure) std::rethrow_exception(failure);
}

void DrawScaled(QPainter& painter, double scale, size_t index, const TVectorPagesDrawing& draw)
{
  painter.save();
  painter.scale(scale, scale);
  {
    TQtCanvas canvas(painter);
    draw(index, canvas);
  }
  painter.restore();
}

void WriteSvg(TBaseStream& out, const TVectorPage& page, const TVectorPagesDrawing& draw)
{
  // The view box is in canvas pixels already; the resolution only gives the printed size.
  TSvgDevice svg(out, {page.Pixels.Width, page.Pixels.Height, page.Dpi, page.Title});
  QPainter painter;
  if (!painter.begin(&svg)) throw Exception(LookupString("The picture cannot be drawn"));
  PaintAndEnd(painter, [&] { DrawScaled(painter, 1, 0, draw); });
  svg.Rethrow();
}

// Exact matching keeps the page's own size instead of the standard paper size nearest to it. Qt measures
// pages in whole points and PDF pages cannot be empty, so a page smaller than that (documents may hold any
// size) gets one point.
void SetPdfPage(QPdfWriter& pdf, const TVectorPage& page)
{
  constexpr double PointMm = 25.4 / 72;
  const QSizeF millimetres(std::max(page.WidthMm, PointMm), std::max(page.HeightMm, PointMm));
  const QPageSize size(millimetres, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
  if (!pdf.setPageLayout(QPageLayout(size, QPageLayout::Portrait, QMarginsF())))
    throw Exception(LookupString("The page cannot be a PDF page"));
}

void WritePdf(TBaseStream& out, std::span<const TVectorPage> pages, const TVectorPagesDrawing& draw)
{
  TStreamDevice device(out);
  QPdfWriter pdf(&device);
  pdf.setCreator(QStringLiteral("Vantrel"));
  pdf.setTitle(QString::fromStdString(pages[0].Title));
  SetPdfPage(pdf, pages[0]);
  const int resolution = DeviceResolution(pages[0].Dpi);
  pdf.setResolution(resolution);
  QPainter painter;
  if (!painter.begin(&pdf)) throw Exception(LookupString("The picture cannot be drawn"));
  PaintAndEnd(painter, [&] {
    for (size_t i = 0; i < pages.size(); ++i) {
      if (i > 0) {
        SetPdfPage(pdf, pages[i]);
        if (!pdf.newPage()) throw Exception(LookupString("The page cannot be a PDF page"));
      }
      DrawScaled(painter, resolution / pages[i].Dpi, i, draw);
    }
  });
  device.Rethrow();
}

void WriteBytes(TBaseStream& out, const std::vector<uint8_t>& bytes)
{
  out.Write(bytes.data(), static_cast<int64_t>(bytes.size()));
}

} // namespace

std::optional<TVectorFormat> VectorFormatOf(const std::string& fileName)
{
  const std::string ext = ExtractExtension(fileName);
  if (ext == "EMF") return TVectorFormat::Emf;
  if (ext == "WMF") return TVectorFormat::Wmf;
  if (ext == "SVG") return TVectorFormat::Svg;
  if (ext == "PDF") return TVectorFormat::Pdf;
  return std::nullopt;
}

void WriteVectorPages(TVectorFormat format, TBaseStream& out, std::span<const TVectorPage> pages,
                      const TVectorPagesDrawing& draw)
{
  if (pages.empty() || (format != TVectorFormat::Pdf && pages.size() != 1))
    throw Exception(LookupString("The picture cannot be drawn"));
  switch (format) {
    case TVectorFormat::Emf: {
      TEmfRecorder recorder(pages[0].Pixels);
      draw(0, recorder);
      return WriteBytes(out, recorder.Finish().Bytes());
    }
    case TVectorFormat::Wmf: {
      TWmfRecorder recorder(pages[0].Pixels);
      draw(0, recorder);
      return WriteBytes(out, recorder.Finish().Bytes());
    }
    case TVectorFormat::Svg: return WriteSvg(out, pages[0], draw);
    case TVectorFormat::Pdf: return WritePdf(out, pages, draw);
  }
}

std::vector<uint8_t> PaintVectorPicture(TVectorFormat format, const TVectorPage& page, const TVectorDrawing& draw)
{
  TMemStream bytes;
  WriteVectorPages(format, bytes, std::span(&page, 1), [&](size_t, TCanvas& canvas) { draw(canvas); });
  std::vector<uint8_t> contents(static_cast<size_t>(bytes.GetSize()));
  bytes.Seek(0);
  bytes.Read(contents.data(), static_cast<int64_t>(contents.size()));
  return contents;
}

} // namespace vt
