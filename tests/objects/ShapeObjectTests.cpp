// Lines and shapes as objects: construction, properties and masks, bounds, and the square resize with Ctrl.
// Their stored records are checked with every other class's (ObjectConformanceTests.cpp).
#include "objects/EllipseObject.h"
#include "objects/RectangleObject.h"

#include "foundation/Errors.h"
#include "model/ObjectFactory.h"
#include "model/PropertyObject.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

TEST(ShapeObject, MasksOfTheClasses)
{
  // The literals pin the whole mask, so a property added to or taken from either class fails here
  // until the number is updated. The two masks differ in 0x7400: bits 0x5400 are set for the
  // rectangle alone, 0x2000 for the ellipse alone.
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
  // These are the values of bare construction. CreateFrom replaces several of them, such as the
  // black fill and the zero line width and margin.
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
  // The first element spells out the pair type so that the braced one after it can convert to it.
  // The loop binds by reference because a pair holding a unique_ptr cannot be copied.
  for (const auto& [prototype, name] : {std::pair<std::unique_ptr<TShapeObject>, std::string>{
                                            std::make_unique<TRectangleObject>(), "Rectangle"},
                                        {std::make_unique<TEllipseObject>(), "Ellipse"}}) {
    const auto object = prototype->CreateFrom(nullptr);
    // A reference dynamic_cast throws on a wrong type, so a prototype that created some other
    // class fails the test here.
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
  // The ellipse's mask has no vertical alignment, so this value, like the corner radius, must not
  // stop the ellipse below from being created from the same style.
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
    // Points into rect above, so a value set through the property interface can also be read
    // straight from the field behind it.
    const void* Field;
  } cases[] = {
      {piLineWidth, 889, &rect.LineWidth},
      {piLineColor, static_cast<int32_t>(clNone), &rect.LineColor},
      {piFillColor, 0x336699, &rect.FillColor},
      {piCornerRadius, 5040, &rect.CornerRadius},
  };
  for (const auto& c : cases) {
    // Each value is checked twice, through GetProperty and in the field itself. A getter and
    // setter that agreed on the wrong field would pass the first check and fail the second.
    rect.SetProperty(c.Id, TPropertyValue::Integer(c.Value));
    EXPECT_EQ(rect.GetProperty(c.Id), TPropertyValue::Integer(c.Value)) << PropertyNames[c.Id];
    EXPECT_EQ(*static_cast<const int32_t*>(c.Field), c.Value) << PropertyNames[c.Id];
  }
  // The ellipse has no corner radius.
  EXPECT_THROW(TEllipseObject().GetProperty(piCornerRadius), Exception);
}

TEST(ShapeObject, BoundsGrowByHalfTheLineWidth)
{
  TRectangleObject rect;
  rect.Bounds = {1000, 2000, 3000, 4000};
  rect.LineWidth = 667;  // (667 + 1) div 2 = 334 on every side
  EXPECT_EQ(rect.GetBounds(), (TRect{666, 1666, 3334, 4334}));
  // Without a line colour there is no outline to make room for, so the bounds stay as they are
  // although the line width is still 667.
  rect.LineColor = clNone;
  EXPECT_EQ(rect.GetBounds(), rect.Bounds);
}

// One drag: the handle, the horizontal move, the bounds it must give and the reported delta. The
// delta is how far the dragged corner really went, after snapping and squaring.
struct TSquareCase {
  int Handle;
  int32_t Dx;
  TRect Expected;
  TPoint Delta;
};

// In the first case the right edge goes to 2000 + 530 = 2530 and snaps to 2500. The width is then
// 1500, so the bottom becomes 1000 + 1500 = 2500 and the corner has moved by (500, 900). The
// corner opposite the handle stays fixed.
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
    // The vertical move is deliberately huge: it must have no effect, since the height is taken
    // from the new width.
    rect.MoveHandle(c.Dx, 12345, delta, mfKeepSquare, {100, 100}, c.Handle);
    EXPECT_EQ(rect.Bounds, c.Expected);
    EXPECT_EQ(delta, c.Delta);
  }
}

TEST(ShapeObject, WithoutCtrlOrOnAnEdgeHandleTheBaseResizeApplies)
{
  // The three ways out of the square resize: a corner without the flag, an edge handle with it,
  // and a plain move with it.
  for (const auto& [flags, handle] : {std::pair<uint32_t, int>{0, hdBottomRight}, {mfKeepSquare, hdRightMiddle},
                                      {mfKeepSquare, hdPlainMove}}) {
    TRectangleObject shape, reference;
    shape.Bounds = reference.Bounds = {1000, 1000, 2000, 1600};
    TPoint delta, referenceDelta;
    shape.MoveHandle(530, 330, delta, flags, {100, 100}, handle);
    // The qualified name bypasses virtual dispatch, so the base class itself supplies the expected
    // bounds and delta from the same start.
    reference.TBaseObject::MoveHandle(530, 330, referenceDelta, flags, {100, 100}, handle);
    EXPECT_EQ(shape.Bounds, reference.Bounds);
    EXPECT_EQ(delta, referenceDelta);
  }
}

} // namespace
} // namespace vt
