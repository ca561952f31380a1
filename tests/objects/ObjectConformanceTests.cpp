// What every object class of a document owes the rest of the program, checked over all twelve: a clone
// saves what the original saves; a record of every file version loads, with the fields that came later at
// their defaults; a record cut short anywhere fails with the short-read error; moving, resizing, scaling
// and turning keep the bounding rectangle ordered; and the object draws into the hit canvas and onto the
// page, within the extent it says it paints.
//
// Each class describes one sample record as a list of fields, each with the version that brought it and
// the value an object read from an older file writes in its place. The sample object is read from that
// record, so the record is the single statement of what the class stores.
#include "foundation/Errors.h"
#include "foundation/MemStream.h"
#include "model/DiagramContainer.h"
#include "model/DiagramPage.h"
#include "model/FileVersions.h"
#include "model/ObjectFactory.h"
#include "objects/AxisLineObject.h"
#include "objects/BitmapObject.h"
#include "objects/CurveObject.h"
#include "objects/DashStyles.h"
#include "objects/EllipseObject.h"
#include "objects/FlowchartObject.h"
#include "objects/GroupObject.h"
#include "objects/InheritedLayerObject.h"
#include "objects/MetafileObject.h"
#include "objects/PolygonObject.h"
#include "objects/RectangleObject.h"
#include "objects/StraightLineObject.h"
#include "objects/TextObject.h"
#include "platform/EmfRecorder.h"
#include "platform/HitCanvas.h"
#include "tests/support/SavedBytes.h"
#include "tests/support/TestBitmap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vt {
namespace {

using TBytes = std::vector<uint8_t>;

template <class T>
TBytes Le(T value)
{
  TBytes bytes(sizeof value);
  std::memcpy(bytes.data(), &value, sizeof value);
  return bytes;
}

TBytes Text(std::string_view text, bool longString)
{
  TBytes bytes = longString ? Le(int32_t(text.size())) : Le(uint16_t(text.size()));
  bytes.insert(bytes.end(), text.begin(), text.end());
  return bytes;
}

struct TField {
  int Since;      // the first file version that holds the field
  TBytes Value;   // what the sample stores
  TBytes Default; // what an object read from an older file writes instead
};
using TFields = std::vector<TField>;

void Append(TBytes& bytes, const TBytes& more) { bytes.insert(bytes.end(), more.begin(), more.end()); }

template <class T>
void Append(TBytes& bytes, T value)
{
  Append(bytes, Le(value));
}

void Append(TFields& fields, const TFields& more) { fields.insert(fields.end(), more.begin(), more.end()); }

TField Always(TBytes value) { return {1, std::move(value), {}}; }

// The record in the layout of file version `layout`, with the fields newer than `values` at their defaults.
TBytes RecordOf(const TFields& fields, int layout, int values)
{
  TBytes record;
  for (const TField& field : fields) {
    if (field.Since > layout) continue;
    const TBytes& bytes = field.Since <= values ? field.Value : field.Default;
    record.insert(record.end(), bytes.begin(), bytes.end());
  }
  return record;
}

// Equal bytes, or where the first difference lies.
testing::AssertionResult SameBytes(const TBytes& actual, const TBytes& expected)
{
  if (actual == expected) return testing::AssertionSuccess();
  size_t at = 0;
  while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
  return testing::AssertionFailure() << actual.size() << " bytes instead of " << expected.size()
                                     << ", the first difference at offset " << at;
}

// The error a strict memory stream raises when it runs dry.
std::string ShortReadError()
{
  TMemBlockStream empty(static_cast<const void*>(nullptr), 0);
  uint8_t byte = 0;
  try {
    empty.Read(&byte, 1);
  } catch (const EInOutError& error) {
    return error.what();
  }
  return "no error";
}

constexpr TRect SampleBounds{1000, 2000, 5000, 6000};

TFields BaseFields(std::string_view name, uint8_t anchors)
{
  TBytes bounds;
  for (int32_t side : {SampleBounds.Left, SampleBounds.Top, SampleBounds.Right, SampleBounds.Bottom})
    Append(bounds, side);
  return {Always(Text(name, false)), Always(bounds), {fvObjectAnchors, Le(anchors), Le(uint8_t(0))}};
}

// Classes without the vertical alignment and margin properties keep those fields at the values of a new
// object, which is what a clone of theirs holds: a clone copies properties, not fields.
enum TTextPlacement { tpPlacedText, tpCentredText };

TFields TextFields(std::string_view name, TTextPlacement placement)
{
  const bool placed = placement == tpPlacedText;
  TFields fields = BaseFields(name, anLeft | anTop);
  Append(fields, {Always(Text("plain words", true)), Always(Le(int8_t(1))), Always(Le(int8_t(placed ? 1 : 0))),
                  Always(Le(uint32_t(0x112233))), {fvTextMargin, Le(int32_t(placed ? 500 : 0)), Le(int32_t(1778))}});
  return fields;
}

TFields LineFields(std::string_view name, TTextPlacement placement = tpCentredText)
{
  TFields fields = TextFields(name, placement);
  Append(fields, {Always(Le(int32_t(889))), Always(Le(uint32_t(0x0000FF)))});
  return fields;
}

TFields ShapeFields(std::string_view name, TTextPlacement placement)
{
  TFields fields = LineFields(name, placement);
  fields.push_back(Always(Le(uint32_t(0x00FF00))));
  return fields;
}

TFields RectangleFields()
{
  TFields fields = ShapeFields("box", tpPlacedText);
  fields.push_back({fvRectCornerRadius, Le(int32_t(300)), Le(int32_t(0))});
  return fields;
}

TFields ConnectorFields(std::string_view name)
{
  TFields fields = LineFields(name);
  Append(fields, {Always(Le(uint16_t(512))), Always(Le(uint16_t(563))),
                  {fvConnectorLineStyle, Le(uint16_t(lsDouble)), Le(uint16_t(lsSolid))},
                  {fvConnectorFill, Le(uint32_t(0x808080)), Le(uint32_t(clWhite))},
                  Always(Le(int32_t(-1))), Always(Le(int32_t(-1)))});  // neither end is glued
  return fields;
}

// Counted link points of 16 bytes each: (0.5, 0) and (1, 0.25).
TBytes LinkPointBytes()
{
  TBytes bytes = Le(uint16_t(2));
  for (double v : {0.5, 0.0, 1.0, 0.25}) Append(bytes, v);
  return bytes;
}

TFields PictureFields(std::string_view name, uint8_t anchors, bool linkPoints)
{
  TFields fields = BaseFields(name, anchors);
  fields.push_back({fvPictureLinkPoints, linkPoints ? LinkPointBytes() : Le(uint16_t(0)), Le(uint16_t(0))});
  return fields;
}

TBytes SampleMetafile()
{
  TEmfRecorder recorder({40, 40});
  TBrush red;
  red.Color = 0x0000FF;
  recorder.SetBrush(red);
  recorder.Rectangle(0, 0, 40, 40);
  return recorder.Finish().Bytes();
}

// The sample record of each class, and the class.
struct TText {
  using Class = TTextObject;
  static TFields Fields() { return TextFields("label", tpPlacedText); }
};
struct TRectangle {
  using Class = TRectangleObject;
  static TFields Fields() { return RectangleFields(); }
};
struct TEllipse {
  using Class = TEllipseObject;
  static TFields Fields() { return ShapeFields("round", tpCentredText); }
};
struct TStraightLine {
  using Class = TStraightLineObject;
  static TFields Fields() { return ConnectorFields("line"); }
};
struct TAxisLine {
  using Class = TAxisLineObject;
  static TFields Fields()
  {
    TFields fields = ConnectorFields("axis");
    fields.push_back({fvAxisCornerRadius, Le(int32_t(400)), Le(int32_t(0))});
    return fields;
  }
};
struct TBitmap {
  using Class = TBitmapObject;
  static TFields Fields()
  {
    TFields fields = PictureFields("picture", anRight, true);
    TBytes image = {1, 0};  // halftone, no mask
    for (int32_t side : {2, 2}) Append(image, side);
    image.push_back(24);
    for (int i = 0; i < 12; ++i) image.push_back(uint8_t(20 * i));  // two rows of two pixels
    Append(fields, {Always(image), {fvBitmapOpacity, Le(uint8_t(128)), Le(uint8_t(255))}});
    return fields;
  }
};
struct TMetafilePicture {
  using Class = TMetafileObject;
  static TFields Fields()
  {
    TFields fields = PictureFields("vector", anBottom, true);
    const TBytes metafile = SampleMetafile();
    TBytes stored = Le(int32_t(metafile.size()));
    Append(stored, metafile);
    Append(fields, {Always(stored), {fvMetafileRotation, Le(0.5f), Le(0.0f)}});
    return fields;
  }
};
struct TGroup {
  using Class = TGroupObject;
  static TFields Fields()
  {
    TFields fields = BaseFields("group", anLeft);
    Append(fields, {Always(Le(uint16_t(1))), Always(Le(uint8_t(TRectangleObject::Tag)))});
    Append(fields, RectangleFields());
    fields.push_back({fvPictureLinkPoints, LinkPointBytes(), Le(uint16_t(0))});
    return fields;
  }
};
struct TPolygon {
  using Class = TPolygonObject;
  static TFields Fields()
  {
    TFields fields = ShapeFields("triangle", tpCentredText);
    TBytes vertices = Le(uint16_t(3));
    for (double v : {0.5, 0.0, 1.0, 1.0, 0.0, 1.0}) Append(vertices, v);
    fields.push_back(Always(vertices));
    return fields;
  }
};
struct TFlowchart {
  using Class = TFlowchartObject;
  static TFields Fields()
  {
    TFields fields = ShapeFields("decision", tpPlacedText);
    fields.push_back(Always(Le(int32_t(0x41))));
    return fields;
  }
};
struct TCurve {
  using Class = TCurveLineObject;
  static TFields Fields()
  {
    TFields fields = LineFields("curve");
    TBytes points = Le(uint16_t(3));
    for (int32_t v : {1000, 6000, 3000, 2000, 5000, 6000}) Append(points, v);
    Append(fields, {{fvCurveType, Le(uint8_t(ctBezier)), Le(uint8_t(ctLegacy))}, Always(points)});
    return fields;
  }
};
struct TInheritedLayer {
  using Class = TInheritedLayerObject;
  // It shows another page's layer and paints nothing into the hit canvas: a click on it does not hit it.
  static constexpr bool Hittable = false;
  // A clone is named afresh and keeps neither anchors nor link points, so the sample has the name its
  // reference gives and none of them.
  static TFields Fields()
  {
    TFields fields = PictureFields("Page p-1 layer 1", 0, false);
    Append(fields, {Always(Le(int32_t(-1))), Always(Le(int32_t(0)))});
    return fields;
  }
};

template <class T>
concept NotHittable = !T::Hittable;

template <class T>
class ObjectConformance : public testing::Test {
protected:
  using Class = typename T::Class;
  static constexpr bool Hittable = !NotHittable<T>;

  static TBytes Record(int layout, int values) { return RecordOf(T::Fields(), layout, values); }
  static TBytes Record() { return Record(CurrentFileVersion, CurrentFileVersion); }

  // An object of the class read from record at version; the whole record must be read.
  static std::unique_ptr<TBaseObject> Loaded(const TBytes& record, int version)
  {
    std::unique_ptr<TBaseObject> object = CreateObjectOfTag(Class::Tag);
    EXPECT_STREQ(object->ClassName(), Class().ClassName());
    TMemBlockStream stream(record.data(), static_cast<int64_t>(record.size()));
    object->LoadVersioned(stream, version);
    EXPECT_EQ(stream.GetPosition(), stream.GetSize()) << "the whole record is read at version " << version;
    return object;
  }

  // A document of two pages, each with one layer, the first covered by a box, so that a view of another
  // page has something to show.
  static std::unique_ptr<TDiagramContainer> TwoPages()
  {
    auto document = std::make_unique<TDiagramContainer>();
    document->Clear();
    for (int i = 0; i < 2; ++i) {
      auto page = std::make_unique<TDiagramPage>();
      page->Reset(nullptr);
      document->Add(std::move(page));
    }
    TDiagramPage& first = *(*document)[0];
    auto box = std::make_unique<TRectangleObject>();
    box->Bounds = {0, 0, first.Width, first.Height};
    box->FillColor = 0x00FF00;
    (*first[0]).AddObject(std::move(box));
    return document;
  }
};

using TClasses = testing::Types<TText, TRectangle, TEllipse, TStraightLine, TAxisLine, TBitmap, TMetafilePicture,
                                TGroup, TPolygon, TFlowchart, TCurve, TInheritedLayer>;

class TClassNames {
public:
  template <class T>
  static std::string GetName(int) { return typename T::Class().ClassName(); }
};

TYPED_TEST_SUITE(ObjectConformance, TClasses, TClassNames);

TYPED_TEST(ObjectConformance, ACloneSavesWhatTheOriginalSaves)
{
  const auto sample = this->Loaded(this->Record(), CurrentFileVersion);
  EXPECT_TRUE(SameBytes(test::SavedBytes(*sample), this->Record()));
  const auto clone = sample->Clone();
  EXPECT_STREQ(clone->ClassName(), sample->ClassName());
  EXPECT_TRUE(SameBytes(test::SavedBytes(*clone), this->Record()));
}

TYPED_TEST(ObjectConformance, ARecordOfEveryFileVersionLoadsWithLaterFieldsAtTheirDefaults)
{
  for (int version = 1; version <= CurrentFileVersion; ++version) {
    SCOPED_TRACE(version);
    const auto loaded = this->Loaded(this->Record(version, version), version);
    EXPECT_TRUE(SameBytes(test::SavedBytes(*loaded), this->Record(CurrentFileVersion, version)));
  }
}

TYPED_TEST(ObjectConformance, ARecordCutShortAnywhereFailsWithTheShortReadError)
{
  const TBytes record = this->Record();
  const std::string shortRead = ShortReadError();
  for (size_t length = 0; length < record.size(); ++length) {
    TMemBlockStream stream(record.data(), static_cast<int64_t>(length));
    std::unique_ptr<TBaseObject> object = CreateObjectOfTag(TypeParam::Class::Tag);
    try {
      object->LoadVersioned(stream, CurrentFileVersion);
      ADD_FAILURE() << "a record of " << length << " bytes loaded";
    } catch (const Exception& error) {
      // A picture whose stated byte count runs past the record is refused as such, before its bytes.
      const bool statedTooLong = std::string_view(error.what()) == "Invalid diagram";
      if (!statedTooLong) {
        EXPECT_EQ(error.what(), shortRead) << length;
      }
    }
  }
}

// The bounding rectangle stays ordered whichever way an object is moved, resized, scaled or turned.
TYPED_TEST(ObjectConformance, MovesScalesAndTurnsKeepTheBoundsOrdered)
{
  const auto expectOrdered = [](const TBaseObject& object, const char* what) {
    const TRect bounds = object.GetBounds();
    EXPECT_LE(bounds.Left, bounds.Right) << what;
    EXPECT_LE(bounds.Top, bounds.Bottom) << what;
  };
  for (int handle = 0; handle <= 8; ++handle) {
    // Far enough to drag every edge across the opposite one.
    for (const TPoint drag : {TPoint{-9000, -9000}, TPoint{9000, 9000}, TPoint{-9000, 9000}}) {
      const auto object = this->Loaded(this->Record(), CurrentFileVersion);
      TPoint delta{};
      object->MoveHandle(drag.X, drag.Y, delta, 0, {1, 1}, handle);
      object->EndMove();
      expectOrdered(*object, ("handle " + std::to_string(handle)).c_str());
    }
  }
  const auto object = this->Loaded(this->Record(), CurrentFileVersion);
  object->Scale({0, 0}, 0.5, 3);
  expectOrdered(*object, "scaled");
  object->RotateFlip(true, false, {3000, 4000}, 0);
  expectOrdered(*object, "mirrored");
  object->RotateFlip(false, true, {3000, 4000}, 0);
  expectOrdered(*object, "flipped");
  object->RotateFlip(false, false, {3000, 4000}, 1.5707963267948966);
  expectOrdered(*object, "turned");
}

TYPED_TEST(ObjectConformance, DrawsIntoTheHitCanvasAndThePage)
{
  const auto document = this->TwoPages();
  const auto object = this->Loaded(this->Record(), CurrentFileVersion);
  // 100 document units per pixel: the object covers the pixels (10, 20) to (50, 60).
  TDrawContext context;
  context.ScaleX = context.ScaleY = 0.01;
  context.Document = document.get();
  context.PageIndex = 1;

  test::TTestBitmap editing(80, 80);
  THitCanvas hit(80, 80);
  context.Mode = rmEditing;
  context.HitCanvas = &hit.Canvas();
  object->Draw(editing.Canvas(), context, 0x000007);
  bool hitSomewhere = false;
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 80; ++x) hitSomewhere |= hit.ColorAt(x, y) == 0x000007;
  EXPECT_EQ(hitSomewhere, this->Hittable) << "the hit canvas shows where the object can be hit";

  test::TTestBitmap page(80, 80);
  context.Mode = rmOutput;
  context.HitCanvas = nullptr;
  object->Draw(page.Canvas(), context, 0);
  const std::optional<TRect> ink = page.InkBounds();
  ASSERT_TRUE(ink) << "the object is on the page";
  EXPECT_TRUE(ink->Left <= 50 && ink->Right > 10 && ink->Top <= 60 && ink->Bottom > 20) << "where it stands";
  // The canvas repaints only the objects whose painted extent meets a change: nothing may lie outside it.
  const TRect painted = object->PaintedExtent(context);
  EXPECT_GE(ink->Left, painted.Left);
  EXPECT_GE(ink->Top, painted.Top);
  EXPECT_LE(ink->Right, painted.Right + 1);
  EXPECT_LE(ink->Bottom, painted.Bottom + 1);
}

} // namespace
} // namespace vt
