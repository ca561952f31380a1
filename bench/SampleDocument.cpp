#include "SampleDocument.h"

#include "model/DiagramContainer.h"
#include "model/ObjectFactory.h"
#include "model/PropertyObject.h"

#include <string>
#include <utility>

namespace vt::bench {

namespace {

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

} // namespace

void FillSampleDocument(TDiagramContainer& document)
{
  RegisterSamples(std::make_integer_sequence<int, ObjectTypeCount>());
  document.New();
  while (document.Count() < SampleObjectCount / 5000) {
    auto page = std::make_unique<TDiagramPage>();
    page->Reset(nullptr);
    document.Add(std::move(page));
  }
  TPropertyObject style;
  style.SetProperty(piLineWidth, TPropertyValue::Integer(666));
  style.SetProperty(piLineColor, TPropertyValue::Integer(0x000000));
  style.SetProperty(piFillColor, TPropertyValue::Integer(0xFFFFFF));
  for (int i = 0; i < SampleObjectCount; ++i) {
    std::unique_ptr<TBaseObject> obj = CreateObjectOfTag(i % ObjectTypeCount + 1);
    style.SetProperty(piName, TPropertyValue::Text("Object " + std::to_string(i)));
    style.SetProperty(piText, TPropertyValue::Text("Step " + std::to_string(i) + ": check the \\binput\\b"));
    obj->Assign(style);
    const int32_t x = (i % 50) * 10080, y = (i / 50 % 100) * 7560;
    obj->Bounds = {x, y, x + 7560, y + 5040};
    TDiagramLayer& layer = *(*document[i / 5000])[0];
    layer.AddObject(std::move(obj));
  }
}

} // namespace vt::bench
