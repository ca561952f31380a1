// Saving and loading a document of 50,000 objects, and how the time splits between DEFLATE and the model.
//
// The document is the benchmarks' sample (SampleDocument.h). Each direction is measured three ways on the
// same bytes: the whole file, the model alone on the uncompressed body (object records through a memory
// stream), and DEFLATE alone on that body. The summary prints model and DEFLATE time per load and save, and their ratio: the model's
// own work should cost less than the DEFLATE work.
#include "RunTimeReporter.h"
#include "SampleDocument.h"
#include "foundation/Deflate.h"
#include "foundation/MemStream.h"
#include "foundation/MemStreamBytes.h"
#include "model/DiagramContainer.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace vt;

struct TSamples {
  std::unique_ptr<TDiagramContainer> doc;
  std::vector<uint8_t> file, body, compressedBody;
};

const TSamples& Samples()
{
  static const TSamples samples = [] {
    TSamples s;
    s.doc = std::make_unique<TDiagramContainer>();
    bench::FillSampleDocument(*s.doc);
    TMemStream file, body;
    s.doc->SaveToStream(file);
    s.doc->SaveBody(body);
    s.file = MemStreamBytes(file);
    s.body = MemStreamBytes(body);
    s.compressedBody.assign(s.file.begin() + 6, s.file.end());
    return s;
  }();
  return samples;
}

void SaveFile(benchmark::State& state)
{
  for (auto _ : state) {
    TMemStream out;
    Samples().doc->SaveToStream(out);
    benchmark::DoNotOptimize(out.GetSize());
  }
}

void SaveModel(benchmark::State& state)
{
  for (auto _ : state) {
    TMemStream out;
    Samples().doc->SaveBody(out);
    benchmark::DoNotOptimize(out.GetSize());
  }
}

void SaveDeflate(benchmark::State& state)
{
  const std::vector<uint8_t>& body = Samples().body;
  for (auto _ : state) {
    TMemStream out;
    TDeflateStream compressor(&out, TDeflateStream::Compress);
    compressor.Write(body.data(), static_cast<int64_t>(body.size()));
    compressor.Finish();
    benchmark::DoNotOptimize(out.GetSize());
  }
}

// Freeing the loaded document is not part of loading it.
void FreeUntimed(benchmark::State& state, std::unique_ptr<TDiagramContainer> doc)
{
  state.PauseTiming();
  doc.reset();
  state.ResumeTiming();
}

void LoadFile(benchmark::State& state)
{
  const std::vector<uint8_t>& file = Samples().file;
  for (auto _ : state) {
    TMemBlockStream in(file.data(), static_cast<int64_t>(file.size()));
    auto doc = std::make_unique<TDiagramContainer>();
    doc->LoadFromStream(in);
    benchmark::DoNotOptimize(doc->Count());
    FreeUntimed(state, std::move(doc));
  }
}

void LoadModel(benchmark::State& state)
{
  const std::vector<uint8_t>& body = Samples().body;
  for (auto _ : state) {
    // Straight from the body's bytes, which the memory stream shows as its read window just as the read
    // buffer of a file load shows the decompressed bytes; filling that buffer is the decompressor's output,
    // which LoadDeflate measures.
    TMemBlockStream in(body.data(), static_cast<int64_t>(body.size()));
    auto doc = std::make_unique<TDiagramContainer>();
    doc->LoadBody(in, CurrentFileVersion);
    benchmark::DoNotOptimize(doc->Count());
    FreeUntimed(state, std::move(doc));
  }
}

void LoadDeflate(benchmark::State& state)
{
  const std::vector<uint8_t>& compressed = Samples().compressedBody;
  const int64_t size = static_cast<int64_t>(Samples().body.size());
  std::vector<uint8_t> out(static_cast<size_t>(size));
  for (auto _ : state) {
    TMemBlockStream in(compressed.data(), static_cast<int64_t>(compressed.size()));
    TDeflateStream decompressor(&in, TDeflateStream::Decompress);
    decompressor.Read(out.data(), size);
    benchmark::DoNotOptimize(out.data());
  }
}

} // namespace

int main(int argc, char** argv)
{
  benchmark::Initialize(&argc, argv);
  const struct {
    const char* name;
    void (*function)(benchmark::State&);
  } benchmarks[] = {{"SaveFile", SaveFile}, {"SaveModel", SaveModel}, {"SaveDeflate", SaveDeflate},
                    {"LoadFile", LoadFile}, {"LoadModel", LoadModel}, {"LoadDeflate", LoadDeflate}};
  for (const auto& b : benchmarks) benchmark::RegisterBenchmark(b.name, b.function)->Unit(benchmark::kMillisecond);
  vt::bench::TRunTimeReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  const TSamples& s = Samples();
  std::printf("\n%d objects, body %zu bytes, file %zu bytes\n", bench::SampleObjectCount, s.body.size(), s.file.size());
  std::printf("%-5s %10s %10s %10s %18s\n", "", "file ms", "model ms", "DEFLATE ms", "model / DEFLATE");
  for (const char* direction : {"Save", "Load"}) {
    const auto ms = [&](const char* part) {
      const auto it = reporter.Times.find(std::string(direction) + part);
      return it == reporter.Times.end() ? 0.0 : it->second;
    };
    const double deflate = ms("Deflate");
    std::printf("%-5s %10.1f %10.1f %10.1f %17.2fx\n", direction, ms("File"), ms("Model"), deflate,
                deflate > 0 ? ms("Model") / deflate : 0.0);
  }
  benchmark::Shutdown();
}
