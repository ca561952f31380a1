// Dragging a template from the palette onto the canvas with the mouse, as a user does: a real drag under
// an X server with a window manager (tests/support/WithWindowManager.sh), from the press on the palette
// through the drag's own event loop to the drop on the canvas.
#include "MainWindowFixture.h"

#include "editor/Actions.h"
#include "editor/canvas/CanvasView.h"
#include "editor/TemplatePanel.h"
#include "model/DiagramLayer.h"
#include "services/SettingsKeys.h"

#include <QAction>
#include <QTest>
#include <QTimer>

#include <cstdlib>

namespace vt::test {
namespace {

using TemplateDragTest = MainWindowTest;

TEST_F(TemplateDragTest, ATemplateDroppedOnTheCanvasIsCentredThereSnappedAndUndoable)
{
  if (std::getenv("VT_NO_WINDOW_MANAGER")) GTEST_SKIP() << "needs Xvfb and openbox";
  constexpr int32_t grid = 12600;  // 5 mm
  Settings().WriteInteger(SettingKey::GridX, grid);
  Settings().WriteInteger(SettingKey::GridY, grid);
  ASSERT_TRUE(Start());
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window()));
  TTemplatePanel& panel = Window().Palette();
  const TBaseObject& rectangle = *panel.Sheet()[2];
  const TRect shown = DocRectToDevice(panel.PaletteContext(), rectangle.Bounds);
  const QPoint press((shown.Left + shown.Right) / 2, (shown.Top + shown.Bottom) / 2);
  QWidget* canvas = Window().Canvas().CanvasFrame();
  const QPoint target(canvas->width() / 2 + 7, canvas->height() / 3 + 3);

  // The drag runs its own event loop; the mouse goes on from there.
  bool dropped = false;
  QTimer::singleShot(100, [&] {
    for (const QPoint& step : {QPoint(10, 10), target - QPoint(5, 5), target}) {
      QTest::mouseMove(canvas, step);
      QTest::qWait(50);
    }
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, target);
    dropped = true;
  });
  QTest::mousePress(panel.Frame(), Qt::LeftButton, {}, press);
  QTest::mouseMove(panel.Frame(), press + QPoint(2, 1));
  EXPECT_TRUE(Window().ActiveLayer()->Count() == 0) << "no drag before 4 pixels";
  QTest::mouseMove(panel.Frame(), press + QPoint(4, 1));
  QTest::qWaitFor([&] { return dropped; }, 5000);
  ProcessEvents();

  TDiagramLayer& layer = *Window().ActiveLayer();
  ASSERT_EQ(layer.Count(), 1);
  TBaseObject& copy = *layer[0];
  EXPECT_NE(&copy, &rectangle);
  EXPECT_EQ(copy.Name, "Rectangle");
  EXPECT_EQ(Window().ActiveObject(), &copy);
  EXPECT_TRUE(copy.Selected);
  EXPECT_EQ(panel.ActiveTemplate(), nullptr);
  // Centred on the drop point as nearly as the grid lets a link point lie on it.
  const TPoint at = DocFromDevice(Window().Canvas().ViewContext(), {target.x(), target.y()});
  const TRect bounds = NormalizedRect(copy.Bounds);
  EXPECT_LE(std::abs((bounds.Left + bounds.Right) / 2 - at.X), grid / 2);
  EXPECT_LE(std::abs((bounds.Top + bounds.Bottom) / 2 - at.Y), grid / 2);
  bool onGrid = false;
  for (int i = 0; i < static_cast<int>(copy.LinkPoints.size()); ++i) {
    const TPoint p = copy.LinkPointPosition(i);
    onGrid = onGrid || (p.X % grid == 0 && p.Y % grid == 0);
  }
  EXPECT_TRUE(onGrid);
  EXPECT_EQ(Window().Actions()["UndoAction"]->text(), "Undo add Rectangle");
  EXPECT_EQ(Window().ModifiedCount(), 1);
}

} // namespace
} // namespace vt::test
