/*
 * Exercises the behaviour diagram objects share, through a box, a label and a connector made for
 * testing. The cases go from single properties and Assign, through dragging, scaling and flipping,
 * to the links between connectors and the objects they are glued to. The last group covers
 * TPropertyObject, which holds a set of property values plus a mask of the ids it has: it is
 * filled by SetProperty or from a selection, then used to create an object or written back to the
 * selected ones. The label supports fewer properties than the box, and many cases rest on that
 * difference.
 */
#include "tests/support/TestObjects.h"

#include "foundation/Errors.h"
#include "model/PropertyObject.h"

#include <gtest/gtest.h>

#include <numbers>

namespace vt::test {
namespace {

TEST(BaseObjectProperties, UnsupportedIdsRaiseWithClassNameAndId)
{
  TTestBox box;
  TTestLabel label;
  const struct {
    TBaseObject* obj;
    int id;
    const char* message;
  } cases[] = {
      {&box, 22, "Invalid property for TTestBox: 22"},
      {&box, 3, "Invalid property for TTestBox: 3"},
      {&label, 1, "Invalid property for TTestLabel: 1"},
      {&label, 99, "Invalid property for TTestLabel: 99"},
      {&label, -1, "Invalid property for TTestLabel: -1"},
  };
  for (const auto& c : cases) {
    try {
      c.obj->GetProperty(c.id);
      // Reached when GetProperty returns normally; without it an id that raises nothing would pass
      // unnoticed.
      ADD_FAILURE() << "no error for id " << c.id;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
}

TEST(BaseObjectProperties, UnsupportedSetIsIgnoredAndWrongKindRaises)
{
  TTestLabel label;
  // The label has neither bounds nor a line colour, so both calls do nothing, whereas reading an
  // unsupported id raises. For an id the label does have, a value of the wrong kind is an error,
  // as the two throwing calls show.
  label.SetProperty(piBounds, TPropertyValue::Rect({1, 2, 3, 4}));
  label.SetProperty(piLineColor, TPropertyValue::Integer(5));
  EXPECT_EQ(label.Bounds, (TRect{}));
  EXPECT_THROW(label.SetProperty(piText, TPropertyValue::Integer(7)), Exception);
  EXPECT_THROW(label.SetProperty(piName, TPropertyValue::Bitmap(nullptr)), Exception);
  label.SetProperty(piAnchors, TPropertyValue::Integer(anLeft | anScaleVertical));
  EXPECT_EQ(label.GetProperty(piAnchors), TPropertyValue::Integer(anLeft | anScaleVertical));
}

TEST(BaseObjectAssign, CopiesTheIdsBothClassesShareAndTheBounds)
{
  TTestLabel label;
  label.Name = "note";
  label.Anchors = anRight;
  label.LineWidth = 666;
  label.Text = "hello";
  label.Bounds = {10, 20, 30, 40};

  TTestBox box;
  box.LineColor = 0x123456;
  box.Assign(label);
  EXPECT_EQ(box.Name, "note");
  EXPECT_EQ(box.Anchors, anRight);
  EXPECT_EQ(box.LineWidth, 666);
  EXPECT_EQ(box.Text, "hello");
  EXPECT_EQ(box.LineColor, 0x123456u) << "an id the source lacks stays";
  EXPECT_EQ(box.Bounds, (TRect{10, 20, 30, 40}));
  // The label has no link points to give, so the box keeps the five it was created with.
  EXPECT_EQ(box.LinkPoints.size(), 5u);

  // The other way: the box's link points and line colour have no place in the label.
  box.LinkPoints = {{0.25, 0.75}};
  TTestLabel back;
  back.Assign(box);
  EXPECT_EQ(back.Text, "hello");
  EXPECT_TRUE(back.LinkPoints.empty());

  // The source is no diagram object at all, so Assign has to raise, and the message names both
  // classes.
  TDynamicList notAnObject(4);
  try {
    box.Assign(notAnObject);
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Cannot assign TDynamicList to TTestBox");
  }
}

// One drag: the handle, flags and movement that go in, and the rectangle and delta that must come
// out. The delta is the movement really applied after snapping and stopping at the opposite edge,
// not the one asked for.
struct TMoveCase {
  int handle;
  uint32_t flags;
  int32_t dx, dy;
  TRect expected;
  TPoint delta;
};

TEST(BaseObjectMoveHandle, EveryHandleSnapsItsEdgesToTheGrid)
{
  // Box 100..300 x 100..200, grid 50; a drag of (30, -40).
  const TRect start{100, 100, 300, 200};
  // For the top left handle, left 100 + 30 = 130 snaps to 150 and top 100 - 40 = 60 snaps to 50,
  // which gives the delta (50, -50). About the centre, right and bottom move by the opposite
  // amounts, to 250 and 250. With a drag of 500 the left edge stops at 300 and the top at 200, so
  // the delta shrinks to (200, 100).
  const TMoveCase cases[] = {
      {hdTopLeft, 0, 30, -40, {150, 50, 300, 200}, {50, -50}},
      {hdTopRight, 0, 30, -40, {100, 50, 350, 200}, {50, -50}},
      {hdBottomLeft, 0, 30, -40, {150, 100, 300, 150}, {50, -50}},
      {hdBottomRight, 0, 30, -40, {100, 100, 350, 150}, {50, -50}},
      {hdTopMiddle, 0, 30, -40, {100, 50, 300, 200}, {0, -50}},
      {hdBottomMiddle, 0, 30, -40, {100, 100, 300, 150}, {0, -50}},
      {hdLeftMiddle, 0, 30, -40, {150, 100, 300, 200}, {50, 0}},
      {hdRightMiddle, 0, 30, -40, {100, 100, 350, 200}, {50, 0}},
      // Resizing about the centre moves the opposite edges the other way.
      {hdTopLeft, mfResizeFromCenter, 30, -40, {150, 50, 250, 250}, {50, -50}},
      {hdRightMiddle, mfResizeFromCenter, 30, -40, {50, 100, 350, 200}, {50, 0}},
      {hdBottomMiddle, mfResizeFromCenter, 30, -40, {100, 150, 300, 150}, {0, -50}},
      // Dragging an edge past the opposite one stops there: zero size, never negative.
      {hdTopLeft, 0, 500, 500, {300, 200, 300, 200}, {200, 100}},
      {hdRightMiddle, 0, -900, 0, {100, 100, 100, 200}, {-200, 0}},
      // ... and about the centre it stops at the centre.
      {hdLeftMiddle, mfResizeFromCenter, 500, 0, {200, 100, 200, 200}, {100, 0}},
      // Other handles move the whole object without snapping.
      {hdPlainMove, 0, 30, -40, {130, 60, 330, 160}, {30, -40}},
      {hdExtra, 0, 7, 3, {107, 103, 307, 203}, {7, 3}},
      {42, 0, -1, -1, {99, 99, 299, 199}, {-1, -1}},
  };
  for (const TMoveCase& c : cases) {
    TTestBox box(start);
    // Starts from values no case expects, so an axis that MoveHandle leaves unwritten shows up. A
    // middle handle has to report 0 for the axis it does not move.
    TPoint delta{-999, -999};
    box.MoveHandle(c.dx, c.dy, delta, c.flags, {50, 50}, c.handle);
    EXPECT_EQ(box.Bounds, c.expected) << "handle " << c.handle << " flags " << c.flags;
    EXPECT_EQ(delta, c.delta) << "handle " << c.handle << " flags " << c.flags;
  }
}

TEST(BaseObjectMoveHandle, HandleZeroSnapsTheNearestLinkPoint)
{
  // The box spans 0..200 and the grid is 100. In the second case the centre at 100 + 60 = 160
  // snaps to 200, so the whole object moves by 100. The link point that lands closest to the grid
  // decides the movement, and the others just follow.
  const struct {
    TLinkPoints points;
    int32_t dx, dy;
    TPoint delta;
  } cases[] = {
      {{{0.5, 0.5}}, 30, 30, {0, 0}},    // the centre (100, 100) + 30 snaps back to 100
      {{{0.5, 0.5}}, 60, 60, {100, 100}},
      // The left-middle point (0, 100) + 40 is 40 from the grid, the centre (100, 100) + 40 only 40 too;
      // the first of equals wins.
      {{{0, 0.5}, {0.5, 0.5}}, 40, 0, {0, 0}},
      // (0.3, 0) sits at x = 60: + 30 = 90, nearest to 100, so the object moves by 40.
      {{{0.5, 0.5}, {0.3, 0}}, 30, 0, {40, 0}},
      {{}, 60, 140, {100, 100}},  // without link points the drag itself is snapped
  };
  for (const auto& c : cases) {
    TTestBox box({0, 0, 200, 200});
    box.LinkPoints = c.points;
    TPoint delta;
    box.MoveHandle(c.dx, c.dy, delta, 0, {100, 100}, hdSnapMove);
    EXPECT_EQ(delta, c.delta) << c.dx << "," << c.dy;
    // The reported delta must be exactly what moved the box, with its size of 200 by 200
    // unchanged.
    EXPECT_EQ(box.Bounds, (TRect{delta.X, delta.Y, 200 + delta.X, 200 + delta.Y}));
  }
}

TEST(BaseObjectMoveHandle, AGridStepBelowOneActsAsOne)
{
  TTestBox box({0, 0, 10, 10});
  TPoint delta;
  // Steps of 0 and -5 both count as 1, so the corner goes to 10 + 3 = 13 and 10 + 4 = 14 with no
  // further snapping.
  box.MoveHandle(3, 4, delta, 0, {0, -5}, hdBottomRight);
  EXPECT_EQ(box.Bounds, (TRect{0, 0, 13, 14}));
}

TEST(BaseObjectGeometry, ScaleAboutAnOriginRoundsHalvesToEven)
{
  TTestBox box({10, 20, 31, 41});
  // The top left corner is the origin itself and stays. Right becomes 10 + 21 * 0.5 = 20.5 and
  // bottom 20 + 21 * 1.5 = 51.5; rounding halves upward would give 21 for the first.
  box.Scale({10, 20}, 0.5, 1.5);
  EXPECT_EQ(box.Bounds, (TRect{10, 20, 20, 52})) << "20.5 rounds to 20, 51.5 to 52";
}

TEST(BaseObjectGeometry, RotateFlipMirrorsRotatesAndNormalises)
{
  // Flipping in x about 100 sends the edges 100 and 200 to 100 and 0, which must be swapped back
  // into order as 0..100. The link point is a fraction of the box, so 0.25 becomes 0.75. Its y of
  // 0.5 mirrors onto itself, and the quarter turn leaves the fractions unchanged.
  const struct {
    bool flipX, flipY;
    double angle;
    TRect expected;
    TFloatPoint linkPoint;
  } cases[] = {
      {true, false, 0, {0, 10, 100, 30}, {0.75, 0.5}},
      {false, true, 0, {100, 70, 200, 90}, {0.25, 0.5}},
      {true, true, 0, {0, 70, 100, 90}, {0.75, 0.5}},
      // A quarter turn about (100, 50): (100, 10) -> (140, 50), (200, 30) -> (120, 150).
      {false, false, std::numbers::pi / 2, {120, 50, 140, 150}, {0.25, 0.5}},
  };
  for (const auto& c : cases) {
    TTestBox box({100, 10, 200, 30});
    box.LinkPoints = {{0.25, 0.5}};
    box.RotateFlip(c.flipX, c.flipY, {100, 50}, c.angle);
    EXPECT_EQ(box.Bounds, c.expected);
    EXPECT_EQ(box.LinkPoints[0], c.linkPoint);
  }
  // Without link-point support in the mask the points are left alone.
  TTestLabel label;
  label.LinkPoints = {{0.25, 0.5}};
  label.RotateFlip(true, true, {0, 0}, 0);
  EXPECT_EQ(label.LinkPoints[0], (TFloatPoint{0.25, 0.5}));
}

TEST(BaseObjectLinks, AttachedConnectorsFollowAndAreToldOfDestruction)
{
  TBaseObjectList list;
  TTestBox& a = AddBox(list, {0, 0, 100, 100});
  TTestBox& b = AddBox(list, {200, 0, 300, 100});
  TTestConnector& c1 = AddConnector(list);
  TTestConnector& c2 = AddConnector(list);
  c1.Connect(c1.Start, a, 4);  // right middle
  c1.Connect(c1.End, b, 3);    // left middle
  c2.Connect(c2.Start, a, 2);  // bottom middle
  // The connector's rectangle runs from its start point to its end point: the right middle of a at
  // (100, 50) to the left middle of b at (200, 50).
  EXPECT_EQ(c1.Bounds, (TRect{100, 50, 200, 50}));

  TPoint delta;
  a.MoveHandle(0, 10, delta, 0, {1, 1}, hdPlainMove);
  // Start and end are kept in that order and not sorted, so Top (60) may be greater than Bottom
  // (50).
  EXPECT_EQ(c1.Bounds, (TRect{100, 60, 200, 50}));
  EXPECT_EQ(c2.Bounds.Top, 110);

  // Selected connectors move with the selection and are not notified.
  c2.Selected = true;
  a.MoveHandle(0, 10, delta, 0, {1, 1}, hdPlainMove);
  // The bottom edge of the box is now at 120, but the selected connector stays at 110, because
  // whatever moves the selection is expected to move it too. Notifying it as well would shift it
  // twice.
  EXPECT_EQ(c2.Bounds.Top, 110);

  // Destroys the box, so the reference a must not be used from here on. Each end glued to it has
  // to be reset to no object and index -1, or it would keep a dangling pointer.
  list.Delete(0);  // box a
  EXPECT_EQ(c1.Start.Object, nullptr);
  EXPECT_EQ(c1.Start.Index, -1);
  EXPECT_EQ(c2.Start.Object, nullptr);
  EXPECT_EQ(c1.End.Object, &b) << "the other end stays glued";
}

// The box's list starts as first, loop, loop, last. Notifying last removes both entries of loop
// and leaves two, so the next position of a plain backward walk would lie past the end. The walk
// must cope with that, skip loop and still reach first exactly once.
TEST(BaseObjectLinks, NotifyStaysCorrectWhenAConnectorDetachesOthersDuringTheWalk)
{
  TBaseObjectList list;
  TTestBox& box = AddBox(list, {0, 0, 100, 100});
  TTestConnector& first = AddConnector(list);
  TTestConnector& loop = AddConnector(list);
  TTestConnector& last = AddConnector(list);
  first.Connect(first.Start, box, 0);
  loop.Connect(loop.Start, box, 1);
  loop.Connect(loop.End, box, 2);
  last.Connect(last.Start, box, 3);
  // Notified first (the walk goes from the last attachment), it takes two entries out of the box's list.
  last.DetachOnMove = &loop;
  // Clears the counters so that the checks count the calls made by the move below and nothing from
  // the setup.
  for (TTestConnector* c : {&first, &loop, &last}) c->MovedCalls = 0;

  TPoint delta;
  box.MoveHandle(5, 5, delta, 0, {1, 1}, hdPlainMove);
  EXPECT_EQ(last.MovedCalls, 1);
  EXPECT_EQ(loop.MovedCalls, 0) << "detached before its turn";
  EXPECT_EQ(first.MovedCalls, 1);
  EXPECT_EQ(first.Bounds.Left, 55);
  EXPECT_EQ(last.Bounds.Top, 55);
  EXPECT_EQ(box.LinkedObjects(), (std::vector<TBaseObject*>{&first, &last}));
}

TEST(BaseObjectLinks, DeletedLinkPointsUnglueOnlyTheirEnds)
{
  TBaseObjectList list;
  TTestBox& box = AddBox(list, {0, 0, 100, 100});
  TTestConnector& atThree = AddConnector(list);
  TTestConnector& atOne = AddConnector(list);
  atThree.Connect(atThree.Start, box, 3);
  atOne.Connect(atOne.Start, box, 1);
  // The new list has three points, indexes 0 to 2. The connector at index 3 loses its point and is
  // unglued, while index 1 still exists and keeps its connector.
  box.SetProperty(piLinkPoints, TPropertyValue::Points({{0.5, 0.5}, {0.5, 0}, {0.5, 1}}));
  EXPECT_EQ(atThree.Start.Object, nullptr);
  EXPECT_EQ(atOne.Start.Object, &box);
  EXPECT_EQ(box.LinkedObjects().size(), 1u);
}

TEST(PropertyObject, KeepsItsOwnCopiesOfReferenceValues)
{
  // The holder outlives the box whose values it takes. If it kept references to the box's text or
  // points, the reads after the inner block would touch destroyed memory.
  TPropertyObject style;
  {
    TTestBox box({1, 2, 3, 4});
    box.Text = "from a box that goes away";
    style.SetProperty(piText, box.GetProperty(piText));
    style.SetProperty(piBounds, box.GetProperty(piBounds));
    style.SetProperty(piLinkPoints, box.GetProperty(piLinkPoints));
  }
  EXPECT_EQ(style.Mask, PropertyBit(piText) | PropertyBit(piBounds) | PropertyBit(piLinkPoints));
  EXPECT_EQ(style.GetProperty(piText).AsText(), "from a box that goes away");
  EXPECT_EQ(style.GetProperty(piLinkPoints).AsPoints().size(), 5u);

  // As the style of new objects: CreateFrom copies exactly the ids the holder has.
  TTestBox prototype;
  std::unique_ptr<TBaseObject> made = prototype.CreateFrom(&style);
  auto& box = static_cast<TTestBox&>(*made);
  EXPECT_EQ(box.Text, "from a box that goes away");
  // The style was given no line width, so the new box keeps the 0 it starts with.
  EXPECT_EQ(box.LineWidth, 0);

  EXPECT_EQ(style.TypeTag(), -1);
  EXPECT_EQ(style.Clone(), nullptr);
  EXPECT_THROW(style.GetProperty(piLineWidth), Exception);
  // PropertyCount used as an id must not leave a bit in the mask above the low 27.
  style.SetProperty(PropertyCount, TPropertyValue::Integer(1));
  EXPECT_EQ(style.Mask & ~uint32_t(0x7FFFFFF), 0u);
}

TEST(PropertyObject, EditsSeveralSelectedObjects)
{
  TBaseObjectList list;
  TTestBox& unselected = AddBox(list, {0, 0, 1, 1});
  auto label = std::make_unique<TTestLabel>();
  label->Selected = true;
  label->Text = "label text";
  label->LineWidth = 7;
  // Taken before the pointer is moved into the list. The object itself stays where it is, so the
  // reference remains valid as long as the list holds it.
  TTestLabel& labelRef = *label;
  list.AddObject(std::move(label));
  TTestBox& box = AddBox(list, {10, 20, 30, 40}, true);
  box.Text = "box text";
  box.LineColor = 0xFF;
  unselected.LineColor = 0xEE;

  TPropertyObject editor;
  // The unselected box comes first in the list and must be passed over. The label then supplies
  // text and line width, and the box supplies the line colour and bounds that the label lacks.
  editor.LoadFromSelection(list);
  // Each value comes from the first selected object that has it.
  EXPECT_EQ(editor.GetProperty(piText).AsText(), "label text");
  EXPECT_EQ(editor.GetProperty(piLineWidth).AsInteger(), 7);
  EXPECT_EQ(editor.GetProperty(piLineColor).AsInteger(), 0xFF);
  EXPECT_EQ(editor.Bounds, (TRect{10, 20, 30, 40}));

  editor.SetProperty(piLineColor, TPropertyValue::Integer(0x00AA00));
  editor.SetProperty(piText, TPropertyValue::Text("changed but not reported"));
  // The mask names the properties to write. The text was changed in the editor too, but its bit is
  // missing, so both objects keep their own.
  editor.WriteBackToSelection(PropertyBit(piLineColor));
  EXPECT_EQ(box.LineColor, 0x00AA00u);
  EXPECT_EQ(unselected.LineColor, 0xEEu);
  EXPECT_EQ(box.Text, "box text");
  EXPECT_EQ(labelRef.Text, "label text");
}

TEST(PropertyObject, EditedBoundsKeepWhatEachObjectHadOfItsOwn)
{
  // Three boxes edited together; the dialog showed the first one's rectangle (10, 20)-(30, 60).
  const TRect own[] = {{10, 20, 30, 60}, {100, 200, 150, 210}, {-50, 0, -40, 5}};
  // Write-back compares the wanted rectangle with the loaded one and passes on just the parts that
  // differ: left, top, width or height. In the first case the width goes from 20 to 25, so the
  // second box becomes 100..125 and the third -50..-25. In the second case left changes and width
  // does not, so the second box becomes 0..50.
  const struct {
    TRect wanted;  // what the dialog wrote
    TRect expected[3];
  } cases[] = {
      // Only the width: every box keeps its left edge and its height.
      {{10, 20, 35, 60}, {{10, 20, 35, 60}, {100, 200, 125, 210}, {-50, 0, -25, 5}}},
      // Only the left: every box moves there with its own size.
      {{0, 20, 20, 60}, {{0, 20, 20, 60}, {0, 200, 50, 210}, {0, 0, 10, 5}}},
      // A new top and a new height.
      {{10, 7, 30, 8}, {{10, 7, 30, 8}, {100, 7, 150, 8}, {-50, 7, -40, 8}}},
      // Nothing changed: nothing moves.
      {{10, 20, 30, 60}, {{10, 20, 30, 60}, {100, 200, 150, 210}, {-50, 0, -40, 5}}},
  };
  for (const auto& c : cases) {
    TBaseObjectList list;
    for (const TRect& r : own) AddBox(list, r, true);
    TPropertyObject editor;
    editor.LoadFromSelection(list);
    editor.SetProperty(piBounds, TPropertyValue::Rect(c.wanted));
    editor.WriteBackToSelection(PropertyBit(piBounds));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(list[i]->Bounds, c.expected[i]) << "box " << i;
  }

  // A far edge saturates instead of wrapping round.
  TBaseObjectList list;
  AddBox(list, {0, 0, 10, 10}, true);
  // The width changes from 10 to 1000 and is applied to a left edge of INT32_MAX - 5. The sum does
  // not fit, so right stays at INT32_MAX instead of turning negative.
  AddBox(list, {INT32_MAX - 5, 0, INT32_MAX, 10}, true);
  TPropertyObject editor;
  editor.LoadFromSelection(list);
  editor.SetProperty(piBounds, TPropertyValue::Rect({0, 0, 1000, 10}));
  editor.WriteBackToSelection(PropertyBit(piBounds));
  EXPECT_EQ(list[1]->Bounds, (TRect{INT32_MAX - 5, 0, INT32_MAX, 10}));
}

TEST(PropertyObject, AGroupInTheSelectionTakesTheValuesItself)
{
  // A group stand-in whose members would take list-wide changes.
  struct TTestGroup : TTestLabel {
    TBaseObjectList Members;
    // Exposes the members, so a write-back that goes down into groups would reach them and fail
    // the checks on member below.
    TBaseObjectList* GroupMembers() override { return &Members; }
  };
  TBaseObjectList list;
  TTestBox& box = AddBox(list, {0, 0, 10, 10}, true);
  auto group = std::make_unique<TTestGroup>();
  group->Selected = true;
  group->Name = "group";
  TTestBox& member = AddBox(group->Members, {0, 0, 5, 5}, true);
  member.Name = "member";
  TTestGroup& groupRef = *group;
  list.AddObject(std::move(group));

  TPropertyObject editor;
  editor.LoadFromSelection(list);
  editor.SetProperty(piName, TPropertyValue::Text("renamed"));
  editor.SetProperty(piLineColor, TPropertyValue::Integer(0x123456));
  editor.WriteBackToSelection(PropertyBit(piName) | PropertyBit(piLineColor));
  EXPECT_EQ(box.Name, "renamed");
  EXPECT_EQ(groupRef.Name, "renamed") << "the group gets its own name";
  EXPECT_EQ(member.Name, "member");
  EXPECT_EQ(box.LineColor, 0x123456u);
  EXPECT_EQ(member.LineColor, 0u) << "a property the group lacks never reaches its members";
}

} // namespace
} // namespace vt::test
