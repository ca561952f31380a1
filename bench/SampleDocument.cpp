/*
 * Builds the benchmarks' document from arithmetic on the object index alone, so each fill asks for
 * the same objects in the same order. Tags without a factory first get one that makes a sample
 * shape, because objects are later created by tag. Every object then passes through the same
 * steps: creation, the shared style, a place in the page's grid, content for its class, and the
 * move into the first layer of its page.
 */
#include "SampleDocument.h"

#include "model/DiagramContainer.h"
#include "model/ObjectFactory.h"
#include "model/PropertyObject.h"
#include "objects/BitmapObject.h"
#include "objects/CurveObject.h"
#include "objects/GroupObject.h"
#include "objects/MetafileObject.h"
#include "objects/PolygonObject.h"
#include "objects/RectangleObject.h"
#include "platform/EmfRecorder.h"

#include <string>
#include <utility>

namespace vt::bench {

namespace {

// The tag is data here rather than part of the type, so one class can fill in for several stored
// classes at once. A further property would need its mask bit, its case in both property methods
// and its place in the stream.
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
    // The cast to signed and the one back in SetProperty keep all 32 bits: 0xFFFFFFFF travels as
    // -1 and returns unchanged.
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
  // Reads the fields in exactly the order SaveToStream writes them, as nothing in the stream marks
  // them. The version matters only to the base part; the sample's own fields have one layout.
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

// The tag is a template argument, so each instance is a plain function without parameters that
// still knows which tag to make.
template <int Tag>
std::unique_ptr<TBaseObject> MakeSample()
{
  return std::make_unique<TSampleShape>(Tag);
}

// The sequence counts from 0 and tags from 1, hence the + 1. A tag that already has a factory
// keeps it, so a second fill registers nothing new.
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
      // The cast wraps large sums: at x = 15 with seed 63, 240 + 63 = 303 is stored as 47. The
      // other two channels stop at 240.
      row[3 * x] = static_cast<uint8_t>(x * 16 + seed);
      row[3 * x + 1] = static_cast<uint8_t>(y * 16);
      row[3 * x + 2] = static_cast<uint8_t>((x + y) * 8);
    }
  }
  return picture;
}

// A small enhanced metafile: a frame, a circle and a zigzag. (No text: drawing text needs the fonts of a
// GUI application, which not every benchmark runs in.)
TMetafile SmallMetafile(int seed)
{
  TEmfRecorder recorder({64, 48});
  recorder.Rectangle(0, 0, 64, 48);
  // The seed varies this coordinate from 8 to 15 and one zigzag point from 30 to 39, so the
  // drawings repeat every 40 seeds.
  recorder.Ellipse(8 + seed % 8, 8, 40, 40);
  const TPoint zigzag[] = {{4, 44}, {16, 30 + seed % 10}, {28, 44}, {40, 30}, {52, 44}};
  recorder.Polyline(zigzag);
  return recorder.Finish();
}

// Gives obj, placed at bounds, the content of its class that a real diagram has.
void AddContent(TBaseObject& obj, const TRect& bounds, int i)
{
  // The caller passes the object's own Bounds by reference, so the curve and polygon branches
  // finish reading it before the call that hands over their new shape.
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
      // Multiplying before dividing lets neighbours share an edge: a width of 7560 is cut at 0,
      // 2520, 5040 and 7560.
      member->Bounds = {bounds.Left + k * w / 3, bounds.Top, bounds.Left + (k + 1) * w / 3, bounds.Bottom};
      static_cast<TTextObject&>(*member).SetText("Member " + std::to_string(k + 1));
      group->Members.AddObject(std::move(member));
    }
  }
}

// The object of tag; pictures come with their picture, as the editor makes them.
std::unique_ptr<TBaseObject> MakeObject(int tag, int i)
{
  // Picture objects are built directly around their content and bypass the factories.
  if (tag == TBitmapObject::Tag) return std::make_unique<TBitmapObject>(SmallPicture(i % 64), nullptr);
  if (tag == TMetafileObject::Tag) return std::make_unique<TMetafileObject>(SmallMetafile(i));
  return CreateObjectOfTag(tag);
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
  // 50 columns by 100 rows fill a page. Object 5051 lands on page index 1 in column 1, row 1, at x
  // = 10080, y = 7560; the cells leave gaps of 2520 both ways.
  for (int i = 0; i < SampleObjectCount; ++i) {
    std::unique_ptr<TBaseObject> obj = MakeObject(i % ObjectTypeCount + 1, i);
    style.SetProperty(piName, TPropertyValue::Text("Object " + std::to_string(i)));
    style.SetProperty(piText, TPropertyValue::Text("Step " + std::to_string(i) + ": check the \\binput\\b"));
    obj->Assign(style);
    const int32_t x = (i % 50) * 10080, y = (i / 50 % 100) * 7560;
    obj->Bounds = {x, y, x + 7560, y + 5040};
    AddContent(*obj, obj->Bounds, i);
    TDiagramLayer& layer = *(*document[i / 5000])[0];
    // This comes last because the move leaves obj empty.
    layer.AddObject(std::move(obj));
  }
}

} // namespace vt::bench
