// Exporting the sample's first page (A4) as a PNG at 600 dots per inch with antialiasing: 4961 x 7016
// pixels, a 24-bit picture of about 100 MiB.
// - Banded: the export as the editor and vantrel-convert make it (ExportPages, the page rendered in bands).
// - WholePage: the reference, the page rendered whole by the antialiasing renderer (RenderPagePicture)
//   and saved through the same PNG writer.
// Each run goes into a fresh process (this program started again with the name of the way), which measures
// its own peak memory around the export: the peak resident size (VmHWM, reset just before) minus the
// resident size before. The summary gives the ratios the export is held to: peak memory against the final
// 24-bit picture (target at most 2) and time banded / whole page (target at most 1.1).
#include "RunTimeReporter.h"

#include "export/ImageOutput.h"
#include "export/PageExport.h"
#include "model/DiagramContainer.h"
#include "platform/GuiSession.h"
#include "render/PageRenderer.h"

#include <QtGlobal>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>

namespace {

constexpr double Dpi = 600;
const std::string SamplePath = std::string(VT_EXAMPLES) + "/sample.vtl";

// A field of /proc/self/status in bytes.
int64_t StatusBytes(const char* field)
{
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind(field, 0) == 0) return std::atoll(line.c_str() + std::strlen(field)) * 1024;
  return 0;
}

// The child: one export, then "milliseconds peak-bytes picture-bytes" on standard output.
int RunChild(const std::string& way, const std::string& output)
{
  // The notes of the window library (no runtime folder on a machine without a session) are not results.
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  vt::EnsureGuiApplication();
  vt::TDiagramContainer doc;
  doc.LoadFromFile(SamplePath);
  const vt::TFont font = vt::DocumentFont(doc);
  const vt::TDrawContext context = vt::ExportContext(doc, font, 0, Dpi);
  const vt::TSize size = vt::ExportPictureSize(*doc[0], context);
  std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts again from the current size
  const int64_t before = StatusBytes("VmRSS:");
  const auto start = std::chrono::steady_clock::now();
  if (way == "Banded") {
    vt::TExportOptions options;
    options.Dpi = Dpi;
    const int page = 0;
    vt::ExportPages(doc, std::span(&page, 1), output, options);
  } else {
    vt::SavePictureFile(vt::RenderPagePicture(*doc[0], context, true), output);
  }
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::printf("%f %lld %lld\n", ms, static_cast<long long>(StatusBytes("VmHWM:") - before),
              static_cast<long long>(int64_t(size.Width) * size.Height * 3));
  return 0;
}

std::string Program;
std::map<std::string, double> PeakBytes;
double PictureBytes = 0;

void Export(benchmark::State& state, const std::string& way)
{
  char folder[] = "/tmp/vt-bench-export-XXXXXX";
  if (!::mkdtemp(folder)) return state.SkipWithError("no temporary folder");
  const std::string output = std::string(folder) + "/page.png";
  for (auto _ : state) {
    const std::string command = Program + " --child " + way + " " + output;
    FILE* child = ::popen(command.c_str(), "r");
    double ms = 0;
    long long peak = 0, picture = 0;
    const bool read = child && std::fscanf(child, "%lf %lld %lld", &ms, &peak, &picture) == 3;
    if (child) ::pclose(child);
    if (!read) return state.SkipWithError("the export failed");
    state.SetIterationTime(ms / 1000);
    PeakBytes[way] = std::max(PeakBytes[way], double(peak));
    PictureBytes = double(picture);
  }
  state.counters["peak_MiB"] = PeakBytes[way] / (1 << 20);
  std::remove(output.c_str());
  ::rmdir(folder);
}

} // namespace

int main(int argc, char** argv)
{
  if (argc == 4 && std::strcmp(argv[1], "--child") == 0) return RunChild(argv[2], argv[3]);
  Program = argv[0];
  benchmark::Initialize(&argc, argv);
  for (const char* way : {"Banded", "WholePage"})
    benchmark::RegisterBenchmark(way, [way](benchmark::State& state) { Export(state, way); })
        ->UseManualTime()
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
  vt::bench::TRunTimeReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  // The reporter names runs with their settings, "Banded/iterations:3/manual_time".
  const auto timeOf = [&](const std::string& way) {
    const auto run = reporter.Times.lower_bound(way);
    return run != reporter.Times.end() && run->first.rfind(way, 0) == 0 ? run->second : 0.0;
  };
  const double banded = timeOf("Banded"), whole = timeOf("WholePage");
  if (PictureBytes > 0 && whole > 0) {
    std::printf("\n600 dpi antialiased PNG of the sample's first page, picture %.0f MiB\n", PictureBytes / (1 << 20));
    std::printf("  peak memory / picture: banded %.2f (target <= 2), whole page %.2f\n",
                PeakBytes["Banded"] / PictureBytes, PeakBytes["WholePage"] / PictureBytes);
    std::printf("  time banded / whole page: %.2f (target <= 1.1)\n", banded / whole);
  }
  benchmark::Shutdown();
}
