// Zoom, scrolling, panning, page keys, hover feedback, status texts, double clicks and the hit bitmap.
#include "CanvasToolsTestHost.h"

#include "editor/canvas/CanvasToolsHitPass.h"
#include "editor/canvas/CanvasToolsStatus.h"
#include "foundation/Errors.h"
#include "model/DiagramLayer.h"
#include "objects/TextObject.h"

#include <Qt>

#include <cmath>

namespace vt::test {
namespace {

// Drives the canvas tools with made-up presses, moves, wheel turns and keys, then checks what
// reaches host_: zoom, scroll, cursor, active page, status texts and followed links. googletest
// builds a new fixture object for each test, so no test sees another's zoom, scroll or mode. The
// expected numbers rest on a starting scroll of (-10, -10), which puts page pixel (0, 0) at canvas
// pixel (10, 10). The last test needs no host: it draws a layer into a hit bitmap and reads a
// colour back.
class CanvasToolsViewTest : public testing::Test {
protected:
  TCanvasToolsTestHost host_;
};

TEST_F(CanvasToolsViewTest, ZoomClicksDoubleAndHalveAboutTheClickedPoint)
{
  host_.Tools.SetMouseMode(mmZoom);
  EXPECT_FALSE(host_.MenuEnabled);
  EXPECT_EQ(host_.Cursor, TCanvasCursor::Zoom);
  // Taken before the click, which changes both zoom and scroll.
  const TPoint target = host_.DocumentAt(100, 80);
  host_.Press(100, 80);
  host_.Release(100, 80);
  EXPECT_EQ(host_.Zoom, 2);
  const TPoint centre = host_.PixelOf(target);
  EXPECT_LE(std::abs(centre.X - TCanvasToolsTestHost::CanvasWidth / 2), 1);
  EXPECT_LE(std::abs(centre.Y - TCanvasToolsTestHost::CanvasHeight / 2), 1);

  // Three clicks lead from 2 to 16; the other five must leave the upper limit alone.
  for (int i = 0; i < 8; ++i) {
    host_.Press(200, 150);
    host_.Release(200, 150);
  }
  EXPECT_EQ(host_.Zoom, 16);
  // From 16 to 1/16 takes eight halvings, so the last four clicks test the lower limit.
  for (int i = 0; i < 12; ++i) {
    host_.Press(200, 150, cbRight);
    host_.Release(200, 150, cbRight);
  }
  EXPECT_EQ(host_.Zoom, 1.0 / 16);
}

TEST_F(CanvasToolsViewTest, CtrlWheelAndThePlusAndMinusKeysZoomAboutTheMouse)
{
  host_.MoveTo(120, 90);
  const TPoint target = host_.DocumentAt(120, 90);
  host_.Tools.Wheel(120, kmCtrl);
  EXPECT_EQ(host_.Zoom, 2);
  EXPECT_LE(std::abs(host_.PixelOf(target).X - TCanvasToolsTestHost::CanvasWidth / 2), 1);
  host_.Key(Qt::Key_Minus);
  EXPECT_EQ(host_.Zoom, 1);
  host_.Key(Qt::Key_Equal);
  EXPECT_EQ(host_.Zoom, 2);
  EXPECT_EQ(host_.Tools.MouseMode(), mmEdit);
}

TEST_F(CanvasToolsViewTest, TheWheelAndTheArrowKeysScroll)
{
  host_.Tools.Wheel(-120, 0);
  // One wheel notch adds 60 to the vertical scroll, -10 + 60 = 50; the Left key then takes 16 off
  // the horizontal one, -10 - 16 = -26.
  EXPECT_EQ(host_.Scroll, (TPoint{-10, 50}));
  host_.Key(Qt::Key_Left);
  EXPECT_EQ(host_.Scroll, (TPoint{-26, 50}));
}

TEST_F(CanvasToolsViewTest, TheMiddleButtonPansAndGivesTheModeBack)
{
  host_.Press(100, 100, cbMiddle);
  EXPECT_EQ(host_.Tools.MouseMode(), mmMoveCanvas);
  host_.MoveTo(90, 70);
  // The page follows the pointer, so 10 pixels left and 30 up turn the scroll from (-10, -10) into
  // (0, 20).
  EXPECT_EQ(host_.Scroll, (TPoint{0, 20}));
  host_.Release(90, 70, cbMiddle);
  EXPECT_EQ(host_.Tools.MouseMode(), mmEdit);
}

TEST_F(CanvasToolsViewTest, SpaceHeldSwitchesToMovingTheCanvas)
{
  TCanvasKeyEvent space;
  space.Key = Qt::Key_Space;
  host_.Tools.KeyPress(space);
  EXPECT_EQ(host_.Tools.MouseMode(), mmMoveCanvas);
  space.AutoRepeat = true;
  host_.Tools.KeyPress(space);
  // A held key may repeat as release and press pairs. A release marked as a repeat must not end
  // the panning while Space is still down.
  host_.Tools.KeyRelease(space);
  EXPECT_EQ(host_.Tools.MouseMode(), mmMoveCanvas);
  space.AutoRepeat = false;
  host_.Tools.KeyRelease(space);
  EXPECT_EQ(host_.Tools.MouseMode(), mmEdit);
}

TEST_F(CanvasToolsViewTest, PageKeysStayWithinTheDocument)
{
  host_.Document.Add(new TDiagramPage);
  host_.Document[1]->Reset(nullptr);
  host_.Key(Qt::Key_PageUp);
  EXPECT_EQ(host_.ActivePage, 0);
  host_.Key(Qt::Key_PageDown);
  EXPECT_EQ(host_.ActivePage, 1);
  host_.Key(Qt::Key_PageDown);
  EXPECT_EQ(host_.ActivePage, 1);
  host_.Key(Qt::Key_Home, kmCtrl);
  EXPECT_EQ(host_.ActivePage, 0);
  host_.Key(Qt::Key_2, kmCtrl);
  EXPECT_EQ(host_.ActivePage, 1);
  host_.Key(Qt::Key_0, kmCtrl);
  EXPECT_EQ(host_.ActivePage, 1);
}

TEST_F(CanvasToolsViewTest, HoveringNamesTheObjectAndPicksTheCursorOfTheHandle)
{
  TBaseObject& box = host_.AddRectangle({20, 20, 60, 50});
  // \A ends the visible text and starts the link: the first part goes to the hint panel, the
  // second to the canvas hint.
  static_cast<TTextObject&>(box).SetText("Start\\Ahttps://example.org");
  host_.SetActiveObject(&box);
  // The box covers canvas pixels 30 to 70 by 30 to 60, so the cases hit its middle, two corners,
  // two edge midpoints and empty canvas.
  const struct {
    TPoint At;
    TCanvasCursor Cursor;
  } cases[] = {
      {{50, 45}, TCanvasCursor::SizeAll},  {{30, 30}, TCanvasCursor::SizeNWSE}, {{70, 30}, TCanvasCursor::SizeNESW},
      {{50, 30}, TCanvasCursor::SizeNS},   {{30, 45}, TCanvasCursor::SizeWE},   {{200, 200}, TCanvasCursor::Arrow},
  };
  for (const auto& c : cases) {
    host_.MoveTo(c.At.X, c.At.Y);
    EXPECT_EQ(host_.Cursor, c.Cursor) << c.At.X << "," << c.At.Y;
  }
  host_.MoveTo(50, 45);
  EXPECT_EQ(host_.StatusTexts[spHint], QStringLiteral("Start"));
  EXPECT_EQ(host_.CanvasHint, QStringLiteral("https://example.org"));
  host_.MoveTo(50, 45, kmShift);
  EXPECT_EQ(host_.Cursor, TCanvasCursor::Arrow);
  host_.MoveTo(300, 250);
  EXPECT_EQ(host_.StatusTexts[spHint], QString());
}

TEST_F(CanvasToolsViewTest, StatusTextsUseTheDisplayUnit)
{
  host_.MoveTo(130, 40);  // page pixel (120, 30): 12000 x 3000 units
  EXPECT_EQ(host_.StatusTexts[spPosition], QStringLiteral("x=4.8 mm  y=1.2 mm"));
  host_.EditorOptions.DisplayUnits = 2;
  host_.MoveTo(130, 40);
  // An inch is 64008 units: 12000 / 64008 = 0.187 and 3000 / 64008 = 0.047, rounded to two
  // decimals.
  EXPECT_EQ(host_.StatusTexts[spPosition], QStringLiteral("x=0.19\"  y=0.05\""));

  host_.EditorOptions.DisplayUnits = 0;
  TBaseObject& box = host_.AddRectangle({20, 20, 60, 50});
  box.Name = "Box";
  host_.Press(50, 45);
  host_.MoveTo(60, 45);
  // 40 by 30 pixels are 4000 by 3000 units; at 2520 units to the millimetre that is 1.59 by 1.19.
  EXPECT_EQ(host_.StatusTexts[spHint], QStringLiteral("Box (W=1.6 mm, H=1.2 mm)"));
  host_.Release(60, 45);
}

TEST_F(CanvasToolsViewTest, DoubleClicksEditFollowALinkOrSwitchPages)
{
  host_.Document.Add(new TDiagramPage);
  host_.Document[1]->Reset(nullptr);
  auto& box = static_cast<TTextObject&>(host_.AddRectangle({20, 20, 60, 50}));
  host_.SetActiveObject(&box);
  host_.Tools.DoubleClick();
  EXPECT_EQ(host_.EditTextCount, 1);

  // A link that is a number counts pages from 1, so 2 leads to index 1.
  box.Text = "Next\\A2";
  host_.Tools.DoubleClick();
  EXPECT_EQ(host_.ActivePage, 1);

  // Past the last page is the last page.
  host_.ActivePage = 0;
  // The number does not fit in 32 bits, so it must not wrap round to some other page.
  box.Text = "Far\\A99999999999";
  host_.SetActiveObject(&box);
  host_.Tools.DoubleClick();
  EXPECT_EQ(host_.ActivePage, 1);

  host_.ActivePage = 0;
  // The text first holds \\A, an escaped backslash before a plain A, and later the real \A, where
  // the link starts.
  box.Text = "Web \\\\A no \\Ahttps://example.org/x";
  host_.SetActiveObject(&box);
  host_.Tools.DoubleClick();
  EXPECT_EQ(host_.FollowedLinks, (std::vector<std::string>{"https://example.org/x"}));
}

TEST(CanvasToolsHitPassTest, ObjectsBeyondTheLastHitIndexCannotBePicked)
{
  EXPECT_EQ(DecodeHitColor(HitNothing).Index, -1);
  // The low 16 bits are the index, 0xFFFE = 65534, and the bits above them the handle, 3.
  EXPECT_EQ(DecodeHitColor(0x03FFFE).Index, 65534);
  EXPECT_EQ(DecodeHitColor(0x03FFFE).Handle, 3);

  TDiagramLayer layer;
  // Markers far outside the canvas, then one inside at index 65536, whose colour would read as
  // object 0 with handle 1.
  for (int i = 0; i <= MaxHitObjectIndex + 1; ++i) {
    auto marker = std::make_unique<TTextObject>();
    marker->Bounds = {-100000, -100000, -90000, -90000};
    layer.AddObject(std::move(marker));
  }
  auto visible = std::make_unique<TTextObject>();
  visible->Bounds = {0, 0, 2000, 2000};
  layer.AddObject(std::move(visible));
  ASSERT_EQ(layer.Count(), MaxHitObjectIndex + 3);

  THitCanvas hit(40, 40);
  TFastBitmap picture(40, 40, 32, 0xFFFFFF);
  TDrawContext view;
  // At this scale the visible object spans pixels 0 to 20, so (10, 10) lies on it and a wrapped
  // index would show there.
  view.ScaleX = view.ScaleY = 0.01;
  view.HitCanvas = &hit.Canvas();
  const auto canvas = picture.CreateCanvas();
  DrawObjectsWithHits(layer, *canvas, view);
  EXPECT_EQ(hit.ColorAt(10, 10), HitNothing);
}

} // namespace
} // namespace vt::test
