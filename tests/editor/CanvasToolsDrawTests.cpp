// Drawing objects with the mouse: each class of the draw commands, curve points and chained connectors.
#include "CanvasToolsTestHost.h"

#include "editor/canvas/CanvasToolsDrawing.h"
#include "model/DiagramLayer.h"
#include "objects/ConnectorObject.h"
#include "objects/CurveObject.h"
#include "objects/TextObject.h"

#include <typeinfo>

namespace vt::test {
namespace {

// Drives the canvas tools through a test host with mouse input and checks the layer, undo history
// and feedback that result. The parameterized tests run once for each entry of DrawTools(), while
// the line tests pick one tool by action name through ToolOf. ChooseDrawClass has to come before
// the press, since it is what enters draw mode. Canvas pixels lie 10 right of and below page
// pixels, and a page pixel is 100 units, so canvas (30, 30) is document point (2000, 2000).
class CanvasToolsDrawTest : public testing::TestWithParam<TDrawTool> {
protected:
  TCanvasToolsTestHost host_;
};

TEST_P(CanvasToolsDrawTest, ADragDrawsOneObjectOfTheToolsClassSnappedToTheGrid)
{
  const TDrawTool& tool = GetParam();
  const std::vector<uint8_t> empty = host_.LayerBytes();
  host_.Tools.ChooseDrawClass(tool.Prototype);
  EXPECT_EQ(host_.Tools.MouseMode(), mmDraw);
  // From page pixel (20, 20) to (73, 57): the far corner lands on the 10-pixel grid.
  host_.Drag({30, 30}, {83, 67});
  ASSERT_EQ(host_.Layer().Count(), 1);
  const TBaseObject& drawn = *host_.Layer()[0];
  EXPECT_EQ(typeid(drawn), typeid(*tool.Prototype));
  // The release at document (7300, 5700) rounds to (7000, 6000). Normalizing keeps the check
  // independent of which corner a class stores first.
  EXPECT_EQ(NormalizedRect(drawn.Bounds), (TRect{2000, 2000, 7000, 6000}));
  EXPECT_EQ(host_.Active, &drawn);
  EXPECT_EQ(host_.Tools.MouseMode(), mmEdit);
  EXPECT_EQ(host_.Modified, 1);
  EXPECT_FALSE(host_.Tools.ShowLinkPoints());
  // A new plain text opens the text editor once placed.
  EXPECT_EQ(host_.EditTextCount, typeid(drawn) == typeid(TTextObject) ? 1 : 0);

  host_.Undo.Undo();
  EXPECT_EQ(host_.LayerBytes(), empty);
  host_.Undo.Redo();
  EXPECT_EQ(host_.Layer().Count(), 1);
}

TEST_P(CanvasToolsDrawTest, AClickWithoutMovingStillRecordsTheNewObject)
{
  host_.Tools.ChooseDrawClass(GetParam().Prototype);
  host_.Press(30, 30);
  host_.Release(30, 30);
  EXPECT_EQ(host_.Layer().Count(), 1);
  EXPECT_EQ(host_.Modified, 1);
  EXPECT_TRUE(host_.Undo.History().CanUndo());
}

TEST_P(CanvasToolsDrawTest, TheFirstCornerStartsOnTheNearestGridPoint)
{
  host_.Tools.ChooseDrawClass(GetParam().Prototype);
  // Page pixel (24, 26): the grid point (20, 30) lies left of and below the press.
  host_.Drag({34, 36}, {83, 67});
  const TRect drawn = host_.Layer()[0]->Bounds;
  // The drag runs right and down, so the smaller coordinates belong to the starting corner, in
  // whichever order Bounds holds them.
  EXPECT_EQ(std::min(drawn.Left, drawn.Right), 2000);
  EXPECT_EQ(std::min(drawn.Top, drawn.Bottom), 3000);
}

INSTANTIATE_TEST_SUITE_P(Tools, CanvasToolsDrawTest, testing::ValuesIn(DrawTools()),
                         [](const testing::TestParamInfo<TDrawTool>& info) {
                           // GoogleTest accepts only letters, digits and underscores here and
                           // needs unique names, so the action names must keep to that.
                           return info.param.ActionName.toStdString();
                         });

std::shared_ptr<const TBaseObject> ToolOf(const char* actionName)
{
  for (const TDrawTool& tool : DrawTools())
    if (tool.ActionName == QLatin1String(actionName)) return tool.Prototype;
  // A name that no tool has gives null, which the tests pass on unchecked.
  return nullptr;
}

TEST(CanvasToolsLineTest, ARightClickDuringACurveDragAddsOnePointPerQuickClick)
{
  TCanvasToolsTestHost host;
  host.Tools.ChooseDrawClass(ToolOf("DrawCurveAction"));
  host.Press(30, 30);
  host.MoveTo(60, 30);
  host.Press(60, 30, cbRight);
  host.Release(60, 30, cbRight);
  // A second right click 50 ms after the first belongs to it.
  host.AdvanceClock(-350);
  // The clock gains 200 ms per event: the first right release and this press add 400, less the 350
  // taken back, which leaves 50 ms between the two presses.
  host.Press(60, 30, cbRight);
  host.Release(60, 30, cbRight);
  host.MoveTo(60, 70);
  host.Release(60, 70);
  auto& curve = dynamic_cast<TCurveLineObject&>(*host.Layer()[0]);
  EXPECT_EQ(curve.Points, (std::vector<TPoint>{{2000, 2000}, {5000, 2000}, {5000, 6000}}));
  EXPECT_EQ(host.UndoText, QStringLiteral("Undo move"));
  // Taking back the final move uncovers the step for the added point, so that point was recorded
  // separately while the drag was still running.
  host.Undo.Undo();
  EXPECT_EQ(host.UndoText, QStringLiteral("Undo add point"));
}

TEST(CanvasToolsLineTest, ARightClickDuringAConnectorDragStartsAGluedSegment)
{
  TCanvasToolsTestHost host;
  host.Tools.ChooseDrawClass(ToolOf("DrawLineAction"));
  host.Press(30, 30);
  host.MoveTo(60, 30);
  host.Press(60, 30, cbRight);
  // The right button adds a segment here, so the context menu has to stay off until the drag is
  // over.
  EXPECT_FALSE(host.MenuEnabled);
  host.Release(60, 30, cbRight);
  host.MoveTo(60, 70);
  host.Release(60, 70);
  ASSERT_EQ(host.Layer().Count(), 2);
  auto& first = *AsConnector(host.Layer()[0]);
  auto& second = *AsConnector(host.Layer()[1]);
  EXPECT_EQ(first.EndPoint(), (TPoint{5000, 2000}));
  EXPECT_EQ(second.StartPoint(), (TPoint{5000, 2000}));
  EXPECT_EQ(second.EndPoint(), (TPoint{5000, 6000}));
  // The joint is glued from both sides: each segment names the other as the object at their shared
  // end.
  EXPECT_EQ(second.StartGlue.Object, &first);
  EXPECT_EQ(first.EndGlue.Object, &second);
  EXPECT_EQ(first.LineEnd, 0);
  EXPECT_TRUE(host.MenuEnabled);
  // The first segment was recorded before the second began.
  EXPECT_EQ(host.Undo.History().UndoCount(), 2);
}

TEST(CanvasToolsLineTest, ANewConnectorGluesBothEndsToTheLinkPointsItIsDrawnBetween)
{
  TCanvasToolsTestHost host;
  TBaseObject& from = host.AddRectangle({20, 20, 60, 50});
  TBaseObject& to = host.AddRectangle({20, 100, 60, 130});
  host.Tools.ChooseDrawClass(ToolOf("DrawConnectorAction"));
  // From just inside the first box's bottom edge to just above the second box's top edge.
  host.Drag({50, 59}, {51, 109});
  auto& line = *AsConnector(host.Layer()[2]);
  EXPECT_EQ(line.StartGlue.Object, &from);
  EXPECT_EQ(line.EndGlue.Object, &to);
  // The ends land on the middles of the facing edges. Rounding (4000, 4900) and (4100, 9900) to
  // the grid gives the same points, so the glue checks above are what prove the link.
  EXPECT_EQ(line.StartPoint(), (TPoint{4000, 5000}));
  EXPECT_EQ(line.EndPoint(), (TPoint{4000, 10000}));
}

TEST(CanvasToolsLineTest, ConnectorToolsShowTheLinkPointsWhileTheLineIsPlaced)
{
  TCanvasToolsTestHost host;
  host.Tools.ChooseDrawClass(ToolOf("DrawRectangleAction"));
  EXPECT_FALSE(host.Tools.ShowLinkPoints());
  host.Tools.ChooseDrawClass(ToolOf("DrawConnectorAction"));
  EXPECT_TRUE(host.Tools.ShowLinkPoints());
}

} // namespace
} // namespace vt::test
