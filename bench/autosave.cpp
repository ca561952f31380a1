// The editor's pause for one recovery copy of a 50,000-object document, beside a plain save of it.
//
// An autosave takes the document's uncompressed body on the editor's thread and leaves compression and the
// disk to the recovery writer's thread. "pause" times exactly the editor's part, TAutoSave::WriteNow as its
// timer calls it; the write that it starts is waited for outside the timing, so each copy starts with the
// worker idle. "save" is the Save command's work on the same document: SaveToFile into the same folder,
// through the same safe save. The summary prints pause / save; it should stay at 0.2 or below.
#include "RunTimeReporter.h"
#include "SampleDocument.h"
#include "editor/DocumentState.h"
#include "editor/recovery/AutoSave.h"
#include "services/ProgramSetup.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

struct TBench {
  QTemporaryDir folder;
  vt::TDocumentState state;
  std::unique_ptr<vt::TProgramSetup> settings;
  std::unique_ptr<vt::TAutoSave> autoSave;
};

TBench* Bench;

void AutoSavePause(benchmark::State& state)
{
  for (auto _ : state) {
    Bench->autoSave->WriteNow();
    state.PauseTiming();
    Bench->autoSave->WaitUntilWritten();
    Bench->autoSave->DocumentChanged();  // the next copy has something new to hold
    state.ResumeTiming();
  }
}

void PlainSave(benchmark::State& state)
{
  const std::string path = QFile::encodeName(Bench->folder.filePath("plain.vtl")).toStdString();
  for (auto _ : state) Bench->state.Document().SaveToFile(path);
}

// The time of the benchmark registered as name (its report name carries its options too).
double TimeOf(const vt::bench::TRunTimeReporter& reporter, const std::string& name)
{
  for (const auto& [reported, time] : reporter.Times)
    if (reported.rfind(name + "/", 0) == 0 || reported == name) return time;
  return 0;
}

} // namespace

int main(int argc, char** argv)
{
  QCoreApplication application(argc, argv);
  TBench bench;
  Bench = &bench;
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, bench.folder.filePath("settings"));
  bench.settings = std::make_unique<vt::TProgramSetupRegistry>("Kelmaro", "VantrelAutoSaveBench");
  vt::bench::FillSampleDocument(bench.state.Document());
  bench.state.ModifiedCount = 1;
  bench.autoSave = std::make_unique<vt::TAutoSave>(bench.state, *bench.settings,
                                                   vt::TRecoveryFolder(bench.folder.filePath("recovery")));
  bench.autoSave->DocumentChanged();

  benchmark::Initialize(&argc, argv);
  // Each runs for some seconds, so that the other work of a busy machine evens out.
  benchmark::RegisterBenchmark("AutoSavePause", AutoSavePause)->Unit(benchmark::kMillisecond)->MinTime(3);
  benchmark::RegisterBenchmark("PlainSave", PlainSave)->Unit(benchmark::kMillisecond)->MinTime(3);
  vt::bench::TRunTimeReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  const double pause = TimeOf(reporter, "AutoSavePause");
  const double save = TimeOf(reporter, "PlainSave");
  std::printf("\n%d objects: the editor's pause for a recovery copy %.1f ms, a plain save %.1f ms, "
              "pause / save %.3f (target at most 0.2)\n",
              vt::bench::SampleObjectCount, pause, save, save > 0 ? pause / save : 0.0);
  bench.autoSave.reset();
  benchmark::Shutdown();
}
