// The slide show's answer to a key: from the key that goes on to the next page until the next slide is on
// screen, on the bundled sample at 1920 x 1080 pixels, antialiased as the program's default option says.
//
// - prerendered: the viewer looked at the slide long enough for the next one to be rendered ahead (the
//   show's render timer has fired), so the key only shows a bitmap that exists.
// - rendered: the key comes at once, so the next slide is rendered when it is shown.
// Both start from the same page in the same iteration, cycling through the sample's first three pages (each
// followed by the next), so that a busy machine slows both alike. The counter "ratio" is rendered /
// prerendered: how many times faster the slide rendered ahead appears.
#include "WallClock.h"
#include "editor/SlideShow.h"
#include "model/DiagramContainer.h"
#include "objects/TextLayout.h"
#include "services/ErrorReport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

// The bundled sample, found from this source file's place in the tree.
const QString SamplePath = QFileInfo(QFileInfo(QStringLiteral(__FILE__)).dir(), "../examples/sample.vtl").absoluteFilePath();

constexpr int ScreenWidth = 1920;
constexpr int ScreenHeight = 1080;

struct TSample {
  vt::TDiagramContainer Document;
  vt::TFont Font{.Name = "Arial", .Height = vt::FontHeightOfPoints(10)};

  TSample() { Document.LoadFromFile(QFile::encodeName(SamplePath).toStdString()); }
};

// A show at the screen size on page, with the slide of that page on screen; with renderAhead the next slide
// is rendered as the render timer would.
std::unique_ptr<vt::TSlideShowForm> ShowOnPage(TSample& sample, int page, bool renderAhead)
{
  auto form = std::make_unique<vt::TSlideShowForm>(sample.Document, page, sample.Font, true, nullptr);
  form->resize(ScreenWidth, ScreenHeight);
  form->show();
  QCoreApplication::processEvents();
  form->repaint();
  if (renderAhead) form->RenderTimerTimer();
  return form;
}

// The key, and the paint that puts the next slide on screen.
double NextSlideMilliseconds(vt::TSlideShowForm& form)
{
  return vt::bench::Milliseconds([&] {
    QKeyEvent key(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
    QApplication::sendEvent(&form, &key);
    form.repaint();
  });
}

void NextSlide(benchmark::State& state)
{
  TSample sample;
  if (sample.Document.Count() < 4) {
    state.SkipWithError("the sample has fewer than four pages");
    return;
  }
  double prerenderedTotal = 0, renderedTotal = 0;
  int page = 0;
  for (auto _ : state) {
    const auto prerendered = ShowOnPage(sample, page, true);
    const double prerenderedMs = NextSlideMilliseconds(*prerendered);
    const auto rendered = ShowOnPage(sample, page, false);
    const double renderedMs = NextSlideMilliseconds(*rendered);
    if (rendered->width() != ScreenWidth || rendered->height() != ScreenHeight) {
      state.SkipWithError("the show did not take the screen size");
      return;
    }
    if (prerendered->CurrentPage() != page + 1 || rendered->CurrentPage() != page + 1) {
      state.SkipWithError("the key did not go on to the next page");
      return;
    }
    prerenderedTotal += prerenderedMs;
    renderedTotal += renderedMs;
    state.SetIterationTime(prerenderedMs / 1000);
    page = (page + 1) % 3;
  }
  state.counters["prerendered_ms"] = prerenderedTotal / state.iterations();
  state.counters["rendered_ms"] = renderedTotal / state.iterations();
  state.counters["ratio"] = renderedTotal / prerenderedTotal;
}

} // namespace

int main(int argc, char** argv)
{
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  vt::TErrorReportingApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RegisterBenchmark("NextSlide", NextSlide)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
