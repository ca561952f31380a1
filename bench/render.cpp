// Page rendering at 96 dpi, pages of 10,000 mixed figures.
//
// The canvas alone: boxes, rounded boxes, ellipses and triangles, each with a short text, and straight and
// diagonal lines, drawn as figure records.
// - PlainCanvas: drawn through our canvas and, in the same iteration, drawn straight with QPainter on a
//   QImage; the direct drawing is the backend's lower bound. The counter "ratio" is ours / direct.
// - Antialiased: the same page through the antialiasing renderer and plainly through our canvas; the
//   counter "ratio" is antialiased / plain. Figures that need smoothing behave as the objects do: they
//   leave their curved or diagonal parts out of the first pass and redraw them supersampled.
//
// A real document page: rectangles, rounded rectangles and ellipses with filled interiors, outlines and
// centred texts, drawn by the objects through the page renderer (RenderPageBitmap).
// - PagePlain: the page renderer without antialiasing against the same primitives (figure and text at
//   the place the layout puts it) drawn straight with QPainter; "ratio" is ours / direct (target 1.25).
// The direct drawings draw their texts as QStaticText laid out once, the fastest way QPainter offers for
// labels drawn again and again.
// - PageAntialiased: the page renderer with antialiasing against itself without; "ratio" is antialiased /
//   plain (target 3).
// - LinesAntialiased: a page of boxes glued together by arrows and rounded axis connectors, curves of every
//   type and groups, antialiased against plain.
#include "render/DiagramAntialiasingDrawing.h"

#include "model/DiagramContainer.h"
#include "objects/AxisLineObject.h"
#include "objects/CurveObject.h"
#include "objects/EllipseObject.h"
#include "objects/GroupObject.h"
#include "objects/RectangleObject.h"
#include "objects/StraightLineObject.h"
#include "objects/TextLayout.h"
#include "platform/GuiSession.h"
#include "render/PageRenderer.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QStaticText>

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace vt {
namespace {

constexpr int32_t PageWidth = 1123;
constexpr int32_t PageHeight = 794;
constexpr int FigureCount = 10000;

enum class TKind { Box, RoundBox, Ellipse, AxisLine, DiagonalLine, Triangle };

struct TFigure {
  TKind Kind;
  TRect Bounds;
  TColor Line;
  TColor Fill;
  std::string Label;
  bool NeedsAntialias = false;
};

std::vector<TFigure> MakePage()
{
  std::mt19937 random(20261222);
  auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  const char* words[] = {"Start", "Check", "Loop", "Done", "Input", "x\xB2 + y", "Ready"};
  std::vector<TFigure> page;
  for (int i = 0; i < FigureCount; ++i) {
    const int x = uniform(0, PageWidth - 80);
    const int y = uniform(0, PageHeight - 50);
    TFigure figure;
    figure.Kind = static_cast<TKind>(uniform(0, 5));
    figure.Bounds = {x, y, x + uniform(10, 80), y + uniform(8, 50)};
    figure.Line = RGBColor(uniform(0, 128), uniform(0, 128), uniform(0, 128));
    figure.Fill = RGBColor(uniform(128, 255), uniform(128, 255), uniform(128, 255));
    const bool line = figure.Kind == TKind::AxisLine || figure.Kind == TKind::DiagonalLine;
    if (!line) figure.Label = words[uniform(0, 6)]; // every shape carries a text, the lines none
    page.push_back(figure);
  }
  return page;
}

const std::vector<TFigure>& Page()
{
  static const std::vector<TFigure> page = MakePage();
  return page;
}

TFont LabelFont(int32_t height)
{
  TFont font;
  font.Height = -height;
  return font;
}

// What a figure draws through our canvas at a scale of 1 or 2, in a render mode, like the objects do.
void DrawFigure(TCanvas& canvas, TFigure& f, int scale, uint8_t mode)
{
  const TRect r{f.Bounds.Left * scale, f.Bounds.Top * scale, f.Bounds.Right * scale, f.Bounds.Bottom * scale};
  const bool firstPass = mode == rmFirstAntialiasPass;
  const bool curved = f.Kind == TKind::RoundBox || f.Kind == TKind::Ellipse || f.Kind == TKind::DiagonalLine ||
                      f.Kind == TKind::Triangle;
  if (firstPass) f.NeedsAntialias = curved;
  canvas.SetPen({f.Line, scale, firstPass && curved ? TPenStyle::Clear : TPenStyle::Solid});
  canvas.SetBrush(TBrush::SolidBrush(f.Fill));
  switch (f.Kind) {
    case TKind::Box: canvas.Rectangle(r.Left, r.Top, r.Right, r.Bottom); break;
    case TKind::RoundBox: canvas.RoundRect(r.Left, r.Top, r.Right, r.Bottom, 12 * scale, 12 * scale); break;
    case TKind::Ellipse: canvas.Ellipse(r.Left, r.Top, r.Right, r.Bottom); break;
    case TKind::AxisLine: canvas.MoveTo(r.Left, r.Top); canvas.LineTo(r.Right, r.Top); break;
    case TKind::DiagonalLine: canvas.MoveTo(r.Left, r.Top); canvas.LineTo(r.Right, r.Bottom); break;
    case TKind::Triangle: {
      const TPoint points[] = {{r.Left, r.Bottom}, {(r.Left + r.Right) / 2, r.Top}, {r.Right, r.Bottom}};
      canvas.Polygon(points);
      break;
    }
  }
}

void DrawLabel(TCanvas& canvas, const TFigure& f)
{
  if (f.Label.empty()) return;
  canvas.SetBrush(TBrush::ClearBrush());
  canvas.TextOut(f.Bounds.Left + 2, f.Bounds.Top + 2, f.Label);
}

void DrawPageThroughCanvas(TCanvas& canvas, uint8_t mode)
{
  canvas.SetFont(LabelFont(11));
  for (TFigure& f : const_cast<std::vector<TFigure>&>(Page())) {
    DrawFigure(canvas, f, 1, mode);
    DrawLabel(canvas, f);
  }
}

// Texts as a program that draws the same labels again and again gives them to QPainter: laid out once
// as QStaticText for the font they are drawn in. drawText takes the baseline, drawStaticText the top.
struct TStaticLabels {
  std::vector<QStaticText> Texts;
  int Ascent = 0;
  TStaticLabels(const QFont& font, const std::vector<std::string>& labels)
  {
    Ascent = QFontMetrics(font).ascent();
    for (const std::string& label : labels) {
      QStaticText& text = Texts.emplace_back(QString::fromLatin1(label.c_str()));
      text.setTextFormat(Qt::PlainText);
      text.prepare(QTransform(), font);
    }
  }
  void Draw(QPainter& painter, size_t index, int x, int baseline) const
  {
    painter.drawStaticText(QPoint(x, baseline - Ascent), Texts[index]);
  }
};

void DrawPageWithQPainter(QImage& image)
{
  QPainter painter(&image);
  QFont font("Liberation Sans");
  font.setPixelSize(11);
  painter.setFont(font);
  static const TStaticLabels labels(font, [] {
    std::vector<std::string> texts;
    for (const TFigure& f : Page()) texts.push_back(f.Label);
    return texts;
  }());
  size_t index = 0;
  for (const TFigure& f : Page()) {
    const TRect& r = f.Bounds;
    const QColor line(ColorRed(f.Line), ColorGreen(f.Line), ColorBlue(f.Line));
    painter.setPen(QPen(line, 0));
    painter.setBrush(QColor(ColorRed(f.Fill), ColorGreen(f.Fill), ColorBlue(f.Fill)));
    const QRect rect(r.Left, r.Top, r.Width() - 1, r.Height() - 1);
    switch (f.Kind) {
      case TKind::Box: painter.drawRect(rect); break;
      case TKind::RoundBox: painter.drawRoundedRect(rect, 6, 6); break;
      case TKind::Ellipse: painter.drawEllipse(rect); break;
      case TKind::AxisLine: painter.drawLine(r.Left, r.Top, r.Right, r.Top); break;
      case TKind::DiagonalLine: painter.drawLine(r.Left, r.Top, r.Right, r.Bottom); break;
      case TKind::Triangle: {
        const QPoint points[] = {{r.Left, r.Bottom}, {(r.Left + r.Right) / 2, r.Top}, {r.Right, r.Bottom}};
        painter.drawPolygon(points, 3);
        break;
      }
    }
    if (!f.Label.empty()) {
      painter.setPen(Qt::black);
      labels.Draw(painter, index, r.Left + 2, r.Top + 2 + 10);
    }
    ++index;
  }
}

struct TBenchContext {
  int32_t OriginX = 0;
  int32_t OriginY = 0;
  double ScaleX = 1;
  double ScaleY = 1;
  uint8_t Mode = rmOutput;
};

void RenderAntialiasedPage(TFastBitmap& bitmap)
{
  const TAntialiasPasses<TBenchContext> passes{
    {},
    [](TCanvas& canvas, const TBenchContext& c) { DrawPageThroughCanvas(canvas, c.Mode); },
    [](TCanvas& canvas, const TBenchContext& c) {
      for (TFigure& f : const_cast<std::vector<TFigure>&>(Page()))
        if (f.NeedsAntialias) DrawFigure(canvas, f, 2, c.Mode);
    },
  };
  RenderAntialiased(bitmap, TBenchContext{}, clWhite, true, passes);
}

template <typename Work>
double Milliseconds(Work work)
{
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// One side of a comparison: Prepare runs untimed before each timed Work.
struct TSide {
  const char* Counter;
  std::function<void()> Prepare;
  std::function<void()> Work;
};

// Times ours and the reference in the same iterations, so that a noisy machine slows both alike. The
// benchmark's time is ours; "ratio" is ours / reference.
void RunSideBySide(benchmark::State& state, const TSide& ours, const TSide& reference)
{
  EnsureGuiApplication();
  double oursTotal = 0, referenceTotal = 0;
  for (auto _ : state) {
    ours.Prepare();
    const double oursMs = Milliseconds(ours.Work);
    reference.Prepare();
    referenceTotal += Milliseconds(reference.Work);
    oursTotal += oursMs;
    state.SetIterationTime(oursMs / 1000);
  }
  state.counters[ours.Counter] = oursTotal / state.iterations();
  state.counters[reference.Counter] = referenceTotal / state.iterations();
  state.counters["ratio"] = oursTotal / referenceTotal;
}

void PlainCanvas(benchmark::State& state)
{
  TFastBitmap bitmap(PageWidth, PageHeight, 32, clWhite);
  QImage image(PageWidth, PageHeight, QImage::Format_RGB32);
  RunSideBySide(state,
                {"ours_ms", [&] { bitmap.Fill(clWhite); }, [&] { DrawPageThroughCanvas(*bitmap.CreateCanvas(), rmOutput); }},
                {"qpainter_ms", [&] { image.fill(Qt::white); }, [&] { DrawPageWithQPainter(image); }});
}

void Antialiased(benchmark::State& state)
{
  TFastBitmap bitmap(PageWidth, PageHeight, 32, clWhite);
  const auto clear = [&] { bitmap.Fill(clWhite); };
  RunSideBySide(state, {"antialiased_ms", clear, [&] { RenderAntialiasedPage(bitmap); }},
                {"plain_ms", clear, [&] { DrawPageThroughCanvas(*bitmap.CreateCanvas(), rmOutput); }});
}

// The document page: a landscape A4 page at 96 dpi holds the same 1123 x 794 pixels.
constexpr double PageScale = 96.0 / 64008;
constexpr int32_t UnitsPerPixel = 667;

struct TPageBench {
  TDiagramContainer Document;
  TFont Font{.Name = "Arial", .Height = FontHeightOfPoints(10)};
  TDrawContext Context;

  TPageBench()
  {
    Document.New();
    TDiagramPage& page = *Document[0];
    page.Width = 748440;
    page.Height = 529200;
    std::mt19937 random(20261222);
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    const char* words[] = {"Start", "Check", "Loop", "Done", "Input", "x\xB2 + y", "Ready"};
    for (int i = 0; i < FigureCount; ++i) {
      const int kind = uniform(0, 2);
      std::unique_ptr<TBaseObject> object =
          kind == 2 ? TEllipseObject().CreateFrom(nullptr) : TRectangleObject().CreateFrom(nullptr);
      auto& shape = static_cast<TShapeObject&>(*object);
      const int x = uniform(0, PageWidth - 80), y = uniform(0, PageHeight - 50);
      shape.Bounds = {x * UnitsPerPixel, y * UnitsPerPixel, (x + uniform(10, 80)) * UnitsPerPixel,
                      (y + uniform(8, 50)) * UnitsPerPixel};
      shape.LineColor = RGBColor(uniform(0, 128), uniform(0, 128), uniform(0, 128));
      shape.FillColor = RGBColor(uniform(128, 255), uniform(128, 255), uniform(128, 255));
      shape.Text = words[uniform(0, 6)];
      if (kind == 1) static_cast<TRectangleObject&>(shape).CornerRadius = 6 * UnitsPerPixel;
      (*page[0]).AddObject(std::move(object));
    }
    Context.ScaleX = Context.ScaleY = PageScale;
    Context.Mode = rmOutput;
    Context.DefaultFont = &Font;
    Context.Document = &Document;
  }

  TDiagramPage& Page() { return *Document[0]; }
};

TPageBench& PageBench()
{
  static TPageBench bench;
  return bench;
}

// The primitives the objects draw, straight with QPainter: outline and fill, then the text where the
// layout placed it (TextRect of the last rendering), at the same pixel size.
void DrawObjectsWithQPainter(QImage& image)
{
  TPageBench& bench = PageBench();
  QPainter painter(&image);
  QFont font("Liberation Sans");
  font.setPixelSize(-FontHeightOfPoints(10));
  painter.setFont(font);
  static const TStaticLabels labels(font, [&] {
    std::vector<std::string> texts;
    for (const TBaseObject* object : *bench.Page()[0])
      texts.emplace_back(static_cast<const TShapeObject&>(*object).Text);
    return texts;
  }());
  size_t index = 0;
  for (const TBaseObject* object : *bench.Page()[0]) {
    const auto& shape = static_cast<const TShapeObject&>(*object);
    const TRect r = DocRectToDeviceInclusive(bench.Context, shape.Bounds);
    painter.setPen(QPen(QColor(ColorRed(shape.LineColor), ColorGreen(shape.LineColor), ColorBlue(shape.LineColor)), 0));
    painter.setBrush(QColor(ColorRed(shape.FillColor), ColorGreen(shape.FillColor), ColorBlue(shape.FillColor)));
    const QRect rect(r.Left, r.Top, r.Width() - 1, r.Height() - 1);
    if (shape.TypeTag() == TEllipseObject::Tag)
      painter.drawEllipse(rect);
    else if (static_cast<const TRectangleObject&>(shape).CornerRadius != 0)
      painter.drawRoundedRect(rect, 6, 6);
    else
      painter.drawRect(rect);
    painter.setPen(Qt::black);
    labels.Draw(painter, index++, shape.TextRect.Left, shape.TextRect.Bottom - 3);
  }
}

void RenderDocumentPage(TFastBitmap& bitmap, bool antialias)
{
  TPageBench& bench = PageBench();
  RenderPageBitmap(bench.Page(), bitmap, bench.Context, clWhite, antialias);
}

void PagePlain(benchmark::State& state)
{
  TFastBitmap bitmap(PageWidth, PageHeight, 32, clWhite);
  QImage image(PageWidth, PageHeight, QImage::Format_RGB32);
  EnsureGuiApplication();
  RenderDocumentPage(bitmap, false);  // lays the texts out once, for the direct drawing's positions
  RunSideBySide(state, {"ours_ms", [&] { bitmap.Fill(clWhite); }, [&] { RenderDocumentPage(bitmap, false); }},
                {"qpainter_ms", [&] { image.fill(Qt::white); }, [&] { DrawObjectsWithQPainter(image); }});
}

void PageAntialiased(benchmark::State& state)
{
  TFastBitmap bitmap(PageWidth, PageHeight, 32, clWhite);
  const auto clear = [&] { bitmap.Fill(clWhite); };
  RunSideBySide(state, {"antialiased_ms", clear, [&] { RenderDocumentPage(bitmap, true); }},
                {"plain_ms", clear, [&] { RenderDocumentPage(bitmap, false); }});
}

// A page of the other object kinds: boxes with glued arrows and axis connectors between them, curves of
// every type, and groups of two boxes with a connector; antialiased against plain.
struct TLinesBench {
  TDiagramContainer Document;
  TFont Font{.Name = "Arial", .Height = FontHeightOfPoints(10)};
  TDrawContext Context;

  TLinesBench()
  {
    Document.New();
    TDiagramLayer& layer = *(*Document[0])[0];
    std::mt19937 random(20261223);
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    auto box = [&](int x, int y) -> TRectangleObject& {
      auto object = TRectangleObject().CreateFrom(nullptr);
      auto& shape = static_cast<TRectangleObject&>(*object);
      shape.Bounds = {x * UnitsPerPixel, y * UnitsPerPixel, (x + 40) * UnitsPerPixel, (y + 20) * UnitsPerPixel};
      shape.FillColor = RGBColor(uniform(128, 255), uniform(128, 255), uniform(128, 255));
      layer.AddObject(std::move(object));
      return shape;
    };
    auto glue = [&](const TBaseObject& kind, TBaseObject& from, TBaseObject& to) {
      layer.AddObject(kind.CreateFrom(nullptr));
      auto& line = static_cast<TBaseConnectorObject&>(*layer[layer.Count() - 1]);
      line.Connect(ceStart, from, 4);
      line.Connect(ceEnd, to, 3);
    };
    while (layer.Count() < FigureCount) {
      const int x = uniform(0, PageWidth - 140), y = uniform(0, PageHeight - 60);
      switch (uniform(0, 3)) {
      case 0: {  // two boxes and an arrow
        TRectangleObject& a = box(x, y);
        glue(TArrowObject(), a, box(x + 90, y + uniform(0, 30)));
        break;
      }
      case 1: {  // two boxes and a rounded axis connector
        TRectangleObject& a = box(x, y);
        glue(TConnectorObject(), a, box(x + 90, y + uniform(-20, 30)));
        static_cast<TAxisLineObject&>(*layer[layer.Count() - 1]).CornerRadius = 4 * UnitsPerPixel;
        break;
      }
      case 2: {  // a curve of any type
        auto object = TCurveLineObject().CreateFrom(nullptr);
        auto& curve = static_cast<TCurveLineObject&>(*object);
        for (int i = 0; i < 5; ++i) curve.Points.push_back({(x + i * 25) * UnitsPerPixel, (y + uniform(0, 50)) * UnitsPerPixel});
        curve.CurveType = static_cast<uint8_t>(uniform(0, 3));
        curve.UpdateBounds();
        layer.AddObject(std::move(object));
        break;
      }
      default: {  // a group of two boxes glued together
        layer.DeselectAll();
        TRectangleObject& a = box(x, y);
        TRectangleObject& b = box(x + 70, y + 30);
        glue(TConnectorObject(), a, b);
        a.Selected = b.Selected = (*layer[layer.Count() - 1]).Selected = true;
        auto group = std::make_unique<TGroupObject>(layer);
        layer.DeleteSelected();
        layer.AddObject(std::move(group));
      }
      }
    }
    Context.ScaleX = Context.ScaleY = PageScale;
    Context.Mode = rmOutput;
    Context.DefaultFont = &Font;
    Context.Document = &Document;
  }
};

void LinesAntialiased(benchmark::State& state)
{
  static TLinesBench bench;
  TFastBitmap bitmap(PageWidth, PageHeight, 32, clWhite);
  const auto clear = [&] { bitmap.Fill(clWhite); };
  TDiagramPage& page = *bench.Document[0];
  RunSideBySide(state, {"antialiased_ms", clear, [&] { RenderPageBitmap(page, bitmap, bench.Context, clWhite, true); }},
                {"plain_ms", clear, [&] { RenderPageBitmap(page, bitmap, bench.Context, clWhite, false); }});
}

BENCHMARK(PlainCanvas)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(Antialiased)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(PagePlain)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(PageAntialiased)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(LinesAntialiased)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
} // namespace vt

BENCHMARK_MAIN();
