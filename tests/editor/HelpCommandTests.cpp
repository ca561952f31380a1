// The editor's headers are read first: with Qt's keywords off, the services' test helpers need "slots"
// spelled out for their one slot.
#include "MainWindowFixture.h"

#include "editor/Actions.h"
#include "editor/HelpCommands.h"
#include "services/BuildSettings.h"

#define slots Q_SLOTS
#include "tests/support/WidgetTestSupport.h"
#undef slots

#include <QAction>
#include <QUrlQuery>

namespace vt::test {
namespace {

TEST(HelpCommandsTest, TheUpdateCheckNamesMajorMinorAndBuild)
{
  const QUrl address = UpdateCheckAddress(QUrl("https://example.org/update?lang=en"), {1, 21, 7, 1});
  EXPECT_EQ(QUrlQuery(address).queryItemValue("Version"), "001021001");
  EXPECT_EQ(QUrlQuery(address).queryItemValue("lang"), "en");
}

using HelpCommandTest = MainWindowTest;

TEST_F(HelpCommandTest, TheWebCommandsOpenTheAddressesOfTheBuild)
{
  ASSERT_TRUE(Start());
  TUrlRecorder https("https");
  TUrlRecorder http("http");
  Window().Actions()["InternetHelpAction"]->trigger();
  Window().Actions()["CheckForUpdatesAction"]->trigger();
  std::vector<QUrl> opened = https.Urls;
  opened.insert(opened.end(), http.Urls.begin(), http.Urls.end());
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0], HelpWebAddress());
  EXPECT_EQ(opened[1].adjusted(QUrl::RemoveQuery), UpdateWebAddress().adjusted(QUrl::RemoveQuery));
  EXPECT_EQ(QUrlQuery(opened[1]).queryItemValue("Version").size(), 9);
  // The hint shows the address the command opens.
  EXPECT_EQ(Window().Actions()["InternetHelpAction"]->statusTip(), HelpWebAddress().toString());
}

TEST_F(HelpCommandTest, WithoutAHelpFileTheHelpCommandIsHiddenAndF1ShowsTheAboutBox)
{
  ASSERT_TRUE(Start());
  EXPECT_FALSE(Window().Actions()["HelpFileAction"]->isVisible());
  EXPECT_EQ(Window().Actions()["AboutAction"]->shortcut(), QKeySequence(Qt::Key_F1));
}

} // namespace
} // namespace vt::test
