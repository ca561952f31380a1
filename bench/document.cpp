// Saving and loading a document of 50,000 objects, and how the time splits between DEFLATE and the model.
//
// The document cycles through the twelve stored classes, each with the content a real diagram gives it:
// texts, curve points, polygon vertices, small bitmaps and metafiles, groups with members. A class that
// this build does not contain is stood in for by a sample shape (name, rectangle, anchors, line and fill, a
// short text). Each direction is measured three ways on the same bytes: the whole file, the model alone on
// the uncompressed body (object records through a memory stream), and DEFLATE alone on that body. The
// summary prints model and DEFLATE time per load and save, and their ratio: the model's own work should
// cost less than the DEFLATE work.
//
// SaveSelection/Layer: one layer of 50,000 objects, a third of them connectors glued at both ends to the
// boxes, saved plainly (SaveSelection/plain) and, with everything selected, as the selection record that
// copying, grouping and drag copies write. The record should cost at most about what the plain save does.
#include "RunTimeReporter.h"
#include "foundation/Deflate.h"
#include "foundation/MemStream.h"
#include "foundation/MemStreamBytes.h"
#include "model/DiagramContainer.h"
#include "model/ObjectFactory.h"
#include "model/PropertyObject.h"
#include "objects/BitmapObject.h"
#include "objects/AxisLineObject.h"
#include "objects/ConnectorObject.h"
#include "objects/CurveObject.h"
#include "objects/GroupObject.h"
#include "objects/MetafileObject.h"
#include "objects/PolygonObject.h"
#include "objects/RectangleObject.h"
#include "platform/EmfRecorder.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace vt;

constexpr int ObjectCount = 50000;

class TSampleShape : public TBaseObject {
public:
  explicit TSampleShape(int tag) : tag(tag) {}

  int32_t LineWidth = 0;
  uint32_t LineColor = 0, FillColor = 0;
  std::string Text;

  const char* ClassName() const override { return "TSampleShape"; }
  uint32_t GetPropertyMask() const override
  {
    return BaseObjectMask | PropertyBit(piLineWidth) | PropertyBit(piLineColor) | PropertyBit(piFillColor) |
           PropertyBit(piText);
  }
  TPropertyValue GetProperty(int id) const override
  {
    switch (id) {
    case piLineWidth: return TPropertyValue::Integer(LineWidth);
    case piLineColor: return TPropertyValue::Integer(int32_t(LineColor));
    case piFillColor: return TPropertyValue::Integer(int32_t(FillColor));
    case piText: return TPropertyValue::Text(Text);
    default: return TBaseObject::GetProperty(id);
    }
  }
  void SetProperty(int id, const TPropertyValue& value) override
  {
    switch (id) {
    case piLineWidth: LineWidth = value.AsInteger(); break;
    case piLineColor: LineColor = uint32_t(value.AsInteger()); break;
    case piFillColor: FillColor = uint32_t(value.AsInteger()); break;
    case piText: Text = value.AsText(); break;
    default: TBaseObject::SetProperty(id, value);
    }
  }
  std::unique_ptr<TBaseObject> CreateFrom(const TBaseObject*) const override
  {
    return std::make_unique<TSampleShape>(tag);
  }
  std::unique_ptr<TBaseObject> Clone() const override { return std::make_unique<TSampleShape>(tag); }
  int TypeTag() const override { return tag; }
  void SaveToStream(TBaseStream& stream) override
  {
    TBaseObject::SaveToStream(stream);
    WriteValue<int32_t>(stream, LineWidth);
    WriteValue<uint32_t>(stream, LineColor);
    WriteValue<uint32_t>(stream, FillColor);
    WriteLongString(Text, stream);
  }
  void LoadVersioned(TBaseStream& stream, int version) override
  {
    TBaseObject::LoadVersioned(stream, version);
    LineWidth = ReadValue<int32_t>(stream);
    LineColor = ReadValue<uint32_t>(stream);
    FillColor = ReadValue<uint32_t>(stream);
    Text = ReadLongString(stream);
  }

private:
  int tag;
};

template <int Tag>
std::unique_ptr<TBaseObject> MakeSample()
{
  return std::make_unique<TSampleShape>(Tag);
}

template <int... Tags>
void RegisterSamples(std::integer_sequence<int, Tags...>)
{
  ((FindObjectFactory(Tags + 1) ? void() : void(SetObjectFactory(Tags + 1, MakeSample<Tags + 1>))), ...);
}

// A 16 x 16 picture of gradients, as a pasted icon.
TLinearBitmap SmallPicture(int seed)
{
  TLinearBitmap picture;
  picture.New(16, 16, 0, pf24bit);
  for (int y = 0; y < 16; ++y) {
    uint8_t* row = picture.ScanLine(y);
    for (int x = 0; x < 16; ++x) {
      row[3 * x] = static_cast<uint8_t>(x * 16 + seed);
      row[3 * x + 1] = static_cast<uint8_t>(y * 16);
      row[3 * x + 2] = static_cast<uint8_t>((x + y) * 8);
    }
  }
  return picture;
}

// A small enhanced metafile: a frame, a circle and a caption.
TMetafile SmallMetafile(int seed)
{
  TEmfRecorder recorder({64, 48});
  recorder.Rectangle(0, 0, 64, 48);
  recorder.Ellipse(8 + seed % 8, 8, 40, 40);
  recorder.TextOut(4, 30, "Figure " + std::to_string(seed));
  return recorder.Finish();
}

// Gives obj, placed at bounds, the content of its class that a real diagram has.
void AddContent(TBaseObject& obj, const TRect& bounds, int i)
{
  const int32_t w = bounds.Right - bounds.Left, h = bounds.Bottom - bounds.Top;
  if (auto* curve = dynamic_cast<TCurveLineObject*>(&obj)) {
    curve->Points.clear();
    for (int k = 0; k < 7; ++k)
      curve->Points.push_back({bounds.Left + k * w / 6, bounds.Top + ((k + i) % 3) * h / 2});
    curve->UpdateBounds();
  } else if (auto* polygon = dynamic_cast<TPolygonObject*>(&obj)) {
    const TRealPoint vertices[] = {{double(bounds.Left), double(bounds.Top + h / 2)},
                                   {double(bounds.Left + w / 3), double(bounds.Top)},
                                   {double(bounds.Right), double(bounds.Top + (i % 5) * h / 5)},
                                   {double(bounds.Right - w / 4), double(bounds.Bottom)},
                                   {double(bounds.Left + w / 5), double(bounds.Bottom - h / 3)}};
    polygon->SetDocumentVertices(vertices);
  } else if (auto* group = dynamic_cast<TGroupObject*>(&obj)) {
    for (int k = 0; k < 3; ++k) {
      auto member = TRectangleObject().CreateFrom(nullptr);
      member->Bounds = {bounds.Left + k * w / 3, bounds.Top, bounds.Left + (k + 1) * w / 3, bounds.Bottom};
      static_cast<TTextObject&>(*member).SetText("Member " + std::to_string(k + 1));
      group->Members.AddObject(std::move(member));
    }
  }
}

// The object of tag; pictures come with their picture, as the editor makes them.
std::unique_ptr<TBaseObject> MakeObject(int tag, int i)
{
  if (tag == TBitmapObject::Tag) return std::make_unique<TBitmapObject>(SmallPicture(i % 64), nullptr);
  if (tag == TMetafileObject::Tag) return std::make_unique<TMetafileObject>(SmallMetafile(i));
  return CreateObjectOfTag(tag);
}

// 50,000 objects on 10 pages of 5,000, styled through the property holder the editor uses for new objects.
std::unique_ptr<TDiagramContainer> MakeDocument()
{
  auto doc = std::make_unique<TDiagramContainer>();
  while (doc->Count() < 10) {
    auto page = std::make_unique<TDiagramPage>();
    page->Reset(nullptr);
    doc->Add(std::move(page));
  }
  doc->Delete(0);
  TPropertyObject style;
  style.SetProperty(piLineWidth, TPropertyValue::Integer(666));
  style.SetProperty(piLineColor, TPropertyValue::Integer(0x000000));
  style.SetProperty(piFillColor, TPropertyValue::Integer(0xFFFFFF));
  for (int i = 0; i < ObjectCount; ++i) {
    std::unique_ptr<TBaseObject> obj = MakeObject(i % ObjectTypeCount + 1, i);
    style.SetProperty(piName, TPropertyValue::Text("Object " + std::to_string(i)));
    style.SetProperty(piText, TPropertyValue::Text("Step " + std::to_string(i) + ": check the \\binput\\b"));
    obj->Assign(style);
    const int32_t x = (i % 50) * 10080, y = (i / 50 % 100) * 7560;
    obj->Bounds = {x, y, x + 7560, y + 5040};
    AddContent(*obj, obj->Bounds, i);
    TDiagramLayer& layer = *(*(*doc)[i / 5000])[0];
    layer.AddObject(std::move(obj));
  }
  return doc;
}

struct TSamples {
  std::unique_ptr<TDiagramContainer> doc;
  std::vector<uint8_t> file, body, compressedBody;
};

const TSamples& Samples()
{
  static const TSamples samples = [] {
    RegisterSamples(std::make_integer_sequence<int, ObjectTypeCount>());
    TSamples s;
    s.doc = MakeDocument();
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
    while (Layer.Count() + 3 <= ObjectCount) {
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
  std::printf("\n%d objects, body %zu bytes, file %zu bytes\n", ObjectCount, s.body.size(), s.file.size());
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
