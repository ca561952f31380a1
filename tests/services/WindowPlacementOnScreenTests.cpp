// Window placement under a window manager that frames the window (run by tests/support/WithWindowManager.sh):
// a position saved at one start must put the window at the same place at the next, frame and all.
#include "services/Settings.h"

#include <QSettings>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <vector>

inline void PrintTo(const QRect& rect, std::ostream* out)
{
  *out << rect.x() << "," << rect.y() << " " << rect.width() << "x" << rect.height();
}

namespace vt {
namespace {

// Restores its placement when it is first shown and saves it when it closes, as the main window does.
class TPlacedWindow : public QWidget {
public:
  explicit TPlacedWindow(TProgramSetup& store) : store_(store) {}

protected:
  void showEvent(QShowEvent* event) override
  {
    QWidget::showEvent(event);
    if (!restored_) RestoreWindowPlacement(*this, store_);
    restored_ = true;
  }
  void closeEvent(QCloseEvent* event) override
  {
    SaveWindowPlacement(*this, store_);
    QWidget::closeEvent(event);
  }

private:
  TProgramSetup& store_;
  bool restored_ = false;
};

// Where the window's contents lie on the screen, as the display server has them.
QRect OnScreen(const QWidget& window)
{
  return {window.mapToGlobal(QPoint(0, 0)), window.size()};
}

TEST(WindowPlacementOnScreen, AWindowReopensWhereItWasOverSixStarts)
{
  if (std::getenv("VT_NO_WINDOW_MANAGER")) GTEST_SKIP() << "needs Xvfb and openbox";
  const std::string application = "VantrelTest_PlacementOnScreen";
  QSettings(QString::fromStdString(std::string(SettingsOrganisation)), QString::fromStdString(application)).clear();
  TProgramSetupRegistry store(SettingsOrganisation, application);
  store.WriteInteger(SettingKey::TopLeft, PackCoordinatePair(200, 150));
  store.WriteInteger(SettingKey::WidthHeight, PackCoordinatePair(500, 300));

  std::vector<QRect> places;
  for (int start = 0; start < 6; ++start) {
    TPlacedWindow window(store);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The window manager frames the window after it is mapped, and may move it while doing so.
    QTest::qWait(200);
    places.push_back(OnScreen(window));
    window.close();
  }
  for (int start = 1; start < 6; ++start) EXPECT_EQ(places[start], places[0]) << "start " << start + 1;
  EXPECT_EQ(places[0].topLeft(), QPoint(200, 150)) << "the saved position is that of the contents";
}

} // namespace
} // namespace vt
