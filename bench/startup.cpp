// Start-up time of the editor: from creating the main window with the sample document on the command
// line to its first complete picture (document read, canvas painted), beside an empty Qt main window
// created, shown and painted the same way. Both run repeatedly in one process on the offscreen platform, so
// that loading fonts and the platform plug-in once weighs on neither; the summary prints the ratio.
#include "RunTimeReporter.h"
#include "editor/MainWindow.h"
#include "editor/ProgramStart.h"
#include "services/ErrorReport.h"
#include "services/SettingsKeys.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

// The bundled sample, found from this source file's place in the tree.
const QString SamplePath = QFileInfo(QFileInfo(QStringLiteral(__FILE__)).dir(), "../examples/sample.vtl").absoluteFilePath();

// Shows the window and lets the queued start work run, then makes it paint everything once.
void ShowAndPaint(QWidget& window)
{
  window.show();
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  benchmark::DoNotOptimize(window.grab());
}

void EditorWithSample(benchmark::State& state)
{
  for (auto _ : state) {
    vt::TProgramStart start = vt::StartProgram({SamplePath}, vt::SettingsStore());
    ShowAndPaint(*start.Window);
    if (start.Window->State().FileName != SamplePath) state.SkipWithError("the sample did not open");
    // Closing writes the settings back, which is not part of starting.
    state.PauseTiming();
    start.Window.reset();
    state.ResumeTiming();
  }
}

void EmptyQtMainWindow(benchmark::State& state)
{
  for (auto _ : state) {
    auto window = std::make_unique<QMainWindow>();
    window->resize(1000, 700);
    ShowAndPaint(*window);
    state.PauseTiming();
    window.reset();
    state.ResumeTiming();
  }
}

} // namespace

int main(int argc, char** argv)
{
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  vt::TErrorReportingApplication application(argc, argv);
  // A private settings folder, without the start-up reminder, and a private state folder, so that no
  // recovery copy or crash note of the user's is offered.
  QTemporaryDir settingsFolder;
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder.path());
  qputenv("XDG_STATE_HOME", QFile::encodeName(settingsFolder.filePath("state")));
  vt::SettingsStore().WriteBool(vt::SettingKey::ShowPleaseSupport, false);

  benchmark::Initialize(&argc, argv);
  benchmark::RegisterBenchmark("EditorWithSample", EditorWithSample)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("EmptyQtMainWindow", EmptyQtMainWindow)->Unit(benchmark::kMillisecond);
  vt::bench::TRunTimeReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  const double editor = reporter.Times["EditorWithSample"];
  const double empty = reporter.Times["EmptyQtMainWindow"];
  std::printf("\nstart-up to a painted window: editor with the sample %.1f ms, empty Qt main window %.1f ms, "
              "ratio %.2f\n", editor, empty, empty > 0 ? editor / empty : 0.0);
  benchmark::Shutdown();
}
