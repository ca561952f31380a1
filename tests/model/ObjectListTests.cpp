/*
 * Exercises object lists and the layer built on them: z-order moves, glue indices, selection, hit
 * finding, bounds, moving and setting properties. List order is z-order, with index 0 at the back
 * and the last object in front. Most tests fill a list, call one operation and compare the
 * resulting order, rectangles or selection with a table of cases. Fill and Names translate between
 * a list and a short string, so that an expected order can be read at a glance.
 */
#include "tests/support/TestObjects.h"

#include "model/DiagramLayer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vt::test {
namespace {

// A list of boxes named by letters; a '*' after a letter selects it: "A*BC*".
void Fill(TBaseObjectList& list, const std::string& spec)
{
  // The star belongs to the letter before it, so each letter looks one character ahead and the
  // star itself is skipped. "A*B" gives a selected A and an unselected B; the length check covers
  // a last letter without a star.
  for (size_t i = 0; i < spec.size(); ++i) {
    if (spec[i] == '*') continue;
    TTestBox& box = AddBox(list, {0, 0, 10, 10}, i + 1 < spec.size() && spec[i + 1] == '*');
    box.Name = std::string(1, spec[i]);
  }
}

std::string Names(const TBaseObjectList& list)
{
  std::string names;
  for (const TBaseObject* obj : list) names += obj->Name;
  return names;
}

TEST(ObjectListOrder, ZOrderMovesKeepTheRelativeOrder)
{
  // The lambdas capture nothing, so they convert to plain function pointers and fit in the table.
  // In "AB*CD*E" bringing to front leaves A, C, E in their order and puts B, D behind them in the
  // string, that is on top: "ACEBD".
  const struct {
    const char* list;
    void (*move)(TBaseObjectList&);
    const char* expected;
  } cases[] = {
      {"A*BC*", [](TBaseObjectList& l) { l.SendSelectedToBack(); }, "ACB"},
      {"A*BC*", [](TBaseObjectList& l) { l.BringSelectedToFront(); }, "BAC"},
      {"AB*CD*E", [](TBaseObjectList& l) { l.BringSelectedToFront(); }, "ACEBD"},
      {"AB*CD*E", [](TBaseObjectList& l) { l.SendSelectedToBack(); }, "BDACE"},
      {"ABC", [](TBaseObjectList& l) { l.BringSelectedToFront(); }, "ABC"},
      {"A*B*C*", [](TBaseObjectList& l) { l.SendSelectedToBack(); }, "ABC"},
      {"", [](TBaseObjectList& l) { l.BringSelectedToFront(); }, ""},
      {"ABC", [](TBaseObjectList& l) { l.BringToFront(*l[0]); }, "BCA"},
      {"ABC", [](TBaseObjectList& l) { l.SendToBack(*l[2]); }, "CAB"},
      {"A*BC*D", [](TBaseObjectList& l) { l.DeleteSelected(); }, "BD"},
  };
  for (const auto& c : cases) {
    TBaseObjectList list;
    Fill(list, c.list);
    c.move(list);
    EXPECT_EQ(Names(list), c.expected) << c.list;
  }
}

TEST(ObjectListOrder, MovesRefreshTheStoredGlueIndices)
{
  TBaseObjectList list;
  TTestBox& a = AddBox(list, {0, 0, 10, 10}, true);
  TTestBox& b = AddBox(list, {20, 0, 30, 10});
  TTestConnector& c = AddConnector(list);
  // At this point a is at index 0, b at 1 and the connector at 2. The stored indices must follow
  // the objects through each reordering, although the connector itself is not selected.
  c.Connect(c.Start, a, 0);
  c.Connect(c.End, b, 0);
  list.BringSelectedToFront();  // b, c, a
  EXPECT_EQ(c.Start.Index, 2);
  EXPECT_EQ(c.End.Index, 0);
  list.DeleteSelected();        // b, c
  // Deleting a clears the end glued to it, so the connector keeps no pointer to a destroyed
  // object. From here on the reference a must not be used; b and c are still in the list.
  EXPECT_EQ(c.Start.Object, nullptr);
  EXPECT_EQ(c.End.Index, 0);
}

TEST(ObjectListSelection, SelectedIndexOfCountsTheSelectedBefore)
{
  TBaseObjectList list;
  Fill(list, "AB*CD*E*");
  // Selected but in no list: the answer must depend on membership as well as on the flag, so both
  // lookups give -1.
  TTestBox outside;
  outside.Selected = true;
  // B, D and E are selected at positions 1, 3 and 4, so they count as 0, 1 and 2 among the
  // selected. A is found at position 0 but has no selected index.
  const struct {
    const TBaseObject* obj;
    int selectedIndex;
    int position;
  } cases[] = {{list[1], 0, 1},     {list[3], 1, 3},  {list[4], 2, 4}, {list[0], -1, 0},
               {&outside, -1, -1}, {nullptr, -1, -1}};
  // The answers of a scan and of the table a position scope builds must agree.
  for (const bool scoped : {false, true}) {
    // The scope is made only in the second pass and ends with that pass, so the selection changes
    // further down run without one.
    std::optional<TObjectPositionScope> scope;
    if (scoped) scope.emplace(list);
    for (const auto& c : cases) {
      EXPECT_EQ(list.SelectedIndexOf(c.obj), c.selectedIndex) << scoped;
      EXPECT_EQ(list.PositionOf(c.obj), c.position) << scoped;
    }
  }
  EXPECT_EQ(list.SelectedCount(), 3);
  EXPECT_EQ(list.LastSelected(), list[4]);
  list.DeselectAll();
  EXPECT_EQ(list.LastSelected(), nullptr);
  list.SelectAll();
  EXPECT_EQ(list.SelectedCount(), 5);
}

TEST(ObjectListGeometry, ObjectAtFindsTheTopmostWithinTheTolerance)
{
  TBaseObjectList list;
  AddBox(list, {0, 0, 1000, 1000}).Name = "low";
  AddBox(list, {1000, 800, 500, 400}).Name = "high";  // stored unordered
  // A device point becomes a document point by subtracting the origin and dividing by the scale: x
  // = 70 gives (70 - 10) / 0.1 = 600. There both boxes match, and "high" wins because it was added
  // later.
  TDrawContext context;
  context.OriginX = 10;
  context.OriginY = 20;
  context.ScaleX = context.ScaleY = 0.1;  // 10 units a pixel
  const struct {
    int32_t x, y, tolerance;
    std::string expected;
  } cases[] = {
      {70, 80, 0, "high"},   // document (600, 600)
      {20, 30, 0, "low"},    // (100, 100)
      {110, 120, 0, ""},     // (1000, 1000): right and bottom edges are outside
      {110, 120, 1, "low"},   // within 10 units of the low box only
      {9, 20, 0, ""},
      {9, 20, 1, "low"},
  };
  for (const auto& c : cases) {
    const TBaseObject* found = list.ObjectAt(c.x, c.y, c.tolerance, context);
    EXPECT_EQ(found ? found->Name : "", c.expected) << c.x << "," << c.y << " tolerance " << c.tolerance;
  }
}

TEST(ObjectListGeometry, BoundsUniteObjectsOrSelectionAndEmptyIsZero)
{
  TBaseObjectList list;
  EXPECT_EQ(list.GetObjectsBounds(), (TRect{}));
  EXPECT_EQ(list.GetSelectionBounds(), (TRect{}));
  AddBox(list, {50, 60, 70, 80}, true);
  // Left is greater than right and top greater than bottom here, which tells the two unions apart.
  // GetExtent puts the edges in order first and reaches -20 and 100; GetObjectsBounds takes the
  // stored left of -10 and the stored bottom of 90.
  AddBox(list, {-10, 100, -20, 90});
  EXPECT_EQ(list.GetSelectionBounds(), (TRect{50, 60, 70, 80}));
  EXPECT_EQ(list.GetExtent(), (TRect{-20, 60, 70, 100}));
  EXPECT_EQ(list.GetObjectsBounds(), (TRect{-10, 60, 70, 90})) << "GetBounds is the stored rectangle";
}

TEST(ObjectListMove, SeveralSelectedMoveByTheSameGridRoundedOffset)
{
  // Offsets go to the nearest grid multiple: with a grid of 2520, 1259 lies just under half a step
  // and becomes 0, while 1261 becomes 2520. Negative offsets round the same way, -1300 to -2520.
  const struct {
    const char* list;
    int32_t dx, dy;
    TPoint grid;
    TPoint delta;
  } cases[] = {
      {"A*B*C*", 3000, -1300, {2520, 2520}, {2520, -2520}},
      {"A*BC*", 1259, 1261, {2520, 2520}, {0, 2520}},
      {"A*B*", 7, -3, {1, 1}, {7, -3}},
  };
  for (const auto& c : cases) {
    TBaseObjectList list;
    Fill(list, c.list);
    TPoint delta;
    // With several objects selected the handle has no effect: the boxes keep their size of 10 by
    // 10 even though hdBottomRight is passed. The offset really used comes back in delta.
    list.MoveSelected(c.dx, c.dy, delta, 0, c.grid, hdBottomRight);
    EXPECT_EQ(delta, c.delta) << c.list;
    for (const TBaseObject* obj : list) {
      const TPoint moved = obj->Selected ? c.delta : TPoint{};
      EXPECT_EQ(obj->Bounds, (TRect{moved.X, moved.Y, 10 + moved.X, 10 + moved.Y})) << c.list;
    }
  }
  // One selected object moves the handle it was given.
  TBaseObjectList single;
  Fill(single, "AB*");
  TPoint delta;
  // Only the right edge moves: 10 + 25 = 35 is not on the grid of 10 and ends up at 40. The other
  // box is not selected and stays.
  single.MoveSelected(25, 0, delta, 0, {10, 10}, hdRightMiddle);
  EXPECT_EQ(single[1]->Bounds, (TRect{0, 0, 40, 10}));
  EXPECT_EQ(single[0]->Bounds, (TRect{0, 0, 10, 10}));
}

TEST(ObjectListProperties, SetPropertyOfSelectedHonoursMasksForceAndGroups)
{
  // A group stand-in: its members take the change.
  struct TTestGroup : TTestLabel {
    TBaseObjectList Members;
    TBaseObjectList* GroupMembers() override { return &Members; }
  };
  TBaseObjectList list;
  TTestBox& box = AddBox(list, {}, true);
  TTestBox& unselected = AddBox(list, {});
  auto group = std::make_unique<TTestGroup>();
  group->Selected = true;
  TTestBox& member = AddBox(group->Members, {}, true);
  list.AddObject(std::move(group));
  auto label = std::make_unique<TTestLabel>();
  label->Selected = true;
  // The reference is taken before the pointer is moved into the list. Moving a unique_ptr hands
  // over the object without relocating it, so labelRef stays valid, as does member inside the
  // group.
  TTestLabel& labelRef = *label;
  list.AddObject(std::move(label));

  // The label and the boxes are selected together, so one call meets objects of different kinds.
  // The colour has to pass through the group to its member and skip the unselected box.
  list.SetPropertyOfSelected(piLineColor, TPropertyValue::Integer(0x42), false);
  EXPECT_EQ(box.LineColor, 0x42u);
  EXPECT_EQ(member.LineColor, 0x42u);
  EXPECT_EQ(unselected.LineColor, 0u);
  list.SetPropertyOfSelected(piText, TPropertyValue::Text("x"), false);
  EXPECT_EQ(labelRef.Text, "x");
  list.SetPropertyOfSelected(40, TPropertyValue::Integer(1), false);  // beyond every mask: nothing
  list.SetPropertyOfSelected(piName, TPropertyValue::Text("forced"), true);
  EXPECT_EQ(labelRef.Name, "forced");
}

// A 32-bit hit bitmap as the canvas leaves it: white background, 0xFF in every fourth byte.
struct THitBitmap {
  int width, height;
  std::vector<uint8_t> bytes;
  // An unpainted pixel reads as index 0xFFFF, from its green and red bytes. That is beyond the 300
  // objects of the test's layer, so the background selects nothing.
  THitBitmap(int w, int h) : width(w), height(h), bytes(size_t(w) * h * 4, 0xFF) {}
  void Paint(int x, int y, uint32_t color)
  {
    uint8_t* p = &bytes[(size_t(y) * width + x) * 4];
    p[0] = uint8_t(color >> 16);  // blue
    p[1] = uint8_t(color >> 8);   // green
    p[2] = uint8_t(color);        // red
  }
  // The view points into bytes and owns nothing, so it may be used only while this bitmap exists.
  // Rows follow each other without padding, width * 4 bytes apart.
  TPixelBufferView View() { return {bytes.data(), width, height, 32, width * 4}; }
};

TEST(LayerHitBitmap, SelectsTheIndicesPaintedInTheClampedRectangle)
{
  THitBitmap hit(8, 4);
  hit.Paint(0, 0, 1);
  hit.Paint(7, 0, 2);
  hit.Paint(3, 2, 0x000100);              // index 256: green carries the high byte
  hit.Paint(4, 2, 3 | (hdTopLeft << 16)); // a handle of object 3: blue is ignored
  hit.Paint(5, 3, 999);                   // beyond the list
  // The right and bottom edges of the rectangle belong to it: {0, 0, 0, 0} still covers one pixel
  // and finds object 1. The returned object is the one met last in the scan, not the one with the
  // highest index: pixel (4, 2) comes after (3, 2), hence 3 and not 256.
  const struct {
    TRect rect;
    std::vector<int> selected;
    int last;
  } cases[] = {
      {{-5, -5, 100, 100}, {1, 2, 3, 256}, 3},  // sticks out on both sides: only the bitmap is scanned
      {{1, 0, 6, 3}, {3, 256}, 3},
      {{0, 0, 0, 0}, {1}, 1},
      {{6, 0, 3, 3}, {}, -1},  // empty after clamping
      {{5, 3, 5, 3}, {}, -1},  // only an index beyond the list
      {{20, 20, 30, 30}, {}, -1},
  };
  for (const auto& c : cases) {
    // A new layer for each case, because the selection of one case would otherwise show up in the
    // next. 300 objects make index 256 valid and leave 999 out of range.
    TDiagramLayer layer;
    for (int i = 0; i < 300; ++i) AddBox(layer, {});
    TBaseObject* last = layer.SelectInHitBitmap(c.rect, hit.View());
    std::vector<int> selected;
    for (int i = 0; i < layer.Count(); ++i)
      if (layer[i]->Selected) selected.push_back(i);
    EXPECT_EQ(selected, c.selected);
    EXPECT_EQ(last, c.last < 0 ? nullptr : layer[c.last]);
  }
}

} // namespace
} // namespace vt::test
