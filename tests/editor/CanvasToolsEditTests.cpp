// Selecting, moving, resizing, gluing and duplicating with the mouse and the keyboard.
#include "CanvasToolsTestHost.h"

#include "model/DiagramLayer.h"
#include "objects/AxisLineObject.h"
#include "objects/TextObject.h"
#include "render/FastBitmap.h"

#include <Qt>

namespace vt::test {
namespace {

// The view puts page pixel (x, y) (document units / 100) at canvas pixel (x + 10, y + 10).
constexpr int Margin = 10;

// The host's AddRectangle and AddConnector take page pixels but its mouse calls take canvas
// pixels, so mouse positions written in page pixels pass through here.
TPoint Canvas(int x, int y) { return {x + Margin, y + Margin}; }

// The layer reference is bound when the fixture is built and keeps naming that layer even if a
// test changes ActiveLayerIndex. host_ has to be declared before layer_, because members are
// initialized in that order.
class CanvasToolsEditTest : public testing::Test {
protected:
  TCanvasToolsTestHost host_;
  TDiagramLayer& layer_ = host_.Layer();
};

TEST_F(CanvasToolsEditTest, ABoxSelectsWhatItTouchesAndShiftClicksToggle)
{
  TBaseObject& a = host_.AddRectangle({20, 20, 60, 50});
  TBaseObject& b = host_.AddRectangle({80, 20, 120, 50});
  TBaseObject& c = host_.AddRectangle({160, 20, 200, 50});

  // The box spans x 10 to 90: it encloses a, reaches only the first 10 pixels of b, and ends well
  // before c at 160.
  host_.Drag(Canvas(10, 10), Canvas(90, 60));
  EXPECT_TRUE(a.Selected);
  EXPECT_TRUE(b.Selected);
  EXPECT_FALSE(c.Selected);
  EXPECT_EQ(host_.Active, &b);
  EXPECT_FALSE(host_.Band.has_value());

  const TPoint onC = Canvas(180, 35), onA = Canvas(40, 35);
  host_.Press(onC.X, onC.Y, cbLeft, kmShift);
  host_.Release(onC.X, onC.Y, cbLeft, kmShift);
  EXPECT_TRUE(c.Selected);
  EXPECT_EQ(host_.Active, &c);
  host_.Press(onA.X, onA.Y, cbLeft, kmShift);
  host_.Release(onA.X, onA.Y, cbLeft, kmShift);
  EXPECT_FALSE(a.Selected);
  // Shift-clicking a selected object takes it out of the selection but leaves the active object
  // alone when that is another one.
  EXPECT_EQ(host_.Active, &c);

  // A Shift box adds to the selection; a plain click on empty canvas deselects everything.
  host_.Drag(Canvas(10, 10), Canvas(30, 30), kmShift);
  // Before this drag only b and c were selected, and the box touches only a, so all three being
  // selected shows that Shift adds and does not replace.
  EXPECT_TRUE(a.Selected && b.Selected && c.Selected);
  host_.Press(Canvas(300, 200).X, Canvas(300, 200).Y);
  host_.Release(Canvas(300, 200).X, Canvas(300, 200).Y);
  EXPECT_EQ(layer_.SelectedCount(), 0);
  EXPECT_EQ(host_.Active, nullptr);
  // Nothing of this is a change.
  EXPECT_EQ(host_.Modified, 0);
}

TEST_F(CanvasToolsEditTest, DraggingABodyMovesByWhatTheGridLets)
{
  TBaseObject& box = host_.AddRectangle({20, 20, 60, 50});
  const std::vector<uint8_t> before = host_.StartHistory();
  // 13 x 7 pixels are 1300 x 700 units; the box moves so that its centre lands on the grid.
  host_.Drag(Canvas(40, 35), Canvas(53, 42));
  // The centre (40, 35) would go to (53, 42) and is rounded to (50, 40). The box therefore moves
  // by 10 x 5 pixels, and its top edge at 25 need not lie on the grid itself.
  EXPECT_EQ(box.Bounds, (TRect{3000, 2500, 7000, 5500}));
  EXPECT_EQ(host_.Modified, 1);
  EXPECT_EQ(host_.UndoText, QStringLiteral("Undo move"));

  // With Alt the grid is one unit.
  TBaseObject& moved = *layer_[0];
  host_.Drag(Canvas(50, 40), Canvas(63, 47), kmAlt);
  EXPECT_EQ(moved.Bounds, (TRect{4300, 3200, 8300, 6200}));

  host_.Undo.Undo();
  host_.Undo.Undo();
  EXPECT_EQ(host_.LayerBytes(), before);
  // Undoing both moves also takes the change count back to zero.
  EXPECT_EQ(host_.Modified, 0);
}

TEST_F(CanvasToolsEditTest, SeveralSelectedObjectsMoveTogetherByWholeGridSteps)
{
  TBaseObject& a = host_.AddRectangle({20, 20, 60, 50});
  TBaseObject& b = host_.AddRectangle({80, 20, 120, 50});
  layer_.SelectAll();
  host_.SetActiveObject(&b);
  host_.Drag(Canvas(40, 35), Canvas(53, 42));
  // With several objects the distance is rounded, not a centre: 1300 x 700 units become 1000 x
  // 1000. Both boxes move by the same amount and keep their spacing, where a single box dragged
  // equally far would move by 1000 x 500.
  EXPECT_EQ(a.Bounds, (TRect{3000, 3000, 7000, 6000}));
  EXPECT_EQ(b.Bounds, (TRect{9000, 3000, 13000, 6000}));
  EXPECT_EQ(layer_.SelectedCount(), 2);
}

// One resize case: which handle is dragged, with which keys, and the bounds that must result.
struct THandleCase {
  int Handle;
  TPoint At;      // the handle's page pixel on the box (20, 20, 60, 50)
  uint8_t Modifiers;
  TRect Expected; // after a drag by (+20, +10) pixels
};

// Adds the handle cases to the editing fixture, so that the plain TEST_F tests do not run once per
// case.
class CanvasToolsResizeTest : public CanvasToolsEditTest, public testing::WithParamInterface<THandleCase> {};

TEST_P(CanvasToolsResizeTest, EachHandleMovesItsEdgesToTheGrid)
{
  const THandleCase& c = GetParam();
  TBaseObject& box = host_.AddRectangle({20, 20, 60, 50});
  host_.SetActiveObject(&box);
  const std::vector<uint8_t> before = host_.StartHistory();
  const TPoint from = Canvas(c.At.X, c.At.Y);
  // Painting is what puts the handles into the hit bitmap, so the newly selected box must be
  // painted before its handle can be looked up.
  host_.RepaintIfDirty();
  // The upper 16 bits of a hit value hold the handle id. This makes sure that the press below
  // lands on the intended handle and not on the body.
  ASSERT_EQ(host_.HitBitmap().ColorAt(from.X, from.Y) >> 16, uint32_t(c.Handle));
  // The keys are held while dragging (Shift at the press would toggle the selection instead).
  host_.Press(from.X, from.Y);
  // Four moves cover the way: 5, 10, 15, 20 pixels across and, by integer division, 2, 5, 7, 10
  // down.
  for (int step = 1; step <= 4; ++step) host_.MoveTo(from.X + 5 * step, from.Y + 10 * step / 4, c.Modifiers);
  host_.Release(from.X + 20, from.Y + 10, cbLeft, c.Modifiers);
  EXPECT_EQ(layer_[0]->Bounds, c.Expected);
  EXPECT_EQ(host_.Modified, 1);
  host_.Undo.Undo();
  EXPECT_EQ(host_.LayerBytes(), before);
}

// The bottom-right corner goes from (60, 50) to (80, 60), while a middle handle moves one edge and
// ignores the other direction. With Shift the left edge mirrors the right one, 20 - 20 = 0. With
// Ctrl the new width of 60 is also used as the height, so the bottom lies at 20 + 60 = 80.
INSTANTIATE_TEST_SUITE_P(
    Handles, CanvasToolsResizeTest,
    testing::Values(THandleCase{hdTopLeft, {20, 20}, 0, {4000, 3000, 6000, 5000}},
                    THandleCase{hdTopRight, {60, 20}, 0, {2000, 3000, 8000, 5000}},
                    THandleCase{hdBottomLeft, {20, 50}, 0, {4000, 2000, 6000, 6000}},
                    THandleCase{hdBottomRight, {60, 50}, 0, {2000, 2000, 8000, 6000}},
                    THandleCase{hdTopMiddle, {40, 20}, 0, {2000, 3000, 6000, 5000}},
                    THandleCase{hdBottomMiddle, {40, 50}, 0, {2000, 2000, 6000, 6000}},
                    THandleCase{hdLeftMiddle, {20, 35}, 0, {4000, 2000, 6000, 5000}},
                    THandleCase{hdRightMiddle, {60, 35}, 0, {2000, 2000, 8000, 5000}},
                    // Shift resizes about the centre, Ctrl keeps a corner's figure square.
                    THandleCase{hdRightMiddle, {60, 35}, kmShift, {0, 2000, 8000, 5000}},
                    THandleCase{hdBottomRight, {60, 50}, kmCtrl, {2000, 2000, 8000, 8000}}));

TEST_F(CanvasToolsEditTest, PressingAHandleWorksOnThatObjectAlone)
{
  TBaseObject& a = host_.AddRectangle({20, 20, 60, 50});
  TBaseObject& b = host_.AddRectangle({80, 20, 120, 50});
  layer_.SelectAll();
  host_.SetActiveObject(&b);
  // The press is on the corner handle of b. On its body the same drag would have moved both
  // selected boxes; here a keeps its bounds and loses its selection.
  host_.Drag(Canvas(120, 50), Canvas(140, 60));
  EXPECT_FALSE(a.Selected);
  EXPECT_EQ(a.Bounds, (TRect{2000, 2000, 6000, 5000}));
  EXPECT_EQ(b.Bounds, (TRect{8000, 2000, 14000, 6000}));
}

TEST_F(CanvasToolsEditTest, ADraggedConnectorEndGluesToALinkPointAndFollowsItsTarget)
{
  TBaseObject& box = host_.AddRectangle({100, 100, 160, 140});
  auto& line = static_cast<TBaseConnectorObject&>(host_.AddConnector({20, 20}, {50, 60}));
  host_.SetActiveObject(&line);
  const std::vector<uint8_t> before = host_.StartHistory();

  // The box's left link point is at page pixel (100, 120); the end is let go 3 pixels away from it.
  host_.Drag(Canvas(50, 60), Canvas(97, 118));
  EXPECT_EQ(line.EndGlue.Object, &box);
  EXPECT_EQ(line.EndPoint(), box.LinkPointPosition(line.EndGlue.LinkPoint));
  // The end was let go at page pixel (97, 118) but takes the link point's exact position.
  EXPECT_EQ(line.EndPoint(), (TPoint{10000, 12000}));
  EXPECT_EQ(host_.Modified, 1);

  host_.Drag(Canvas(130, 110), Canvas(150, 130));
  EXPECT_EQ(box.Bounds, (TRect{12000, 12000, 18000, 16000}));
  // The box moved by 20 x 20 pixels, and the glued end went with its left link point from (100,
  // 120) to (120, 140) without being dragged.
  EXPECT_EQ(line.EndPoint(), (TPoint{12000, 14000}));

  host_.Undo.Undo();
  host_.Undo.Undo();
  EXPECT_EQ(host_.LayerBytes(), before);
}

TEST_F(CanvasToolsEditTest, AnEndIsNotGluedToObjectsOfOtherLayers)
{
  TDiagramPage& page = *host_.Document[0];
  page.Add(new TDiagramLayer);
  host_.AddRectangle({100, 100, 160, 140});
  // The box is added while the first layer is active and the connector only after the switch,
  // which puts them on different layers.
  host_.ActiveLayerIndex = 1;
  auto& line = static_cast<TBaseConnectorObject&>(host_.AddConnector({20, 20}, {50, 60}));
  host_.SetActiveObject(&line);
  host_.Drag(Canvas(50, 60), Canvas(97, 118));
  EXPECT_EQ(line.EndGlue.Object, nullptr);
  // Rounding (97, 118) to the grid gives the same place as the box's link point, so the position
  // proves nothing about glue; the null glue object above is the telling check.
  EXPECT_EQ(line.EndPoint(), (TPoint{10000, 12000}));
}

TEST_F(CanvasToolsEditTest, CtrlDragCopiesTheSelectionOnceWithTheGlueAmongTheCopies)
{
  TBaseObject& a = host_.AddRectangle({20, 20, 60, 50});
  TBaseObject& b = host_.AddRectangle({120, 20, 160, 50});
  auto& line = static_cast<TBaseConnectorObject&>(host_.AddConnector({60, 35}, {120, 35}));
  line.Connect(ceStart, a, 4);
  line.Connect(ceEnd, b, 3);
  layer_.SelectAll();
  host_.SetActiveObject(&a);
  const std::vector<uint8_t> before = host_.StartHistory();

  host_.Drag(Canvas(40, 35), Canvas(40, 135), kmCtrl);
  // Three originals and three copies: the copying ran once for the whole drag. The copies follow
  // the originals in the same order, at indexes 3 to 5.
  ASSERT_EQ(layer_.Count(), 6);
  EXPECT_EQ(a.Bounds, (TRect{2000, 2000, 6000, 5000}));
  EXPECT_FALSE(a.Selected);
  TBaseObject& copyA = *layer_[3];
  TBaseObject& copyB = *layer_[4];
  auto& copyLine = *AsConnector(layer_[5]);
  EXPECT_EQ(copyA.Bounds, (TRect{2000, 12000, 6000, 15000}));
  // The copied connector must hold on to the copied boxes, not to the originals, while the
  // original connector keeps its own glue.
  EXPECT_EQ(copyLine.StartGlue.Object, &copyA);
  EXPECT_EQ(copyLine.EndGlue.Object, &copyB);
  EXPECT_EQ(line.StartGlue.Object, &a);
  EXPECT_EQ(host_.Active, &copyLine);

  // Copying and moving form one undo step, so a single undo restores the layer byte for byte.
  host_.Undo.Undo();
  EXPECT_EQ(host_.LayerBytes(), before);
}

TEST_F(CanvasToolsEditTest, CtrlArrowKeysMoveTheSelectionAsAnUndoableChange)
{
  TBaseObject& box = host_.AddRectangle({20, 20, 60, 50});
  host_.SetActiveObject(&box);
  const std::vector<uint8_t> before = host_.StartHistory();
  host_.Key(Qt::Key_Right, kmCtrl);
  // Without Alt an arrow key moves by one grid step, here 10 pixels or 1000 units.
  EXPECT_EQ(box.Bounds, (TRect{3000, 2000, 7000, 5000}));
  // With Alt by one screen pixel.
  host_.Key(Qt::Key_Down, kmCtrl | kmAlt);
  EXPECT_EQ(box.Bounds, (TRect{3000, 2100, 7000, 5100}));
  EXPECT_EQ(host_.Modified, 2);
  host_.Undo.Undo();
  host_.Undo.Undo();
  EXPECT_EQ(host_.LayerBytes(), before);
  EXPECT_EQ(host_.Modified, 0);
}

// The canvas and its hit bitmap as pixel values, for comparing two paints.
std::vector<uint32_t> Pixels(TCanvasToolsTestHost& host)
{
  std::vector<uint32_t> pixels;
  const TFastBitmap& picture = host.Picture();
  for (int y = 0; y < TCanvasToolsTestHost::CanvasHeight; ++y) {
    const uint8_t* row = picture.Row(y);
    for (int x = 0; x < TCanvasToolsTestHost::CanvasWidth; ++x) {
      // Each pixel adds two values: the picture's first three bytes packed into one number, with
      // the fourth left out, and then the hit bitmap's value. A difference in either one makes two
      // results unequal.
      pixels.push_back(uint32_t(row[4 * x]) | uint32_t(row[4 * x + 1]) << 8 | uint32_t(row[4 * x + 2]) << 16);
      pixels.push_back(host.HitBitmap().ColorAt(x, y));
    }
  }
  return pixels;
}

TEST_F(CanvasToolsEditTest, ADragStepRepaintsOnlyWhatMovedYetLeavesTheWholePictureRight)
{
  TBaseObject& a = host_.AddRectangle({20, 20, 60, 50});
  TBaseObject& b = host_.AddRectangle({120, 20, 160, 50});
  host_.AddRectangle({20, 120, 60, 150});
  auto& line = static_cast<TBaseConnectorObject&>(host_.AddConnector({60, 35}, {120, 35}));
  // The glue makes the connector change shape whenever a moves, so a repaint limited to a alone
  // would leave a stale line behind.
  line.Connect(ceStart, a, 4);
  line.Connect(ceEnd, b, 3);
  static_cast<TTextObject&>(a).SetText("moved");
  host_.SetActiveObject(&a);
  const TPoint from = Canvas(40, 35);
  host_.Press(from.X, from.Y);
  for (int step = 1; step <= 6; ++step) {
    host_.MoveTo(from.X + 7 * step, from.Y + 5 * step);
    // Read before the repaint, while the damage of this step is still pending; it serves only the
    // failure message.
    const bool partial = host_.Damage.Area().has_value();
    host_.RepaintIfDirty();
    const std::vector<uint32_t> repainted = Pixels(host_);
    // The second paint covers the whole canvas and is the reference: a pixel that the first
    // repaint wrongly left old shows up as a difference.
    host_.InvalidateCanvas();
    host_.RepaintIfDirty();
    const std::vector<uint32_t> whole = Pixels(host_);
    EXPECT_EQ(repainted, whole) << "step " << step << (partial ? " (partial)" : " (whole)");
  }
  // After the first step, which shows the link points everywhere, the steps repaint a part.
  host_.MoveTo(from.X + 60, from.Y + 40);
  // Without this check the comparison would also pass if each step simply repainted everything.
  EXPECT_TRUE(host_.Damage.Area().has_value());
  host_.Release(from.X + 60, from.Y + 40);
}

TEST_F(CanvasToolsEditTest, EscapeClearsTheSelection)
{
  TBaseObject& box = host_.AddRectangle({20, 20, 60, 50});
  host_.SetActiveObject(&box);
  // Escape must clear both the object's own selected flag and the host's active object.
  host_.Key(Qt::Key_Escape);
  EXPECT_FALSE(box.Selected);
  EXPECT_EQ(host_.Active, nullptr);
}

} // namespace
} // namespace vt::test
