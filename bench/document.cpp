// Saving and loading a document of 50,000 objects, and how the time splits between DEFLATE and the model.
//
// The document is the benchmarks' sample (SampleDocument.h). Each direction is measured three ways on the
// same bytes: the whole file, the model alone on the uncompressed body (object records through a memory
// stream), and DEFLATE alone on that body. The summary prints model and DEFLATE time per load and save, and their ratio: the model's
// own work should cost less than the DEFLATE work.
//
// SaveLayer: one layer of 50,000 objects, a third of them connectors glued at both ends to the boxes, saved
// plainly (SaveLayer/plain) and, with everything selected, as the selection record that copying, grouping
// and drag copies write (SaveLayer/selection). The record should cost at most about what the plain save
// does.
#include "RunTimeReporter.h"
#include "SampleDocument.h"
#include "foundation/Deflate.h"
#include "foundation/MemStream.h"
#include "foundation/MemStreamBytes.h"
#include "model/DiagramContainer.h"
#include "objects/AxisLineObject.h"
#include "objects/ConnectorObject.h"
#include "objects/RectangleObject.h"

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

// One layer: pairs of boxes, each pair joined by a connector glued to both (a third of the objects).
struct TGluedLayer {
  TDiagramLayer Layer;
  TGluedLayer()
  {
    while (Layer.Count() + 3 <= bench::SampleObjectCount) {
      TBaseObject* boxes[2];
      for (TBaseObject*& box : boxes) {
        auto made = TRectangleObject().CreateFrom(nullptr);
        const int32_t x = (Layer.Count() % 50) * 10080, y = (Layer.Count() / 50 % 100) * 7560;
        made->Bounds = {x, y, x + 7560, y + 5040};
        static_cast<TTextObject&>(*made).SetText("Box " + std::to_string(Layer.Count()));
        box = made.get();
        Layer.AddObject(std::move(made));
      }
      auto made = TConnectorObject().CreateFrom(nullptr);
      auto& connector = static_cast<TBaseConnectorObject&>(*made);
      Layer.AddObject(std::move(made));
      connector.Connect(ceStart, *boxes[0], 1);
      connector.Connect(ceEnd, *boxes[1], 0);
    }
    Layer.SelectAll();
  }
};

TGluedLayer& GluedLayer()
{
  static TGluedLayer layer;
  return layer;
}

void SaveLayerPlain(benchmark::State& state)
{
  for (auto _ : state) {
    TMemStream out;
    GluedLayer().Layer.SaveToStream(out);
    benchmark::DoNotOptimize(out.GetSize());
  }
}

void SaveLayerSelection(benchmark::State& state)
{
  for (auto _ : state) {
    TMemStream out;
    GluedLayer().Layer.SaveSelection(out);
    benchmark::DoNotOptimize(out.GetSize());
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
                    {"LoadFile", LoadFile}, {"LoadModel", LoadModel}, {"LoadDeflate", LoadDeflate},
                    {"SaveLayer/plain", SaveLayerPlain}, {"SaveLayer/selection", SaveLayerSelection}};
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
  const double plain = reporter.Times["SaveLayer/plain"], selection = reporter.Times["SaveLayer/selection"];
  std::printf("\nLayer of %d objects, a third glued connectors: selection record %.2f ms, plain %.2f ms, "
              "selection / plain %.2fx\n",
              GluedLayer().Layer.Count(), selection, plain, plain > 0 ? selection / plain : 0.0);
  benchmark::Shutdown();
}
