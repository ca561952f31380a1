// The editor canvas on a page of labelled boxes in a grid at 100 % on a 1920 x 1080 canvas, each box glued
// to its right neighbour (in the last column to the box below) by an orthogonal connector. The grid is 50
// columns wide; the page of 5,000 objects has 50 rows, the one of 60,000 has 600, and both show the same
// top-left part, so the larger one adds only objects away from the view. A row of 50 boxes is selected
// and dragged; the connectors glued to them re-route as the boxes move.
//
// - FullRepaint/N: a whole repaint of canvas and hit bitmap, as after any change that is not a drag step.
//   The figure to watch is the time at 60,000 objects against 5,000 (same pixels on screen).
// - DragStep/N: what the canvas does for one mouse move of the drag, through the canvas tools: the move of
//   the selection with grid snapping (and the connectors following), then the repaint of the canvas and
//   its hit bitmap that the next event needs: only where the moved objects were and are, since the rest
//   of the picture stays valid. The counter "steps_per_s" is the figure to watch (the target is 60, one
//   per frame), and again 60,000 objects against 5,000.
// - MoveOnly and PaintOnly: the two halves of the step on their own, to show where the time goes.
//   PaintOnly also draws, in the same iteration, the same boxes, labels and connector routes straight with
//   QPainter into a QImage of the canvas size, without a hit bitmap: the lower bound of the paint half.
//   Its counter "ratio" is our paint / that floor. labels:0 is the same page with boxes without labels.
#include "RunTimeReporter.h"
#include "editor/canvas/CanvasTools.h"
#include "editor/canvas/CanvasView.h"
#include "model/DiagramContainer.h"
#include "model/PropertyObject.h"
#include "objects/AxisLineObject.h"
#include "objects/RectangleObject.h"
#include "platform/HitCanvas.h"
#include "services/DesignerSetup.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace vt {
namespace {

constexpr int CanvasWidth = 1920;
constexpr int CanvasHeight = 1080;
constexpr int Columns = 50;
constexpr int Rows = 50;  // 2,500 boxes and 2,500 connectors
constexpr int32_t Pitch = 25200;   // 10 mm between box origins
constexpr int32_t BoxSize = 15120; // 6 mm, big enough at 100 % for a body between the handles
constexpr int DraggedRow = 10;

// The page with its boxes and connectors (a box and a connector per grid place); the boxes of DraggedRow are
// selected.
struct TBenchPage {
  TDiagramContainer Document;

  explicit TBenchPage(bool labels = true, int rows = Rows)
  {
    Document.New();
    // Half a metre wide: the canvas shows the top-left part of it.
    (*Document[0]).Width = 40000 + Columns * Pitch;
    (*Document[0]).Height = 40000 + rows * Pitch;
    TDiagramLayer& layer = *(*Document[0])[0];
    std::vector<TBaseObject*> boxes;
    for (int row = 0; row < rows; ++row) {
      for (int column = 0; column < Columns; ++column) {
        auto box = TRectangleObject().CreateFrom(nullptr);
        const int32_t x = 20000 + column * Pitch, y = 20000 + row * Pitch;
        box->Bounds = {x, y, x + BoxSize, y + BoxSize};
        if (labels) static_cast<TTextObject&>(*box).SetText(std::to_string(row * Columns + column));
        box->Selected = row == DraggedRow;
        boxes.push_back(box.get());
        layer.AddObject(std::move(box));
      }
    }
    for (int row = 0; row < rows; ++row) {
      for (int column = 0; column < Columns; ++column) {
        auto line = TConnectorObject().CreateFrom(nullptr);
        auto& connector = static_cast<TBaseConnectorObject&>(*line);
        layer.AddObject(std::move(line));
        const int index = row * Columns + column;
        if (column + 1 < Columns) {
          // Right edge to the next box's left edge.
          connector.Connect(ceStart, *boxes[index], 4);
          connector.Connect(ceEnd, *boxes[index + 1], 3);
        } else {
          // The last column goes down to the box below (the last box up to the one above).
          const int below = row + 1 < rows ? index + Columns : index - Columns;
          connector.Connect(ceStart, *boxes[index], 2);
          connector.Connect(ceEnd, *boxes[below], 1);
        }
      }
    }
  }

  TDiagramLayer& Layer() { return *(*Document[0])[0]; }
};

// The editor's canvas view around the page, 1920 x 1080 pixels inside its scroll bars, as the tools' host.
class TBenchCanvas : public ICanvasToolHost {
public:
  explicit TBenchCanvas(TBenchPage& page) : page_(page), view_([this] { return Scene(); }, nullptr)
  {
    view_.resize(CanvasWidth + view_.ScrollBarY()->sizeHint().width(),
                 CanvasHeight + view_.ScrollBarX()->sizeHint().height());
    // Shown (without a screen) so that it lays out its canvas frame.
    view_.setAttribute(Qt::WA_DontShowOnScreen);
    view_.show();
    QCoreApplication::processEvents();
    view_.SetZoomFactor(1);
    view_.SetScrollPosition(-8, -8);
    defaults_.SetProperty(piLineWidth, TPropertyValue::Integer(666));
  }

  // A whole repaint, as after any change that is not a drag step.
  void Paint()
  {
    view_.InvalidateCanvas();
    view_.RepaintIfDirty();
  }

  TDiagramLayer* ActiveLayer() override { return &page_.Layer(); }
  TBaseObject* ActiveObject() const override { return active_; }
  void SetActiveObject(TBaseObject* object) override { active_ = object; }
  void RecordUndoStep(const QString&, bool) override {}
  void RefreshObjectTree() override {}
  int PageCount() const override { return 1; }
  int ActivePageIndex() const override { return 0; }
  void SetActivePage(int) override {}
  const TDesignerSetup& Options() const override { return options_; }
  const TBaseObject& DefaultProperties() const override { return defaults_; }
  void ShowProperties() override {}
  void EditText() override {}
  void OpenCommandSearch() override {}
  void FollowLinkTarget(const std::string&) override {}
  TDrawContext& View() override { return view_.ViewContext(); }
  TSize CanvasSize() const override { return {view_.CanvasFrame()->width(), view_.CanvasFrame()->height()}; }
  void InvalidateCanvas() override { view_.InvalidateCanvas(); }
  void InvalidateCanvasRect(const TRect& pixels) override { view_.InvalidateCanvasRect(pixels); }
  void RepaintIfDirty() override { view_.RepaintIfDirty(); }
  const THitCanvas& HitBitmap() const override { return view_.HitBitmap(); }
  TPoint ScrollPosition() const override { return {view_.ScrollBarX()->value(), view_.ScrollBarY()->value()}; }
  void SetScrollPosition(TPoint) override {}
  double ZoomFactor() const override { return 1; }
  void ApplyZoom(double) override {}
  void ShowSelectionBand(const TRect&) override {}
  void HideSelectionBand() override {}
  void SetStatusText(TCanvasStatusPanel, const QString&) override {}
  void SetCanvasHint(const QString&) override {}
  void SetCanvasCursor(TCanvasCursor) override {}
  void SetCanvasMenuEnabled(bool) override {}
  void MouseModeChanged(TMouseMode) override {}

private:
  TCanvasScene Scene()
  {
    TCanvasScene scene;
    scene.Document = &page_.Document;
    return scene;
  }

  TBenchPage& page_;
  TCanvasView view_;
  TDesignerSetup options_;
  TPropertyObject defaults_;
  TBaseObject* active_ = nullptr;
};

// The canvas pixel of a document point.
TPoint PixelOf(TBenchCanvas& canvas, TPoint p) { return DocToDevice(canvas.View(), p); }

// A page of state.range(0) objects: two per grid place.
TBenchPage PageOf(benchmark::State& state)
{
  return TBenchPage(true, int(state.range(0)) / (2 * Columns));
}

void FullRepaint(benchmark::State& state)
{
  TBenchPage page = PageOf(state);
  TBenchCanvas canvas(page);
  canvas.Paint();
  for (auto _ : state) canvas.Paint();
  state.counters["paints_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void DragStep(benchmark::State& state)
{
  TBenchPage page = PageOf(state);
  TBenchCanvas canvas(page);
  TCanvasTools tools(canvas);
  TCanvasPointer pointer;
  const TPoint grid{2520, 2520};
  canvas.Paint();
  // Press on a selected box, then move the mouse a few pixels right and left, step by step.
  const TPoint start = PixelOf(canvas, {20000 + 5 * Pitch + BoxSize / 2, 20000 + DraggedRow * Pitch + BoxSize / 2});
  tools.MousePress(pointer.Press(canvas.View(), grid, start, cbLeft, cbLeft, 0, 0));
  int step = 0;
  for (auto _ : state) {
    // 0, 4, ..., 36, 40, 36, ..., 4 pixels: the boxes jump a grid step every few pixels.
    const int phase = step++ % 20;
    const int offset = 4 * (phase < 10 ? phase : 20 - phase);
    tools.MouseMove(pointer.Move(canvas.View(), grid, {start.X + offset, start.Y}, cbLeft, 0, step));
    // The next event of the drag finds the canvas repainted.
    canvas.RepaintIfDirty();
  }
  state.counters["steps_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void MoveOnly(benchmark::State& state)
{
  TBenchPage page;
  TDiagramLayer& layer = page.Layer();
  int direction = 1;
  for (auto _ : state) {
    TPoint delta;
    layer.MoveSelected(2520 * direction, 0, delta, 0, {2520, 2520}, 0);
    direction = -direction;
  }
}

void PaintOnly(benchmark::State& state)
{
  TBenchPage page(state.range(0) != 0);
  TBenchCanvas canvas(page);
  double ours = 0, floor = 0;
  QImage image(CanvasWidth, CanvasHeight, QImage::Format_RGB32);
  TDiagramLayer& layer = page.Layer();
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    canvas.Paint();
    auto t1 = std::chrono::steady_clock::now();
    // The floor: the same boxes with their labels and the connectors' routes, straight with QPainter.
    QPainter painter(&image);
    painter.fillRect(image.rect(), Qt::gray);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::white);
    for (const TBaseObject* object : layer) {
      const TRect r = DocRectToDevice(canvas.View(), object->Bounds);
      if (const auto* line = dynamic_cast<const TBaseConnectorObject*>(object)) {
        const TPoint a = DocToDevice(canvas.View(), line->StartPoint());
        const TPoint b = DocToDevice(canvas.View(), line->EndPoint());
        const QPoint route[] = {{a.X, a.Y}, {(a.X + b.X) / 2, a.Y}, {(a.X + b.X) / 2, b.Y}, {b.X, b.Y}};
        painter.drawPolyline(route, 4);
      } else {
        painter.drawRect(QRect(QPoint(r.Left, r.Top), QPoint(r.Right, r.Bottom)));
        const TPooledString& text = static_cast<const TTextObject*>(object)->Text;
        painter.drawText(QRect(QPoint(r.Left, r.Top), QPoint(r.Right, r.Bottom)), Qt::AlignCenter,
                         QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
      }
    }
    painter.end();
    auto t2 = std::chrono::steady_clock::now();
    ours += std::chrono::duration<double>(t1 - t0).count();
    floor += std::chrono::duration<double>(t2 - t1).count();
  }
  state.counters["ratio"] = floor > 0 ? ours / floor : 0;
  state.counters["paints_per_s"] = benchmark::Counter(double(state.iterations()) / ours);
}

BENCHMARK(FullRepaint)->Arg(5000)->Arg(60000)->Unit(benchmark::kMillisecond);
BENCHMARK(DragStep)->Arg(5000)->Arg(60000)->Unit(benchmark::kMillisecond);
BENCHMARK(MoveOnly)->Unit(benchmark::kMicrosecond);
// With and without the boxes' labels: how much of the paint is text.
BENCHMARK(PaintOnly)->ArgName("labels")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace vt

// The canvas view is a widget, so the benchmarks run inside an application object, on the offscreen platform
// unless another is asked for.
int main(int argc, char** argv)
{
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  vt::bench::TRunTimeReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n60,000 objects / 5,000 objects, same view (at most 1.3 wanted)\n");
  for (const char* topic : {"FullRepaint", "DragStep"}) {
    const auto small = reporter.Times.find(std::string(topic) + "/5000");
    const auto large = reporter.Times.find(std::string(topic) + "/60000");
    if (small != reporter.Times.end() && large != reporter.Times.end())
      std::printf("  %-12s %.2f\n", topic, large->second / small->second);
  }
  benchmark::Shutdown();
  return 0;
}
