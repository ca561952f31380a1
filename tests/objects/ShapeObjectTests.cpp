// Lines and shapes as objects: construction, properties and masks, the stored record at each file version,
// bounds, and the square resize with Ctrl.
#include "objects/EllipseObject.h"
#include "objects/RectangleObject.h"

#include "tests/support/DocumentBytes.h"

#include "foundation/Errors.h"
#include "foundation/MemStream.h"
#include "model/FileVersions.h"
#include "model/ObjectFactory.h"
#include "model/PropertyObject.h"
#include "tests/support/SavedBytes.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

using test::TBytes;

// The common and text parts of a record at a version, then the line and fill fields.
TBytes ShapeRecord(int version)
{
  TBytes b;
  b.Short("box").I32(100).I32(200).I32(3000).I32(4000);
  if (version >= fvObjectAnchors) b.U8(anRight);
  b.Long("Hi").U8(uint8_t(int8_t(haLeft))).U8(uint8_t(int8_t(vaTop))).I32(0x0000FF);
  if (version >= fvTextMargin) b.I32(500);
  b.I32(666).I32(0x123456).I32(0x00FF00);  // LineWidth, LineColor, FillColor
  return b;
}

void LoadRecord(TBaseObject& object, const TBytes& record, int version)
{
  TMemStream stream;
  stream.Write(record.Data().data(), static_cast<int64_t>(record.Data().size()));
  stream.Seek(0);
  object.LoadVersioned(stream, version);
  EXPECT_EQ(stream.Available(), 0) << "the record is read to its end";
}

TEST(ShapeObject, MasksOfTheClasses)
{
  EXPECT_EQ(TRectangleObject().GetPropertyMask(), 0x1DC77u);
  EXPECT_EQ(TEllipseObject().GetPropertyMask(), 0x1A877u);
  // The ellipse offers block alignments only, and neither vertical alignment nor margin.
  const uint32_t ellipse = TEllipseObject().GetPropertyMask();
  EXPECT_TRUE(ellipse & PropertyBit(piBlockAlignOnly));
  EXPECT_FALSE(ellipse & PropertyBit(piTextVAlign));
  EXPECT_FALSE(ellipse & PropertyBit(piTextMargin));
}

TEST(ShapeObject, PlainConstructionAndTags)
{
  const TRectangleObject rect;
  EXPECT_EQ(rect.LinkPoints, (TLinkPoints{{0.5, 0.5}, {0.5, 0}, {0.5, 1}, {0, 0.5}, {1, 0.5}}));
  EXPECT_EQ(rect.LineColor, clBlack);
  EXPECT_EQ(rect.LineWidth, 0);
  EXPECT_EQ(rect.FillColor, clBlack);
  EXPECT_TRUE(rect.Text.empty());
  EXPECT_EQ(rect.TextMargin, 0);

  for (int tag : {TRectangleObject::Tag, TEllipseObject::Tag}) {
    const std::unique_ptr<TBaseObject> object = CreateObjectOfTag(tag);
    EXPECT_EQ(object->TypeTag(), tag);
    EXPECT_EQ(object->ClassName(), ObjectClassName(tag));
  }
}

TEST(ShapeObject, NewShapesAreWhiteWithAThinBlackOutline)
{
  for (const auto& [prototype, name] : {std::pair<std::unique_ptr<TShapeObject>, std::string>{
                                            std::make_unique<TRectangleObject>(), "Rectangle"},
                                        {std::make_unique<TEllipseObject>(), "Ellipse"}}) {
    const auto object = prototype->CreateFrom(nullptr);
    const auto& shape = dynamic_cast<const TShapeObject&>(*object);
    EXPECT_EQ(shape.ClassName(), prototype->ClassName());
    EXPECT_EQ(shape.FillColor, clWhite);
    EXPECT_EQ(shape.LineColor, clBlack);
    EXPECT_EQ(shape.LineWidth, 666);
    EXPECT_EQ(shape.Name, name);
    EXPECT_EQ(shape.TextMargin, 1778);
    EXPECT_TRUE(shape.Text.empty());
    EXPECT_FALSE(shape.JustCreated);
  }
}

TEST(ShapeObject, NewShapesTakeTheTemplatesValues)
{
  TPropertyObject style;
  style.SetProperty(piFillColor, TPropertyValue::Integer(0x00FFFF));
  style.SetProperty(piCornerRadius, TPropertyValue::Integer(2520));
  style.SetProperty(piTextVAlign, TPropertyValue::Integer(vaBottom));
  const auto rect = TRectangleObject().CreateFrom(&style);
  EXPECT_EQ(dynamic_cast<TRectangleObject&>(*rect).FillColor, 0x00FFFFu);
  EXPECT_EQ(dynamic_cast<TRectangleObject&>(*rect).CornerRadius, 2520);
  EXPECT_EQ(dynamic_cast<TRectangleObject&>(*rect).LineWidth, 666);  // not in the style: the default stays

  // The ellipse takes what it accepts of the style; it has no corner radius.
  const auto ellipse = TEllipseObject().CreateFrom(&style);
  EXPECT_EQ(dynamic_cast<TEllipseObject&>(*ellipse).FillColor, 0x00FFFFu);
}

TEST(ShapeObject, PropertiesGetAndSet)
{
  TRectangleObject rect;
  const struct {
    int Id;
    int32_t Value;
    const void* Field;
  } cases[] = {
      {piLineWidth, 889, &rect.LineWidth},
      {piLineColor, static_cast<int32_t>(clNone), &rect.LineColor},
      {piFillColor, 0x336699, &rect.FillColor},
      {piCornerRadius, 5040, &rect.CornerRadius},
  };
  for (const auto& c : cases) {
    rect.SetProperty(c.Id, TPropertyValue::Integer(c.Value));
    EXPECT_EQ(rect.GetProperty(c.Id), TPropertyValue::Integer(c.Value)) << PropertyNames[c.Id];
    EXPECT_EQ(*static_cast<const int32_t*>(c.Field), c.Value) << PropertyNames[c.Id];
  }
  // The ellipse has no corner radius.
  EXPECT_THROW(TEllipseObject().GetProperty(piCornerRadius), Exception);
}

TEST(ShapeObject, CloneCopiesEveryStoredField)
{
  TRectangleObject rect;
  rect.Bounds = {1, 2, 300, 400};
  rect.Name = "mine";
  rect.Text = "\\Bbold";
  rect.LineColor = 0x0000FF;
  rect.LineWidth = 1000;
  rect.FillColor = clNone;
  rect.CornerRadius = 777;
  rect.TextMargin = 55;
  const auto copy = rect.Clone();
  ASSERT_EQ(copy->ClassName(), std::string("TRectangleObject"));
  const auto& clone = static_cast<const TRectangleObject&>(*copy);
  EXPECT_EQ(clone.Bounds, rect.Bounds);
  EXPECT_EQ(clone.Name, rect.Name);
  EXPECT_EQ(clone.Text, rect.Text);
  EXPECT_EQ(clone.LineColor, rect.LineColor);
  EXPECT_EQ(clone.LineWidth, rect.LineWidth);
  EXPECT_EQ(clone.FillColor, rect.FillColor);
  EXPECT_EQ(clone.CornerRadius, rect.CornerRadius);
  EXPECT_EQ(clone.TextMargin, rect.TextMargin);
  EXPECT_EQ(clone.LinkPoints, rect.LinkPoints);
}

TEST(ShapeObject, RecordAtEachVersion)
{
  // The corner radius came with version 15; the shape fields are there in every version.
  for (int version : {10, 14, 15, int(CurrentFileVersion)}) {
    SCOPED_TRACE(version);
    TBytes record = ShapeRecord(version);
    if (version >= fvRectCornerRadius) record.I32(4242);
    TRectangleObject rect;
    rect.CornerRadius = 99;  // overwritten: older files get square corners
    LoadRecord(rect, record, version);
    EXPECT_EQ(rect.Name, "box");
    EXPECT_EQ(rect.Bounds, (TRect{100, 200, 3000, 4000}));
    EXPECT_EQ(rect.LineWidth, 666);
    EXPECT_EQ(rect.LineColor, 0x123456u);
    EXPECT_EQ(rect.FillColor, 0x00FF00u);
    EXPECT_EQ(rect.TextMargin, version >= fvTextMargin ? 500 : 1778);
    EXPECT_EQ(rect.CornerRadius, version >= fvRectCornerRadius ? 4242 : 0);

    TEllipseObject ellipse;
    LoadRecord(ellipse, ShapeRecord(version), version);
    EXPECT_EQ(ellipse.FillColor, 0x00FF00u);
  }
}

TEST(ShapeObject, SavedRecordIsWhatTheLoaderReads)
{
  TRectangleObject rect;
  LoadRecord(rect, ShapeRecord(CurrentFileVersion).I32(4242), CurrentFileVersion);
  TMemStream saved;
  rect.SaveToStream(saved);
  const std::vector<uint8_t> expected = ShapeRecord(CurrentFileVersion).I32(4242).Data();
  EXPECT_EQ(MemStreamBytes(saved), expected);
}

TEST(ShapeObject, BoundsGrowByHalfTheLineWidth)
{
  TRectangleObject rect;
  rect.Bounds = {1000, 2000, 3000, 4000};
  rect.LineWidth = 667;  // (667 + 1) div 2 = 334 on every side
  EXPECT_EQ(rect.GetBounds(), (TRect{666, 1666, 3334, 4334}));
  rect.LineColor = clNone;
  EXPECT_EQ(rect.GetBounds(), rect.Bounds);
}

struct TSquareCase {
  int Handle;
  int32_t Dx;
  TRect Expected;
  TPoint Delta;
};

TEST(ShapeObject, CtrlResizeKeepsTheFigureSquare)
{
  // A 1000 x 600 box at (1000, 1000); the grid is 100 units. The side follows the horizontal move.
  const TSquareCase cases[] = {
      {hdBottomRight, 530, {1000, 1000, 2500, 2500}, {500, 900}},
      {hdTopRight, -240, {1000, 800, 1800, 1600}, {-200, -200}},
      {hdBottomLeft, 260, {1300, 1000, 2000, 1700}, {300, 100}},
      {hdTopLeft, -1000, {0, -400, 2000, 1600}, {-1000, -1400}},
      // Past the opposite edge the width is 0, and so is the height.
      {hdTopLeft, 5000, {2000, 1600, 2000, 1600}, {1000, 600}},
  };
  for (const TSquareCase& c : cases) {
    SCOPED_TRACE(c.Handle);
    TRectangleObject rect;
    rect.Bounds = {1000, 1000, 2000, 1600};
    TPoint delta;
    rect.MoveHandle(c.Dx, 12345, delta, mfKeepSquare, {100, 100}, c.Handle);
    EXPECT_EQ(rect.Bounds, c.Expected);
    EXPECT_EQ(delta, c.Delta);
  }
}

TEST(ShapeObject, WithoutCtrlOrOnAnEdgeHandleTheBaseResizeApplies)
{
  for (const auto& [flags, handle] : {std::pair<uint32_t, int>{0, hdBottomRight}, {mfKeepSquare, hdRightMiddle},
                                      {mfKeepSquare, hdPlainMove}}) {
    TRectangleObject shape, reference;
    shape.Bounds = reference.Bounds = {1000, 1000, 2000, 1600};
    TPoint delta, referenceDelta;
    shape.MoveHandle(530, 330, delta, flags, {100, 100}, handle);
    reference.TBaseObject::MoveHandle(530, 330, referenceDelta, flags, {100, 100}, handle);
    EXPECT_EQ(shape.Bounds, reference.Bounds);
    EXPECT_EQ(delta, referenceDelta);
  }
}

} // namespace
} // namespace vt
