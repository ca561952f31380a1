// GroupToPolygon: a closed loop of straight lines becomes a polygon through their end points, styled like
// the first line; groups that are not such a loop are refused with the error that says why.
#include "FigureTestSupport.h"

#include "foundation/Errors.h"
#include "model/DiagramLayer.h"
#include "objects/CurveObject.h"
#include "objects/GroupObject.h"
#include "objects/GroupToPolygon.h"
#include "objects/PolygonObject.h"

namespace vt {
namespace {

using test::Add;

// A, B, C, D: the corners of a square, clockwise from the top left.
constexpr TPoint A{0, 0}, B{1000, 0}, C{1000, 1000}, D{0, 1000};

std::unique_ptr<TGroupObject> GroupOfLines(const std::vector<std::pair<TPoint, TPoint>>& lines)
{
  TDiagramLayer layer;
  for (const auto& [from, to] : lines) {
    TStraightLineObject& line = Add<TStraightLineObject>(layer, {from.X, from.Y, to.X, to.Y}, true);
    line.Name = "StraightLine";
  }
  return std::make_unique<TGroupObject>(layer);
}

std::string ConversionError(const TGroupObject& group)
{
  try {
    GroupToPolygon(group);
  } catch (const Exception& e) {
    return e.what();
  }
  return "converted";
}

TEST(GroupToPolygon, ASquareOfLinesBecomesAFourVertexPolygon)
{
  const auto group = GroupOfLines({{A, B}, {B, C}, {C, D}, {D, A}});
  auto& first = static_cast<TStraightLineObject&>(*group->Members[0]);
  first.LineColor = 0x0000FF;
  first.LineWidth = 300;
  first.Text = "inside";
  const std::unique_ptr<TPolygonObject> polygon = GroupToPolygon(*group);
  // The walk leaves the first line's start along the line that ends there.
  EXPECT_EQ(polygon->LinkPoints, (TLinkPoints{{0, 0}, {0, 1}, {1, 1}, {1, 0}}));
  EXPECT_EQ(polygon->Bounds, (TRect{0, 0, 1000, 1000}));
  EXPECT_EQ(polygon->LineColor, 0x0000FFu);
  EXPECT_EQ(polygon->LineWidth, 300);
  EXPECT_EQ(polygon->Text, "inside");
  EXPECT_EQ(polygon->Name, "Polygon");
}

TEST(GroupToPolygon, RefusesGroupsThatAreNotOneLoopOfLines)
{
  EXPECT_EQ(ConversionError(*GroupOfLines({{A, B}, {B, A}})), "Too few lines to create polygon");
  EXPECT_EQ(ConversionError(*GroupOfLines({{A, B}, {B, C}, {C, D}, {D, TPoint{5, 5}}})),
            "Group must consist of connected lines");
  // Closed, but all on one line: nothing to make a polygon of.
  EXPECT_EQ(ConversionError(*GroupOfLines({{A, B}, {B, TPoint{2000, 0}}, {TPoint{2000, 0}, A}})),
            "Too few lines to create polygon");

  TDiagramLayer layer;
  Add<TStraightLineObject>(layer, {A.X, A.Y, B.X, B.Y}, true);
  Add<TStraightLineObject>(layer, {B.X, B.Y, C.X, C.Y}, true);
  auto& curve = Add<TCurveLineObject>(layer, {}, true);
  curve.Points = {C, D};
  curve.UpdateBounds();
  Add<TStraightLineObject>(layer, {D.X, D.Y, A.X, A.Y}, true);
  const TGroupObject withCurve(layer);
  EXPECT_EQ(ConversionError(withCurve), "All objects in group must be simple lines");
}

} // namespace
} // namespace vt
