// The canvas tools in the real main window, driven with synthesized mouse and key events on the offscreen
// platform: what the canvas frame receives reaches the document, the undo commands and the status bar.
#include "CanvasToolsTestHost.h"
#include "MainWindowFixture.h"

#include "editor/Actions.h"
#include "editor/canvas/CanvasInteraction.h"
#include "editor/canvas/CanvasView.h"
#include "editor/StatusBar.h"
#include "editor/ToolBar.h"
#include "model/DiagramLayer.h"
#include "objects/AxisLineObject.h"
#include "objects/RectangleObject.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>

#include <typeinfo>

namespace vt::test {
namespace {

// Sends mouse events straight to the canvas frame and keys to the window or the focused widget,
// then checks the layer, the commands and the zoom. Points are given in document units and turned
// into pixels by PixelOf, which has to be asked again after a zoom or scroll. Undo is checked by
// comparing the layer's saved bytes from before and after, which covers more than the bounds
// alone. AddBox starts the history over, so the steps a test undoes are those it made after its
// last box.
class CanvasToolsWidgetTest : public MainWindowTest {
protected:
  void SetUp() override
  {
    MainWindowTest::SetUp();
    ASSERT_NE(Start(), nullptr);
    frame_ = Window().Canvas().CanvasFrame();
    // The tests aim at points inside the frame; a smaller one would put them off the canvas. A
    // failed ASSERT in SetUp keeps the test body from running.
    ASSERT_GT(frame_->width(), 200);
    ASSERT_GT(frame_->height(), 200);
  }

  TDiagramLayer& Layer() { return *Window().ActiveLayer(); }

  // The canvas pixel of a document point as the canvas shows it now.
  QPoint PixelOf(TPoint document)
  {
    // A pending zoom or scroll has to be in the view before it is read, or the pixel would belong
    // to the old view.
    Window().Canvas().RepaintIfDirty();
    const TPoint p = DocToDevice(Window().Canvas().ViewContext(), document);
    return {p.X, p.Y};
  }

  void Send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held,
            Qt::KeyboardModifiers modifiers = Qt::NoModifier)
  {
    // Qt reports the buttons as they are after the event: a press includes its own button in held,
    // a release does not.
    QMouseEvent event(type, QPointF(at), QPointF(frame_->mapToGlobal(at)), button, held, modifiers);
    QApplication::sendEvent(frame_, &event);
  }

  // A left-button drag in four steps, the keys held throughout.
  void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
  {
    Send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, modifiers);
    for (int step = 1; step <= 4; ++step) {
      // Multiplying before dividing keeps the offset exact at step 4, so the last move ends on the
      // release point.
      Send(QEvent::MouseMove, from + (to - from) * step / 4, Qt::NoButton, Qt::LeftButton, modifiers);
    }
    Send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton, modifiers);
    ProcessEvents();
  }

  // Uses the full drag path with no distance, so the tools also see four moves that go nowhere.
  void Click(QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { Drag(at, at, modifiers); }

  void Trigger(const char* action) { Window().Actions()[QString::fromLatin1(action)]->trigger(); }

  std::vector<uint8_t> LayerBytes() { return SavedBytes(Layer()); }

  // A rectangle put into the layer as a saved document would bring it; its history starts with it.
  TBaseObject& AddBox(TRect bounds)
  {
    auto box = TRectangleObject().CreateFrom(nullptr);
    box->Bounds = bounds;
    // The reference is taken before the move below, which leaves box empty; afterwards the layer
    // owns the object.
    TBaseObject& added = *box;
    Layer().AddObject(std::move(box));
    Window().Interaction().ActiveLayerChanged();
    Window().InvalidateCanvas();
    return added;
  }

  QWidget* frame_ = nullptr;
};

TEST_F(CanvasToolsWidgetTest, DrawingABoxIsOneStepThatUndoAndRedoTakeBackAndRedo)
{
  const std::vector<uint8_t> empty = LayerBytes();
  Trigger("DrawRectangleAction");
  EXPECT_TRUE(Window().Actions()[QStringLiteral("DrawRectangleAction")]->isChecked());
  EXPECT_EQ(Window().Actions()[QStringLiteral("DrawRectangleAction")]->shortcut(), QKeySequence(Qt::Key_F5));
  Drag(PixelOf({25200, 25200}), PixelOf({75600, 50400}));
  ASSERT_EQ(Layer().Count(), 1);
  EXPECT_EQ(typeid(*Layer()[0]), typeid(TRectangleObject));
  // The far corner snaps to the grid; the first one as far as the opposite edge lets it.
  const TRect& bounds = Layer()[0]->Bounds;
  EXPECT_NEAR(bounds.Left, 25200, 700);
  EXPECT_NEAR(bounds.Top, 25200, 700);
  EXPECT_EQ(bounds.Right, 75600);
  EXPECT_EQ(bounds.Bottom, 50400);
  // The drawing tool serves for one box and then gives way to the edit mode.
  EXPECT_TRUE(Window().Actions()[QStringLiteral("MouseEditAction")]->isChecked());
  EXPECT_NE(Window().ModifiedCount(), 0);
  // Kept so that Redo can be held to the same bytes, not just to the same number of objects.
  const std::vector<uint8_t> drawn = LayerBytes();

  Window().UpdateUiState();
  QAction* undo = Window().Actions()[QStringLiteral("UndoAction")];
  EXPECT_TRUE(undo->isEnabled());
  EXPECT_EQ(undo->text(), QStringLiteral("Undo move"));
  undo->trigger();
  EXPECT_EQ(LayerBytes(), empty);
  // Undoing the single step brings the count back to zero, so the document no longer counts as
  // changed.
  EXPECT_EQ(Window().ModifiedCount(), 0);
  Window().UpdateUiState();
  EXPECT_FALSE(undo->isEnabled());
  Window().Actions()[QStringLiteral("RedoAction")]->trigger();
  EXPECT_EQ(LayerBytes(), drawn);
}

TEST_F(CanvasToolsWidgetTest, AClickOnTheCanvasTakesTheKeysBackFromTheZoomBox)
{
  Window().activateWindow();
  // Qt has a focus widget only while one of the program's windows is active, so the checks below
  // depend on this wait.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
  TZoomBox& box = *Window().Tools().ZoomBox();
  box.setFocus();
  // Without the selection the typed digits would be added to the zoom text already there.
  box.lineEdit()->selectAll();
  QTest::keyClicks(box.lineEdit(), "200");
  QTest::keyClick(box.lineEdit(), Qt::Key_Return);
  ASSERT_DOUBLE_EQ(Window().Canvas().ZoomFactor(), 2.0);
  // Makes sure the box really holds the focus; otherwise the check after the drag would prove
  // nothing.
  ASSERT_TRUE(box.isAncestorOf(QApplication::focusWidget())) << "the box keeps the keys after Enter";

  Trigger("DrawRectangleAction");
  Drag(PixelOf({25200, 25200}), PixelOf({50400, 50400}));
  ASSERT_EQ(Layer().Count(), 1);
  QWidget* focused = QApplication::focusWidget();
  ASSERT_NE(focused, nullptr);
  EXPECT_FALSE(box.isAncestorOf(focused));
  // Keys go where the keyboard sends them: Ctrl+Z undoes the drawing, a letter opens the command search.
  QTest::keyClick(focused, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Layer().Count(), 0);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_R);
  // Had the box kept the focus, the R would have ended up in its text.
  EXPECT_EQ(box.currentText(), "200%");
  EXPECT_NE(Window().CommandSearch(), nullptr);
}

TEST_F(CanvasToolsWidgetTest, ABoxAndShiftClicksSelectAndAGridDragMovesTheSelection)
{
  TBaseObject& a = AddBox({25200, 25200, 50400, 50400});
  TBaseObject& b = AddBox({75600, 25200, 100800, 50400});
  const std::vector<uint8_t> before = LayerBytes();
  // The frame runs from 12600 to 60000 in both directions: it encloses a, which ends at 50400, and
  // stops short of b, which starts at 75600.
  Drag(PixelOf({12600, 12600}), PixelOf({60000, 60000}));
  EXPECT_TRUE(a.Selected);
  EXPECT_FALSE(b.Selected);
  Click(PixelOf({88200, 37800}), Qt::ShiftModifier);
  EXPECT_TRUE(a.Selected && b.Selected);
  EXPECT_EQ(Window().ActiveObject(), &b);

  // Both move by whole grid steps (a millimetre).
  Drag(PixelOf({37800, 37800}), PixelOf({37800 + 12000, 37800}));
  EXPECT_EQ(a.Bounds.Left, 25200 + 12600);
  EXPECT_EQ(b.Bounds.Left, 75600 + 12600);
  EXPECT_EQ(Window().StatusPanels().PanelText(TEditorStatusBar::PositionPanel).left(2), QStringLiteral("x="));
  // One undo has to take both boxes back, so the move of a selection is a single step.
  Window().Actions()[QStringLiteral("UndoAction")]->trigger();
  EXPECT_EQ(LayerBytes(), before);
}

TEST_F(CanvasToolsWidgetTest, AGluedConnectorFollowsItsBoxAndCtrlDragCopiesKeepTheirGlue)
{
  TBaseObject& box = AddBox({126000, 126000, 176400, 176400});
  auto line = TConnectorObject().CreateFrom(nullptr);
  line->Bounds = {25200, 25200, 75600, 75600};
  auto& connector = static_cast<TBaseConnectorObject&>(*line);
  Layer().AddObject(std::move(line));
  Window().Interaction().ActiveLayerChanged();
  Window().SetActiveObject(&connector);
  const std::vector<uint8_t> before = LayerBytes();

  // Let go of the end two pixels from the box's top link point.
  const QPoint top = PixelOf(box.LinkPointPosition(1));
  // The drop misses the link point on purpose: the end must be pulled onto it exactly and glued to
  // the box.
  Drag(PixelOf(connector.EndPoint()), top + QPoint(2, -1));
  ASSERT_EQ(connector.EndGlue.Object, &box);
  EXPECT_EQ(connector.EndPoint(), box.LinkPointPosition(1));

  // Grabs the box at its middle and moves it ten grid steps; the glued end has to go along without
  // being dragged itself.
  Drag(PixelOf({151200, 151200}), PixelOf({151200 + 25200, 151200}));
  EXPECT_EQ(box.Bounds.Left, 126000 + 25200);
  EXPECT_EQ(connector.EndPoint(), box.LinkPointPosition(1));

  Layer().SelectAll();
  Window().SetActiveObject(&box);
  Drag(PixelOf({176400, 151200}), PixelOf({176400, 151200 + 50400}), Qt::ControlModifier);
  ASSERT_EQ(Layer().Count(), 4);
  // The copies follow the originals in the same order, box at 2 and connector at 3. The copied
  // connector holds on to the copied box, while the original stays with the original.
  EXPECT_EQ(AsConnector(Layer()[3])->EndGlue.Object, Layer()[2]);
  EXPECT_EQ(connector.EndGlue.Object, &box);

  // Three steps were made: gluing the end, moving the box and copying both.
  for (int i = 0; i < 3; ++i) Window().Actions()[QStringLiteral("UndoAction")]->trigger();
  EXPECT_EQ(LayerBytes(), before);
}

TEST_F(CanvasToolsWidgetTest, KeysMoveTheSelectionAndZoomClicksCentreTheClickedPoint)
{
  TBaseObject& box = AddBox({25200, 25200, 50400, 50400});
  Window().SetActiveObject(&box);
  const int modified = Window().ModifiedCount();
  QTest::keyClick(&Window(), Qt::Key_Right, Qt::ControlModifier);
  // Ctrl with an arrow key moves by one grid step, 2520 units.
  EXPECT_EQ(box.Bounds.Left, 25200 + 2520);
  EXPECT_EQ(Window().ModifiedCount(), modified + 1);

  Trigger("ZoomAction");
  const TPoint target{100000, 100000};
  Click(PixelOf(target));
  EXPECT_EQ(Window().Canvas().ZoomFactor(), 2);
  const QPoint centre = PixelOf(target);
  EXPECT_NEAR(centre.x(), frame_->width() / 2, 1);
  EXPECT_NEAR(centre.y(), frame_->height() / 2, 1);
  // The right button halves the zoom, taking it from 2 back to 1.
  Send(QEvent::MouseButtonPress, centre, Qt::RightButton, Qt::RightButton);
  Send(QEvent::MouseButtonRelease, centre, Qt::RightButton, Qt::NoButton);
  EXPECT_EQ(Window().Canvas().ZoomFactor(), 1);
  QTest::keyClick(&Window(), Qt::Key_Escape);
  EXPECT_TRUE(Window().Actions()[QStringLiteral("MouseEditAction")]->isChecked());
}

TEST_F(CanvasToolsWidgetTest, SwitchingLayersLeavesNoStepsToUndo)
{
  TBaseObject& box = AddBox({25200, 25200, 50400, 50400});
  Window().SetActiveObject(&box);
  QTest::keyClick(&Window(), Qt::Key_Right, Qt::ControlModifier);
  // The move above left a step to undo. Going to another layer and back has to drop it, since the
  // history belongs to the layer that was active.
  Window().SetActiveLayer(GlobalStencilLayerIndex);
  Window().SetActiveLayer(0);
  Window().UpdateUiState();
  EXPECT_FALSE(Window().Actions()[QStringLiteral("UndoAction")]->isEnabled());
}

} // namespace
} // namespace vt::test
