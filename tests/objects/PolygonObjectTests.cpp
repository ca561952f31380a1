// TPolygonObject: vertices as link points (setting them, normalising the rectangle, ungluing connectors
// from vertices that go), drawing and hit area, turning and mirroring.
#include "FigureTestSupport.h"

#include "foundation/Errors.h"
#include "objects/PolygonObject.h"
#include "platform/FixedMetricsCanvas.h"

#include <numbers>

namespace vt {
namespace {

using TKind = TCanvasCall::TKind;

// Records the link points it is told were deleted.
class TDeletionWatcher : public TTextObject {
public:
  // Kept in the order of the calls, because the tests check the order as well as the indices.
  std::vector<int> Deleted;
  void LinkPointDeleted(TBaseObject&, int index) override { Deleted.push_back(index); }
};

// Bounds has to be set before the vertices: they are fractions of that rectangle, and setting them
// fits the rectangle to their bounding box. The polygon returned can therefore have other bounds
// than those passed in.
std::unique_ptr<TPolygonObject> Polygon(const TRect& bounds, TLinkPoints vertices)
{
  auto polygon = TPolygonObject::CreatePolygon(nullptr);
  polygon->Bounds = bounds;
  polygon->SetProperty(piLinkPoints, TPropertyValue::Points(std::move(vertices)));
  return polygon;
}

// The vertices reach 0 and 1 on both axes, so fitting the rectangle changes neither it nor them,
// and tests can compare LinkPoints with this constant directly.
const TLinkPoints Pentagon = {{0.5, 0}, {1, 0.4}, {0.8, 1}, {0.2, 1}, {0, 0.4}};

TEST(PolygonProperties, MaskAndNewPolygons)
{
  const auto polygon = TPolygonObject::CreatePolygon(nullptr);
  EXPECT_EQ(polygon->GetPropertyMask(), 0x3A877u);
  EXPECT_EQ(polygon->TypeTag(), 9);
  EXPECT_EQ(polygon->Name, "Polygon");
  EXPECT_EQ(polygon->FillColor, clWhite);
  EXPECT_EQ(polygon->GetProperty(piLinkPoints).AsPoints(), polygon->LinkPoints);
}

TEST(PolygonVertices, SettingThemShrinksTheRectangleToTheirBoundingBox)
{
  // The vertices span 0.25 to 0.75 of 1000, hence 250 to 750. Each is then rewritten as a fraction
  // of the smaller rectangle: X = 0.5 becomes (0.5 - 0.25) / 0.5 = 0.5, and Y = 0.75 becomes 1.
  const auto polygon = Polygon({0, 0, 1000, 1000}, {{0.25, 0.25}, {0.75, 0.25}, {0.5, 0.75}});
  EXPECT_EQ(polygon->Bounds, (TRect{250, 250, 750, 750}));
  EXPECT_EQ(polygon->LinkPoints, (TLinkPoints{{0, 0}, {1, 0}, {0.5, 1}}));
}

TEST(PolygonVertices, VerticesBeyondTheRectangleWidenIt)
{
  // X runs from -0.5 to 1.5, a span of 2, so the rectangle grows to 2000 wide and X = 0.5 becomes
  // (0.5 + 0.5) / 2 = 0.5.
  const auto polygon = Polygon({0, 0, 1000, 1000}, {{-0.5, 0}, {1.5, 0}, {0.5, 1}});
  EXPECT_EQ(polygon->Bounds, (TRect{-500, 0, 1500, 1000}));
  EXPECT_EQ(polygon->LinkPoints, (TLinkPoints{{0, 0}, {1, 0}, {0.5, 1}}));
}

TEST(PolygonVertices, VerticesFarBeyondTheCoordinatesSaturateTheRectangle)
{
  // 1e300 * 1000 is far outside int32_t, and converting such a double to an integer is undefined
  // in C++. The edges have to be clamped to the limits before the conversion.
  const auto polygon = Polygon({0, 0, 1000, 1000}, {{-1e300, 0}, {1e300, 0}, {0.5, 1}});
  EXPECT_EQ(polygon->Bounds, (TRect{INT32_MIN, 0, INT32_MAX, 1000}));
  EXPECT_EQ(polygon->Clone()->Bounds, polygon->Bounds);
}

TEST(PolygonVertices, FewerThanTwoAreRefused)
{
  // The count must be checked before anything is changed: after both refusals the polygon still
  // has its five vertices.
  const auto polygon = Polygon({0, 0, 1000, 1000}, Pentagon);
  for (const TLinkPoints& tooFew : {TLinkPoints{}, TLinkPoints{{0.5, 0.5}}}) {
    try {
      polygon->SetProperty(piLinkPoints, TPropertyValue::Points(tooFew));
      // Reached when nothing was thrown. It records the failure without ending the loop, so the
      // other count is still tried.
      ADD_FAILURE() << tooFew.size() << " vertices were taken";
    } catch (const Exception& e) {
      EXPECT_STREQ(e.what(), "Polygon must have at least two points");
    }
  }
  EXPECT_EQ(polygon->LinkPoints, Pentagon);
}

TEST(PolygonVertices, RemovedVerticesUnglueTheirConnectorsHighestFirst)
{
  TBaseObjectList list;
  TPolygonObject& polygon = test::Add<TPolygonObject>(list, {0, 0, 1000, 1000});
  polygon.SetProperty(piLinkPoints, TPropertyValue::Points(Pentagon));
  auto& line = test::Add<TStraightLineObject>(list, {0, 0, 0, 0});
  // The start is glued to vertex 4, which will go, and the end to vertex 1, which will stay but
  // move.
  line.Connect(ceStart, polygon, 4);
  line.Connect(ceEnd, polygon, 1);
  TDeletionWatcher watcher;
  polygon.AddLinkedObject(watcher);

  // Going from five vertices to three drops 4 and then 3. Vertex 1 moves from (1, 0.4) to (1, 0),
  // so the end glued to it has to move from (1000, 400) to (1000, 0).
  polygon.SetProperty(piLinkPoints, TPropertyValue::Points({{0, 0}, {1, 0}, {0.5, 1}}));
  EXPECT_EQ(watcher.Deleted, (std::vector<int>{4, 3}));
  EXPECT_EQ(line.StartGlue.Object, nullptr);
  EXPECT_EQ(line.EndGlue.Object, &polygon);
  // The end still glued follows its vertex.
  EXPECT_EQ(line.EndPoint(), polygon.LinkPointPosition(1));
  // The watcher is destroyed before the list that owns the polygon, so it is detached first.
  polygon.RemoveLinkedObject(watcher);
}

TEST(PolygonDrawing, VerticesMapIntoTheDeviceRectangle)
{
  // At scale 0.1 the device rectangle is 100 x 50, so vertex (1, 0.5) lands on (100, 25) and
  // (0.25, 1) on (25, 50).
  const auto polygon = Polygon({0, 0, 1000, 500}, {{0, 0}, {1, 0.5}, {0.25, 1}});
  TFixedMetricsCanvas canvas, hit;
  TDrawContext context = test::ContextAtScale(0.1);
  context.HitCanvas = &hit;
  polygon->Draw(canvas, context, 5);
  const std::vector<TPoint> expected = {{0, 0}, {100, 25}, {25, 50}};
  EXPECT_EQ(polygon->DevicePoints, expected);
  ASSERT_EQ(canvas.CallsOf(TKind::Polygon).size(), 1u);
  EXPECT_EQ(canvas.CallsOf(TKind::Polygon)[0].Points, expected);
  // Filled: hit everywhere inside, in the hit colour.
  ASSERT_EQ(hit.CallsOf(TKind::Polygon).size(), 1u);
  EXPECT_EQ(hit.CallsOf(TKind::Polygon)[0].Points, expected);
  EXPECT_EQ(hit.CallsOf(TKind::Polygon)[0].Brush, TBrush::SolidBrush(5));
}

TEST(PolygonDrawing, APolygonOfOneVertexHasNoFigure)
{
  TPolygonObject polygon;
  polygon.Bounds = {0, 0, 100, 100};
  // Written straight into the field, because setting the property refuses fewer than two vertices.
  polygon.LinkPoints = {{0.5, 0.5}};
  TFixedMetricsCanvas canvas, hit;
  TDrawContext context = test::ContextAtScale(1);
  context.HitCanvas = &hit;
  polygon.Draw(canvas, context, 1);
  EXPECT_TRUE(canvas.CallsOf(TKind::Polygon).empty());
  EXPECT_TRUE(hit.CallsOf(TKind::Polygon).empty());
  // Still hit at its centre, like any object without text.
  EXPECT_EQ(hit.CallsOf(TKind::Pixel).size(), 1u);
}

TEST(PolygonGeometry, TurningAWidePolygonMakesItTall)
{
  // A triangle 2000 wide and 1000 high around (1000, 500), turned a quarter about its middle.
  const auto polygon = Polygon({0, 0, 2000, 1000}, {{0, 1}, {0.5, 0}, {1, 1}});
  // A quarter turn takes an offset (x, y) from the middle to (-y, x). The first vertex, at (0,
  // 1000), has the offset (-1000, 500), which becomes (-500, -1000), the point (500, -500). That
  // is the top left of the new rectangle, hence (0, 0).
  polygon->RotateFlip(false, false, {1000, 500}, std::numbers::pi / 2);
  EXPECT_EQ(polygon->Bounds, (TRect{500, -500, 1500, 1500}));
  ASSERT_EQ(polygon->LinkPoints.size(), 3u);
  const TFloatPoint expected[] = {{0, 0}, {1, 0.5}, {0, 1}};
  for (int i = 0; i < 3; ++i) {
    // Sine and cosine of a rounded pi / 2 are not exact, so the fractions are compared with a
    // tolerance.
    EXPECT_NEAR(polygon->LinkPoints[i].X, expected[i].X, 1e-9) << i;
    EXPECT_NEAR(polygon->LinkPoints[i].Y, expected[i].Y, 1e-9) << i;
  }
}

TEST(PolygonGeometry, TurningMovesTheRectangleAboutTheCentreAndMirroringFlipsVertices)
{
  const auto polygon = Polygon({0, 0, 100, 100}, {{0, 0}, {1, 0}, {0.25, 1}});
  // Half a turn about the origin negates both coordinates. Inside the rectangle each fraction f
  // becomes 1 - f, so (0.25, 1) turns into (0.75, 0).
  polygon->RotateFlip(false, false, {0, 0}, std::numbers::pi);
  EXPECT_EQ(polygon->Bounds, (TRect{-100, -100, 0, 0}));
  EXPECT_NEAR(polygon->LinkPoints[2].X, 0.75, 1e-9);
  EXPECT_NEAR(polygon->LinkPoints[2].Y, 0, 1e-9);
  // The first flag mirrors X about the given centre: -100..0 becomes 0..100 and the fraction 0.75
  // becomes 0.25, while Y keeps its range.
  polygon->RotateFlip(true, false, {0, 0}, 0);
  EXPECT_EQ(polygon->Bounds, (TRect{0, -100, 100, 0}));
  EXPECT_NEAR(polygon->LinkPoints[2].X, 0.25, 1e-9);
}

} // namespace
} // namespace vt
