// TGroupObject: grouping, ungrouping and cloning through selection records (glue among the members kept,
// glue to others dropped), moves that carry glued connectors along, resizing by the members' anchors,
// turning, the selection handles, properties, and the stored record with its nesting limit.
#include "FigureTestSupport.h"

#include "foundation/Errors.h"
#include "model/DiagramLayer.h"
#include "objects/CurveObject.h"
#include "objects/FlowchartObject.h"
#include "objects/GroupObject.h"
#include "objects/PolygonObject.h"
#include "platform/FixedMetricsCanvas.h"

#include <numbers>

namespace vt {
namespace {

using test::Add;
using test::lpLeft;
using test::lpRight;
using TKind = TCanvasCall::TKind;

// Two boxes side by side with a line glued from the right middle of the first to the left middle of the
// second, all selected. Without outlines, so visual and stored rectangles agree.
struct TGluedPair {
  // Declared first because the references below are initialised in declaration order by adding to
  // this layer. The order of those adds also fixes the members' order in a group made from the
  // pair: left box, right box, line.
  TDiagramLayer Layer;
  TRectangleObject& Left = Add(Layer, {0, 0, 1000, 1000}, true);
  TRectangleObject& Right = Add(Layer, {3000, 0, 4000, 1000}, true);
  TStraightLineObject& Line = Add<TStraightLineObject>(Layer, {0, 0, 0, 0}, true);

  // The line starts with an empty rectangle and gets its ends from the two Connect calls, at
  // (1000, 500) and (3000, 500).
  TGluedPair()
  {
    Left.LineColor = Right.LineColor = Line.LineColor = clNone;
    Line.Connect(ceStart, Left, lpRight);
    Line.Connect(ceEnd, Right, lpLeft);
  }
};

// The members of a group made from the pair: left box, right box, line.
struct TGroupedPair {
  // These pointers do not own their objects: they stay valid only while the group lives and keeps
  // its members.
  TBaseObject* Left;
  TBaseObject* Right;
  TStraightLineObject* Line;

  // The members are taken by position and the cast is unchecked, so the list must hold the pair's
  // three objects in their original order.
  explicit TGroupedPair(TBaseObjectList& members)
    : Left(members[0]), Right(members[1]), Line(static_cast<TStraightLineObject*>(members[2]))
  {
  }

  // Checks the glue pointers and the geometry separately. The pointers alone would still match if
  // a move left the line behind, and the comparison with this list's own boxes fails when a copied
  // line still refers to the objects it was copied from.
  void ExpectGlued() const
  {
    EXPECT_EQ(Line->StartGlue.Object, Left);
    EXPECT_EQ(Line->EndGlue.Object, Right);
    EXPECT_EQ(Line->StartPoint(), Left->LinkPointPosition(lpRight));
    EXPECT_EQ(Line->EndPoint(), Right->LinkPointPosition(lpLeft));
  }
};

TEST(Grouping, KeepsTheGlueAmongTheGroupedAndDropsGlueToOthers)
{
  TGluedPair pair;
  TGroupObject group(pair.Layer);
  EXPECT_EQ(group.Name, "Group");
  ASSERT_EQ(group.Members.Count(), 3);
  for (const TBaseObject* member : group.Members) EXPECT_TRUE(member->Selected);
  TGroupedPair(group.Members).ExpectGlued();
  EXPECT_EQ(group.Bounds, (TRect{0, 0, 4000, 1000}));
  // The originals are untouched: the caller deletes them.
  EXPECT_EQ(pair.Line.StartGlue.Object, &pair.Left);

  // With only the line selected, neither box is copied, so the copied line must end up with no
  // glue rather than with pointers to boxes outside the group.
  pair.Left.Selected = pair.Right.Selected = false;
  const TGroupObject lineOnly(pair.Layer);
  const auto& line = static_cast<const TStraightLineObject&>(*lineOnly.Members[0]);
  EXPECT_EQ(line.StartGlue.Object, nullptr);
  EXPECT_EQ(line.EndGlue.Object, nullptr);
}

TEST(Grouping, UngroupMovesTheMembersIntoTheLayerSelectedAndGlued)
{
  TGluedPair pair;
  TGroupObject group(pair.Layer);
  TDiagramLayer target;
  // An unselected box already in the target shows that the members are appended after it, at
  // indices 1 to 3, and that its own selection state is left alone.
  Add(target, {0, 0, 10, 10});
  TGroupObject::Ungroup(group, target);
  // The group is left empty because its members are moved, not copied.
  EXPECT_EQ(group.Members.Count(), 0);
  ASSERT_EQ(target.Count(), 4);
  EXPECT_FALSE(target[0]->Selected);
  for (int i = 1; i < 4; ++i) EXPECT_TRUE(target[i]->Selected);
  const auto& line = static_cast<const TStraightLineObject&>(*target[3]);
  EXPECT_EQ(line.StartGlue.Object, target[1]);
  EXPECT_EQ(line.EndGlue.Object, target[2]);
}

TEST(GroupCopies, CloneKeepsTheGlueBetweenTheCopiedMembers)
{
  TGluedPair pair;
  TGroupObject group(pair.Layer);
  group.LinkPoints = {{0.5, 0.5}};
  const auto copy = group.Clone();
  auto& cloned = static_cast<TGroupObject&>(*copy);
  ASSERT_EQ(cloned.Members.Count(), 3);
  EXPECT_EQ(cloned.LinkPoints, group.LinkPoints);
  EXPECT_EQ(cloned.Bounds, group.Bounds);
  TGroupedPair(cloned.Members).ExpectGlued();
  for (const TBaseObject* member : cloned.Members) EXPECT_TRUE(member->Selected);
}

TEST(GroupMoves, AConnectorGluedToTwoMembersFollowsTheGroup)
{
  TGluedPair pair;
  TGroupObject group(pair.Layer);
  TGroupedPair members(group.Members);
  // Receives the move that was really applied, which can differ from the one asked for.
  TPoint delta;
  group.MoveHandle(500, 700, delta, 0, {1, 1}, hdPlainMove);
  EXPECT_EQ(delta, TPoint(500, 700));
  EXPECT_EQ(group.Bounds, (TRect{500, 700, 4500, 1700}));
  EXPECT_EQ(members.Left->Bounds, (TRect{500, 700, 1500, 1700}));
  members.ExpectGlued();

  // Handle 0 snaps the group's offset to the grid and moves the members by what it applied.
  group.MoveHandle(260, 0, delta, 0, {100, 100}, hdSnapMove);
  // The group's left edge was at 500: 500 + 260 = 760 snaps to 800 on the grid of 100, so 300 is
  // applied instead of 260. The top, 700, already lies on the grid.
  EXPECT_EQ(delta, TPoint(300, 0));
  // Both moves add up: 3000 + 500 + 300 = 3800.
  EXPECT_EQ(members.Right->Bounds, (TRect{3800, 700, 4800, 1700}));
  members.ExpectGlued();
}

TEST(GroupMoves, ResizingFollowsEachMembersAnchors)
{
  TDiagramLayer layer;
  const struct {
    TRect Bounds;
    uint8_t Anchors;
    TRect After;  // after dragging the right edge from 1000 to 2000
  } members[] = {
      {{0, 0, 100, 100}, anLeft, {0, 0, 100, 100}},                   // stays
      {{900, 0, 1000, 100}, anRight, {1900, 0, 2000, 100}},           // moves along
      {{100, 200, 900, 300}, anLeft | anRight, {100, 200, 1900, 300}},  // stretches
      {{200, 400, 600, 500}, anScaleHorizontal, {400, 400, 1200, 500}}, // scaled about the left edge
  };
  for (const auto& m : members) {
    TRectangleObject& box = Add(layer, m.Bounds, true);
    // Without an outline the group's rectangle is exactly the union of the boxes, so its right
    // edge is at 1000 and the expected results need no allowance for line width.
    box.LineColor = clNone;
    box.Anchors = m.Anchors;
  }
  TGroupObject group(layer);
  ASSERT_EQ(group.Bounds, (TRect{0, 0, 1000, 500}));
  TPoint delta;
  // The width grows from 1000 to 2000. Edges anchored to the right shift by 1000, for example 900
  // to 1900, while the scaled box doubles its distances from the left edge: 200 to 400 and 600 to
  // 1200.
  group.MoveHandle(1000, 0, delta, 0, {1, 1}, hdRightMiddle);
  EXPECT_EQ(delta, TPoint(1000, 0));
  EXPECT_EQ(group.Bounds, (TRect{0, 0, 2000, 500}));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(group.Members[i]->Bounds, members[i].After) << i;
}

TEST(GroupMoves, GlueHoldsWhenMembersMoveDifferently)
{
  TGluedPair pair;
  // Anchors have to be set before grouping, since the group works on copies. Here the left box
  // stretches to 0..2000 while the right one shifts by 1000, so the line's ends must move by
  // following the boxes' link points.
  pair.Left.Anchors = anLeft | anRight;
  pair.Right.Anchors = anRight;
  TGroupObject group(pair.Layer);
  TGroupedPair members(group.Members);
  TPoint delta;
  group.MoveHandle(1000, 0, delta, 0, {1, 1}, hdRightMiddle);
  EXPECT_EQ(members.Right->Bounds, (TRect{4000, 0, 5000, 1000}));
  members.ExpectGlued();

  // Turns by 30 degrees about the centre of the widened group. The check that follows compares
  // whole coordinates exactly, so the line's ends must be the very points the boxes report after
  // the turn, with no rounding difference.
  group.RotateFlip(false, false, {2500, 500}, std::numbers::pi / 6);
  members.ExpectGlued();
}

TEST(GroupMoves, WithoutAnchorsAGroupShowsAFrameAndCannotBeResized)
{
  TGluedPair pair;
  TGroupObject group(pair.Layer);
  group.Selected = true;
  TFixedMetricsCanvas canvas, hit;
  TDrawContext context = test::ContextAtScale(0.1);
  context.HitCanvas = &hit;
  group.DrawSelection(canvas, context, 0);
  ASSERT_EQ(canvas.CallsOf(TKind::FrameRect).size(), 1u);
  // 4000 and 1000 units at 0.1 pixel per unit give 400 and 100, and the device rectangle is one
  // pixel larger each way.
  EXPECT_EQ(canvas.CallsOf(TKind::FrameRect)[0].Rect, (TRect{0, 0, 401, 101}));
  EXPECT_TRUE(hit.Calls().empty());

  // Starts away from zero so that the check proves MoveHandle writes a zero move when it refuses,
  // instead of leaving the variable alone.
  TPoint delta{1, 1};
  for (int handle = hdTopLeft; handle <= hdRightMiddle; ++handle) {
    group.MoveHandle(500, 500, delta, 0, {1, 1}, handle);
    EXPECT_EQ(delta, TPoint(0, 0)) << handle;
  }
  EXPECT_EQ(group.Bounds, (TRect{0, 0, 4000, 1000}));
}

TEST(GroupDrawing, MembersDrawAsOneHitAreaOutsideTheEditingModes)
{
  TGluedPair pair;
  TGroupObject group(pair.Layer);
  group.LinkPoints = {{0.5, 0.5}};
  TFixedMetricsCanvas canvas, hit;
  TDrawContext context = test::ContextAtScale(0.1);
  context.HitCanvas = &hit;
  // The mode is set for the whole drawing, yet only the group may react to it; its members are
  // drawn as they would be outside link point editing.
  context.Mode = rmEditingLinkPoints;
  group.Draw(canvas, context, 6);
  // Both boxes (filled: their whole figure) and the line, all in the group's colour.
  ASSERT_EQ(hit.CallsOf(TKind::Rectangle).size(), 2u);
  for (const TCanvasCall& call : hit.CallsOf(TKind::Rectangle)) EXPECT_EQ(call.Brush, TBrush::SolidBrush(6));
  for (const TCanvasCall& call : hit.CallsOf(TKind::Line)) EXPECT_EQ(call.Pen.Color, 6u);
  EXPECT_FALSE(hit.CallsOf(TKind::Line).empty());
  // The line member, and the cross of two lines on the group's own link point; the members' ten link
  // points are not marked.
  EXPECT_EQ(canvas.CallsOf(TKind::Line).size(), 1u + 2);
}

// The expected lists are compared in order: side handles come before corners, and a corner appears
// only where both sides meeting in it have a handle.
TEST(GroupSelection, HandlesOnlyWhereTheAnchorsAllowAResize)
{
  const struct {
    uint8_t Anchors;
    std::vector<int> Handles;  // in drawing order
  } cases[] = {
      {anLeft, {hdLeftMiddle}},
      {anLeft | anTop, {hdTopMiddle, hdLeftMiddle, hdTopLeft}},
      {anRight | anBottom, {hdBottomMiddle, hdRightMiddle, hdBottomRight}},
      {anScaleHorizontal, {hdLeftMiddle, hdRightMiddle}},
      {anScaleHorizontal | anScaleVertical,
       {hdTopMiddle, hdBottomMiddle, hdLeftMiddle, hdRightMiddle, hdTopLeft, hdTopRight, hdBottomLeft, hdBottomRight}},
  };
  for (const auto& c : cases) {
    TDiagramLayer layer;
    Add(layer, {0, 0, 100, 100}, true).Anchors = c.Anchors;
    TGroupObject group(layer);
    group.Selected = true;
    TFixedMetricsCanvas canvas, hit;
    TDrawContext context = test::ContextAtScale(1);
    context.HitCanvas = &hit;
    group.DrawSelection(canvas, context, 9);
    std::vector<int> drawn;
    for (const TCanvasCall& call : hit.CallsOf(TKind::FillRect)) {
      // A handle's hit colour carries two numbers: the object's index, here 9, in the low 16 bits
      // and the handle's number in the bits above.
      EXPECT_EQ(call.Brush.Color & 0xFFFF, 9u);
      drawn.push_back(int(call.Brush.Color >> 16));
    }
    EXPECT_EQ(drawn, c.Handles) << int(c.Anchors);
  }
}

TEST(GroupGeometry, TurningTurnsTheGroupsLinkPoints)
{
  TDiagramLayer layer;
  Add(layer, {0, 0, 2000, 1000}, true).LineColor = clNone;
  TGroupObject group(layer);
  group.LinkPoints = {{1, 0.5}};
  // A quarter turn about the centre makes the 2000 x 1000 box 1000 x 2000. The link point at the
  // right middle, (2000, 500), goes to (1000, 1500), the bottom middle, which is (0.5, 1) as a
  // fraction of the new rectangle.
  group.RotateFlip(false, false, {1000, 500}, std::numbers::pi / 2);
  EXPECT_EQ(group.Bounds, (TRect{500, -500, 1500, 1500}));
  ASSERT_EQ(group.LinkPoints.size(), 1u);
  EXPECT_NEAR(group.LinkPoints[0].X, 0.5, 1e-9);
  EXPECT_NEAR(group.LinkPoints[0].Y, 1, 1e-9);
}

TEST(GroupProperties, MaskTextOfAMemberAndLinkPoints)
{
  TDiagramLayer layer;
  Add(layer, {0, 0, 10, 10}, true).Text = "box";
  auto& label = Add<TTextObject>(layer, {0, 0, 10, 10}, true);
  label.Text = "label";
  Add(layer, {0, 0, 10, 10}, true).Text = "later box";
  TGroupObject group(layer);
  EXPECT_EQ(group.GetPropertyMask(), 0xA0005u);
  EXPECT_EQ(group.TypeTag(), 8);
  // The last plain text object wins over later shapes with text.
  EXPECT_EQ(group.GetProperty(piText).AsText(), "label");
  // With the label gone, the last box that has text supplies it, not the first.
  group.Members.Delete(1);
  EXPECT_EQ(group.GetProperty(piText).AsText(), "later box");

  // The inner group does have a text, so the exception shows that the search does not descend into
  // nested groups.
  TDiagramLayer nested;
  nested.AddObject(group.Clone());
  nested[0]->Selected = true;
  const TGroupObject outer(nested);
  EXPECT_THROW(outer.GetProperty(piText), Exception);
}

TEST(GroupProperties, RemovedLinkPointsAreReportedLowestFirstAndInnerBoundsChangesTheRectangle)
{
  // Records the reported indices in the order they arrive.
  class TWatcher : public TTextObject {
  public:
    std::vector<int> Deleted;
    void LinkPointDeleted(TBaseObject&, int index) override { Deleted.push_back(index); }
    bool LinkedObjectMoved(TBaseObject&) override { return true; }
  } watcher;
  TDiagramLayer layer;
  Add(layer, {0, 0, 100, 100}, true).LineWidth = 20;  // outlined: the visual extent is 10 wider all round
  TGroupObject group(layer);
  EXPECT_EQ(group.Bounds, (TRect{-10, -10, 110, 110}));
  group.SetProperty(piLinkPoints, TPropertyValue::Points({{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
  group.AddLinkedObject(watcher);
  group.SetProperty(piLinkPoints, TPropertyValue::Points({{0, 0}}));
  // The indices are those of the old list: numbering afresh after each removal would report 1
  // three times.
  EXPECT_EQ(watcher.Deleted, (std::vector<int>{1, 2, 3}));

  group.SetProperty(piInnerBounds, TPropertyValue::Integer(1));
  EXPECT_TRUE(group.InnerBounds);
  // The inner rectangle leaves out the half line width of 10 on each side.
  EXPECT_EQ(group.Bounds, (TRect{0, 0, 100, 100}));
  // The watcher was linked by hand, so it is unlinked by hand while both objects still exist.
  group.RemoveLinkedObject(watcher);
}

TEST(GroupRecord, RoundTripsMembersGlueAndLinkPointsAndInfersInnerBounds)
{
  TGluedPair pair;
  // The outline reaches 50 units beyond the left box, so the two settings of InnerBounds save
  // different group rectangles, and loading can tell from the rectangle which one was in force.
  // Without it both would save the same.
  pair.Left.LineColor = clBlack;  // an outline, so that visual and stored extents differ
  pair.Left.LineWidth = 100;
  TGroupObject group(pair.Layer);
  group.LinkPoints = {{0, 0.5}, {1, 0.5}};
  for (const bool inner : {false, true}) {
    group.SetProperty(piInnerBounds, TPropertyValue::Integer(inner));
    const auto loaded = test::RoundTripped(group);
    auto& reloaded = static_cast<TGroupObject&>(*loaded);
    EXPECT_EQ(reloaded.InnerBounds, inner);
    EXPECT_EQ(reloaded.LinkPoints, group.LinkPoints);
    ASSERT_EQ(reloaded.Members.Count(), 3);
    for (const TBaseObject* member : reloaded.Members) EXPECT_TRUE(member->Selected);
    TGroupedPair(reloaded.Members).ExpectGlued();
  }
}

TEST(GroupRecord, VersionOneGroupsHaveNoLinkPoints)
{
  test::TBytes record = test::CommonRecord(1, "old", {1, 2, 3, 4});
  // The member count, here zero, ends the record. LoadRecord checks that exactly this much is
  // read, so the loader must not expect a link point count at version 1.
  record.U16(0);
  TGroupObject group;
  test::LoadRecord(group, record, 1);
  EXPECT_EQ(group.Name, "old");
  EXPECT_TRUE(group.LinkPoints.empty());
  EXPECT_FALSE(group.InnerBounds);
}

// A group holding a group holding ... depth levels in all, the innermost empty.
test::TBytes NestedGroupRecord(int depth)
{
  // Each level writes its common part, a member count, the nested group behind its type tag, and
  // then its own trailing count. Depth 2 gives: common part, 1, tag, (common part, 0, 0), 0.
  test::TBytes record = test::CommonRecord(CurrentFileVersion, "g", {0, 0, 0, 0});
  if (depth > 1)
    record.U16(1).U8(TGroupObject::Tag).Append(NestedGroupRecord(depth - 1));
  else
    record.U16(0);
  // The count of link points, which follows the members at the current version.
  return record.U16(0);
}

TEST(GroupRecord, NestingDeeperThanTheLimitIsNotADiagram)
{
  TGroupObject deepest;
  test::LoadRecord(deepest, NestedGroupRecord(TGroupObject::MaxNestingDepth), CurrentFileVersion);
  // The limit itself is still allowed, and the outermost group counts as one level.
  EXPECT_EQ(deepest.NestingDepth(), TGroupObject::MaxNestingDepth);

  const test::TBytes tooDeep = NestedGroupRecord(TGroupObject::MaxNestingDepth + 1);
  TMemBlockStream stream(tooDeep.Data().data(), static_cast<int64_t>(tooDeep.Data().size()));
  TGroupObject group;
  // Caught by hand rather than with EXPECT_THROW so that the message can be compared too.
  try {
    group.LoadVersioned(stream, CurrentFileVersion);
    FAIL() << "a group nested too deeply was loaded";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Invalid diagram");
  }
  // Nor can grouping build one that would not load again.
  TDiagramLayer layer;
  // The copy already has the greatest depth, so a group around it would be one level too deep.
  layer.AddObject(deepest.Clone());
  layer[0]->Selected = true;
  // The braces matter: with parentheses the statement would declare a default-constructed group
  // named layer, and nothing would be thrown.
  EXPECT_THROW(TGroupObject{layer}, Exception);
}

} // namespace
} // namespace vt
