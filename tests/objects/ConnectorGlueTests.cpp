// Glue between connectors and the objects they join: following moved, resized and rotated targets,
// ungluing on deletion of a target or a link point and on drags of the line, connectors glued end to end,
// and gluing to link points that do not exist.
#include "ConnectorTestSupport.h"

#include "model/DiagramLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace vt {
namespace {

using test::Add;
using test::lpBottom;
using test::lpCentre;
using test::lpLeft;
using test::lpRight;
using test::lpTop;

// Glue is recorded on both sides: the connector's end names its target, and the target lists the
// connector. This looks only at the target's side and compares addresses, so the tests check it
// next to the Object of the end.
bool IsAttachedTo(const TBaseObject& target, const TBaseObject& connector)
{
  const auto& linked = target.LinkedObjects();
  return std::find(linked.begin(), linked.end(), &connector) != linked.end();
}

// Two boxes side by side and an axis line from the right middle of the first to the left middle of the
// second.
struct TTwoBoxes {
  // The layer must stay the first member. Members are initialised in declaration order, and the
  // references below are bound to objects added to it. That order also gives the list positions:
  // left is 0, right is 1, line is 2.
  TDiagramLayer layer;
  TRectangleObject& left = Add(layer, {0, 0, 1000, 1000});
  TRectangleObject& right = Add(layer, {5000, 2000, 6000, 3000});
  TAxisLineObject& line = Add<TAxisLineObject>(layer, {});

  TTwoBoxes()
  {
    // The line is added with empty bounds, so both its coordinates come from the link points it is
    // glued to here.
    line.Connect(ceStart, left, lpRight);
    line.Connect(ceEnd, right, lpLeft);
  }
};

TEST(ConnectorGlue, EndsJumpToTheirLinkPointsAndFollowEveryChangeOfTheTarget)
{
  TTwoBoxes f;
  // The right middle of 0..1000 by 0..1000 is (1000, 500), and the left middle of 5000..6000 by
  // 2000..3000 is (5000, 2500).
  EXPECT_EQ(f.line.Bounds, (TRect{1000, 500, 5000, 2500}));
  // Index is the target's position in the layer's list, kept beside the pointer.
  EXPECT_EQ(f.line.StartGlue.Index, 0);
  EXPECT_EQ(f.line.EndGlue.Index, 1);
  EXPECT_TRUE(IsAttachedTo(f.left, f.line));

  TPoint delta;
  f.left.MoveHandle(100, 200, delta, 0, {1, 1}, hdPlainMove);
  EXPECT_EQ(f.line.StartPoint(), (TPoint{1100, 700})) << "moved";
  // Only the left edge moves, from 5000 to 4000. The height is unchanged, so the middle stays at
  // 2500.
  f.right.MoveHandle(-1000, 0, delta, 0, {1, 1}, hdLeftMiddle);
  EXPECT_EQ(f.line.EndPoint(), (TPoint{4000, 2500})) << "resized by its left edge";
  // Mirroring 4000..6000 about x = 6000 gives 6000..8000. The end stays on the left middle of the
  // new bounds, at 6000; it is not carried across to 8000 with the old edge.
  f.right.RotateFlip(true, false, {6000, 0}, 0);
  EXPECT_EQ(f.line.EndPoint(), (TPoint{6000, 2500})) << "mirrored to 6000..8000";
  // The box is 2000 wide and 1000 high before the turn, so afterwards it spans 6500..7500 by
  // 1500..3500 and its left middle is (6500, 2500).
  f.right.RotateFlip(false, false, {7000, 2500}, std::acos(-1.0) / 2);
  EXPECT_EQ(f.line.EndPoint(), (TPoint{6500, 2500})) << "turned a quarter about its centre to 6500..7500";
  EXPECT_EQ(f.line.Bounds.Left, 1100) << "the other end stays";
}

TEST(ConnectorGlue, DeletingATargetUnGluesOnlyItsEnd)
{
  TTwoBoxes f;
  f.left.Selected = true;
  // This destroys the left box, so f.left must not be used from here on.
  f.layer.DeleteSelected();
  EXPECT_EQ(f.line.StartGlue.Object, nullptr);
  EXPECT_EQ(f.line.StartGlue.Index, -1);
  EXPECT_EQ(f.line.EndGlue.Object, &f.right);
  EXPECT_EQ(f.line.EndGlue.Index, 0) << "the stored index follows the shorter list";
  TPoint delta;
  // Moving the surviving box shows that its glue still works, not merely that the pointer was
  // kept: 2500 + 10 = 2510.
  f.right.MoveHandle(0, 10, delta, 0, {1, 1}, hdPlainMove);
  EXPECT_EQ(f.line.EndPoint(), (TPoint{5000, 2510}));
}

TEST(ConnectorGlue, DestroyedConnectorsAreForgottenByTheirTargets)
{
  TTwoBoxes f;
  f.line.Selected = true;
  // Here the line itself is destroyed, so f.line dangles and only the boxes may be examined.
  f.layer.DeleteSelected();
  EXPECT_TRUE(f.left.LinkedObjects().empty());
  EXPECT_TRUE(f.right.LinkedObjects().empty());
  TPoint delta;
  f.left.MoveHandle(5, 5, delta, 0, {1, 1}, hdPlainMove);  // would touch the destroyed line otherwise
}

TEST(ConnectorGlue, DeletingALinkPointUnGluesOnlyTheEndsOnIt)
{
  TDiagramLayer layer;
  TRectangleObject& box = Add(layer, {0, 0, 1000, 1000});
  TStraightLineObject& atLeft = Add<TStraightLineObject>(layer, {});
  TStraightLineObject& atTop = Add<TStraightLineObject>(layer, {});
  atLeft.Connect(ceEnd, box, lpLeft);
  atTop.Connect(ceEnd, box, lpTop);
  // Only the notice is sent; the box's own link points are not changed by the test. Both lines are
  // attached to the same box, so the link point alone decides which of them lets go.
  box.NotifyLinkPointDeleted(lpLeft);
  EXPECT_EQ(atLeft.EndGlue.Object, nullptr);
  EXPECT_FALSE(IsAttachedTo(box, atLeft));
  EXPECT_EQ(atTop.EndGlue.Object, &box);
  EXPECT_TRUE(IsAttachedTo(box, atTop));
}

TEST(ConnectorGlue, ConnectorsGluedEndToEndHoldEachOtherWithoutEcho)
{
  TDiagramLayer layer;
  TRectangleObject& box = Add(layer, {0, 0, 1000, 1000});
  TStraightLineObject& first = Add<TStraightLineObject>(layer, {3000, 3000, 4000, 4000});
  TStraightLineObject& second = Add<TStraightLineObject>(layer, {9000, 9000, 8000, 8000});
  // Link point 1 of a line is its end and 0 is its start, so this joins the start of second to the
  // end of first.
  second.Connect(ceStart, first, 1);
  EXPECT_EQ(first.EndGlue.Object, &second) << "glued back";
  EXPECT_EQ(first.EndGlue.LinkPoint, 0);
  EXPECT_EQ(second.StartPoint(), first.EndPoint());

  first.Connect(ceEnd, box, lpBottom);  // the shared point is re-glued to the box
  EXPECT_EQ(first.EndPoint(), (TPoint{500, 1000}));
  EXPECT_FALSE(IsAttachedTo(second, first));

  // A fresh pair, whose shared point follows a box glued to the first one's start.
  second.Connect(ceStart, first, 1);
  TPoint delta;
  first.MoveHandle(0, 0, delta, 0, {1, 1}, hdPlainMove);
  EXPECT_EQ(second.StartPoint(), first.EndPoint());
  // Each line can be the other's target, so a move could be passed back and forth. Both flags have
  // to be down again once the move has returned.
  EXPECT_FALSE(first.Updating);
  EXPECT_FALSE(second.Updating);
}

TEST(ConnectorGlue, TheSharedPointOfTwoConnectorsFollowsTheTargetOfOne)
{
  TDiagramLayer layer;
  TRectangleObject& box = Add(layer, {0, 0, 1000, 1000});
  TStraightLineObject& first = Add<TStraightLineObject>(layer, {3000, 3000, 0, 0});
  TStraightLineObject& second = Add<TStraightLineObject>(layer, {});
  first.Connect(ceEnd, box, lpCentre);
  // The end of first is already glued to the box and stays so. The second line has no glue to the
  // box and reaches it only through first: the centre goes from (500, 500) to (600, 500), and both
  // ends arrive there.
  second.Connect(ceStart, first, 1);
  TPoint delta;
  box.MoveHandle(100, 0, delta, 0, {1, 1}, hdPlainMove);
  EXPECT_EQ(first.EndPoint(), (TPoint{600, 500}));
  EXPECT_EQ(second.StartPoint(), (TPoint{600, 500}));
}

TEST(ConnectorGlue, DraggingAnEndUnGluesItOnlyWhenItMoves)
{
  TTwoBoxes f;
  TPoint delta;
  // On a grid of 100 the end at (5000, 2500) stays where a drag of 30 snaps it back to.
  f.line.MoveHandle(30, 30, delta, 0, {100, 100}, ceEnd);
  // delta returns the movement actually made, not the one asked for: 5030 and 2530 snap back to
  // 5000 and 2500.
  EXPECT_EQ(delta, (TPoint{0, 0}));
  EXPECT_EQ(f.line.EndGlue.Object, &f.right);
  // The end has not moved yet, so this drag starts from (5000, 2500) again: 5060 and 2560 snap to
  // 5100 and 2600.
  f.line.MoveHandle(60, 60, delta, 0, {100, 100}, ceEnd);
  EXPECT_EQ(delta, (TPoint{100, 100}));
  EXPECT_EQ(f.line.EndPoint(), (TPoint{5100, 2600}));
  EXPECT_EQ(f.line.EndGlue.Object, nullptr);
  EXPECT_FALSE(IsAttachedTo(f.right, f.line));
  EXPECT_EQ(f.line.StartGlue.Object, &f.left) << "the other end keeps its glue";
}

TEST(ConnectorGlue, AnEndDraggedWithCtrlMakesTheLineHorizontalOrVertical)
{
  const struct {
    int32_t Dx, Dy;
    TPoint End;
  } cases[] = {
      {3000, 400, {4000, 0}},     // more across than down: horizontal
      {400, 3000, {0, 4000}},     // more down: vertical
      {-2500, -300, {-1500, 0}},  // through the start to the other side
      {-1000, -1000, {0, 0}},     // a tie is vertical
  };
  // The direction is judged from the line's start to the dragged end, not from the drag alone. In
  // the third case the end would be at (-1500, 700); 1500 across outweighs 700 down, so Y becomes
  // the start's 0.
  for (const auto& c : cases) {
    TStraightLineObject line;
    line.Bounds = {0, 0, 1000, 1000};
    TPoint delta;
    line.MoveHandle(c.Dx, c.Dy, delta, mfAxisAligned, {1, 1}, ceEnd);
    EXPECT_EQ(line.EndPoint(), c.End) << c.Dx << ", " << c.Dy;
    // The correction onto the axis is part of delta. The first case asks for (3000, 400) but gets
    // (3000, -1000), since Y goes from 1000 to 0.
    EXPECT_EQ(delta, (TPoint{c.End.X - 1000, c.End.Y - 1000}));
    EXPECT_EQ(line.StartPoint(), (TPoint{0, 0}));
  }
}

TEST(ConnectorGlue, MovingALineAloneUnGluesItButNotFromConnectorsGluedBack)
{
  TDiagramLayer layer;
  TRectangleObject& box = Add(layer, {0, 0, 1000, 1000});
  TStraightLineObject& line = Add<TStraightLineObject>(layer, {});
  TStraightLineObject& next = Add<TStraightLineObject>(layer, {5000, 0, 6000, 0});
  line.Connect(ceStart, box, lpRight);
  line.Connect(ceEnd, next, 0);
  TPoint delta;
  // The box does not move along, so the start lets go of it. The next line is glued back to this
  // one and can follow, so that glue survives.
  line.MoveHandle(0, 500, delta, 0, {1, 1}, hdSnapMove);
  EXPECT_EQ(delta, (TPoint{0, 500}));
  EXPECT_EQ(line.StartGlue.Object, nullptr);
  EXPECT_FALSE(IsAttachedTo(box, line));
  EXPECT_EQ(line.EndGlue.Object, &next);
  EXPECT_EQ(next.StartPoint(), (TPoint{5000, 500})) << "the connector glued back follows";
}

TEST(ConnectorGlue, MovingALineWithItsTargetsKeepsTheGlue)
{
  TTwoBoxes f;
  f.left.Selected = f.right.Selected = f.line.Selected = true;
  TPoint delta;
  // One snapped delta serves the whole selection. Had each object snapped by itself, the line's
  // ends could have left their link points. A drag of 250 lies halfway between two grid steps and
  // is expected to give 200.
  f.layer.MoveSelected(250, 250, delta, 0, {100, 100}, hdSnapMove);
  EXPECT_EQ(delta, (TPoint{200, 200}));
  EXPECT_EQ(f.line.Bounds, (TRect{1200, 700, 5200, 2700}));
  EXPECT_EQ(f.line.StartGlue.Object, &f.left);
  EXPECT_EQ(f.line.EndGlue.Object, &f.right);
}

TEST(ConnectorGlue, TurnedAndMirroredLinesKeepTheirStartAndEnd)
{
  TDiagramLayer layer;
  TStraightLineObject& line = Add<TStraightLineObject>(layer, {0, 0, 1000, 0});
  TStraightLineObject& next = Add<TStraightLineObject>(layer, {});
  next.Connect(ceStart, line, 1);
  // Y grows downwards, so a positive quarter turn takes the end from (1000, 0) to (0, 1000).
  line.RotateFlip(false, false, {0, 0}, std::acos(-1.0) / 2);
  EXPECT_EQ(line.Bounds, (TRect{0, 0, 0, 1000}));
  line.RotateFlip(true, true, {0, 0}, 0);
  EXPECT_EQ(line.Bounds, (TRect{0, 0, 0, -1000})) << "not normalised: the end is still the end";
  EXPECT_EQ(next.StartPoint(), (TPoint{0, -1000})) << "what is glued to the line follows it";
}

TEST(ConnectorGlue, ALoopFromABoxToItselfFollowsWithBothEnds)
{
  TDiagramLayer layer;
  TRectangleObject& box = Add(layer, {0, 0, 1000, 1000});
  TAxisLineObject& loop = Add<TAxisLineObject>(layer, {});
  loop.Connect(ceStart, box, lpTop);
  loop.Connect(ceEnd, box, lpRight);
  TPoint delta;
  // Both ends have the same target, so one move of the box has to update both: (500, 0) becomes
  // (510, 20) and (1000, 500) becomes (1010, 520).
  box.MoveHandle(10, 20, delta, 0, {1, 1}, hdPlainMove);
  EXPECT_EQ(loop.Bounds, (TRect{510, 20, 1010, 520}));
  loop.Selected = true;
  layer.DeleteSelected();
  // No entry may be left behind, although the loop was glued to this box twice.
  EXPECT_TRUE(box.LinkedObjects().empty());
}

TEST(ConnectorGlue, GluingToALinkPointTheTargetLacksLeavesTheEndFree)
{
  TDiagramLayer layer;
  TRectangleObject& box = Add(layer, {0, 0, 1000, 1000});
  TAxisLineObject& line = Add<TAxisLineObject>(layer, {7, 7, 8, 8});
  // The box has no link point 5, so the call leaves no trace on either side and the start keeps
  // its place.
  line.Connect(ceStart, box, 5);
  EXPECT_EQ(line.StartGlue.Object, nullptr);
  EXPECT_FALSE(IsAttachedTo(box, line));
  EXPECT_EQ(line.StartPoint(), (TPoint{7, 7}));

  // A target that drops link points without notice lets go of the end at its next move.
  line.Connect(ceEnd, box, lpRight);
  // Shortening the array directly sends no notice, so the line still holds the number of a link
  // point that is gone. The move below makes it look the point up again.
  box.LinkPoints.resize(2);
  TPoint delta;
  box.MoveHandle(1, 1, delta, 0, {1, 1}, hdPlainMove);
  EXPECT_EQ(line.EndGlue.Object, nullptr);
  EXPECT_FALSE(IsAttachedTo(box, line));
}

} // namespace
} // namespace vt
