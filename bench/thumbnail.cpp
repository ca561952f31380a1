// Thumbnails of the sample document's first page: Korrin's scaled path against the batch tool's page
// rendering at the equivalent resolution.
//
// - thumbnail/ours: vantrel-thumbnailer -s 256 (Korrin fits the page into 256 x 256: loaded, drawn plainly
//   at the fitted scale, cut out of its frame and written as a PNG).
// - thumbnail/reference: vantrel-convert render --dpi D with D = 256 x 64008 / page height, so that the
//   page's longer side is the same 256 pixels (drawn in output mode through the antialiasing renderer and
//   written as a PNG).
// - korrin_library: LibLoadScaleImage of libkorrin.so opened with dlopen, as an outside host calls it, at
//   256 x 256 (the pixels in memory, no file written); for scale only.
// Printed at the end: reference time / our time (above 1: the thumbnail path is faster).
#include "RunTimeReporter.h"

#include "imaging/ImagePlugin.h"
#include "model/DocumentUnits.h"
#include "tools/vantrel-convert/Convert.h"
#include "tools/vantrel-thumbnailer/Thumbnailer.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <dlfcn.h>
#include <filesystem>
#include <sstream>
#include <string>

namespace vt {
namespace {

constexpr int ThumbnailSize = 256;
constexpr double SamplePageHeight = 748440;  // A4 portrait: the height is the longer side

// Both sides save safely, which waits for the storage device; in memory (tmpfs, where there is one) the
// times are those of loading, drawing and encoding rather than of the disk.
std::string OutputFile()
{
  const std::filesystem::path memory = "/dev/shm";
  const std::filesystem::path folder =
      std::filesystem::is_directory(memory) ? memory : std::filesystem::temp_directory_path();
  return (folder / "vt-bench-thumbnail.png").string();
}

void BM_Thumbnailer(benchmark::State& state)
{
  const std::vector<std::string> args{"-s", std::to_string(ThumbnailSize), VT_SAMPLE_DOCUMENT, OutputFile()};
  std::ostringstream err;
  for (auto _ : state)
    if (RunThumbnailer(args, err) != 0) state.SkipWithError(err.str().c_str());
}
BENCHMARK(BM_Thumbnailer)->Name("thumbnail/ours")->Unit(benchmark::kMillisecond);

void BM_ConvertRender(benchmark::State& state)
{
  const std::string dpi = std::to_string(ThumbnailSize * UnitsPerInch / SamplePageHeight);
  const std::vector<std::string> args{"render", VT_SAMPLE_DOCUMENT, "-o", OutputFile(), "--dpi", dpi};
  std::ostringstream out, err;
  for (auto _ : state)
    if (RunConvert(args, out, err) != 0) state.SkipWithError(err.str().c_str());
}
BENCHMARK(BM_ConvertRender)->Name("thumbnail/reference")->Unit(benchmark::kMillisecond);

void BM_KorrinLibrary(benchmark::State& state)
{
  void* library = ::dlopen(VT_KORRIN_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  if (!library) return state.SkipWithError(::dlerror());
  const auto loadScaleImage = reinterpret_cast<TLibImageFunction>(::dlsym(library, "LibLoadScaleImage"));
  const auto freeImage = reinterpret_cast<TLibFreeImageFunction>(::dlsym(library, "LibFreeImage"));
  for (auto _ : state) {
    TImageContainer container{};
    container.Width = container.Height = ThumbnailSize;
    if (loadScaleImage(VT_SAMPLE_DOCUMENT, "VTL", &container) != 0) state.SkipWithError("LibLoadScaleImage failed");
    freeImage(&container);
  }
}
BENCHMARK(BM_KorrinLibrary)->Name("korrin_library")->Unit(benchmark::kMillisecond);

} // namespace
} // namespace vt

int main(int argc, char** argv)
{
  benchmark::Initialize(&argc, argv);
  vt::bench::TRunTimeReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintPairRatios("render time / thumbnail time (above 1: the thumbnail path is faster)", 10);
  benchmark::Shutdown();
  std::remove(vt::OutputFile().c_str());
}
