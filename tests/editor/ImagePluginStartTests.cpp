// At first show the main window loads the image-format plug-ins into the format registry: those of the
// user's plug-in folder, and never those of the folder the companion image editor's settings name.
#include "MainWindowFixture.h"

#include "editor/PixmoraCoupling.h"
#include "imaging/ImageDLLLoader.h"
#include "services/SettingsKeys.h"

#include <QDir>
#include <QFile>

#include <cstdlib>

namespace vt::test {
namespace {

// The assertions need a function that returns void, and a failed one leaves only this helper: the
// calling test goes on.
void CopyPlugin(const QString& folder, const QString& name, QFileDevice::Permissions permissions)
{
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString target = QDir(folder).filePath(name);
  ASSERT_TRUE(QFile::copy(QString::fromUtf8(VT_TEST_PLUGIN), target));
  ASSERT_TRUE(QFile::setPermissions(target, permissions));
}

TEST_F(MainWindowTest, FirstShowLoadsThePluginsOfTheUserFolderAndNoneOfTheCompanions)
{
  // Read and write permission without any execute bit, which is all a plug-in needs to be loaded.
  const auto readable = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                        QFileDevice::ReadOther;
  const QString data = PathInFolder(QStringLiteral("data"));
  const QString userFolder = data + QStringLiteral("/Kelmaro/Vantrel/plugins");
  CopyPlugin(userFolder, QStringLiteral("mine.so"), readable);
  const QString companion = PathInFolder(QStringLiteral("companion"));
  CopyPlugin(companion, QStringLiteral("theirs.so"), readable);
  // Any content will do here. The file only needs the companion's name and the execute bit for its
  // folder to be recognised.
  CopyPlugin(companion, QString::fromLatin1(PixmoraExecutable), readable | QFileDevice::ExeOwner);
  // The path is stored with a trailing slash, while the window reports the folder without it.
  TProgramSetupRegistry(SettingsOrganisation, PixmoraSettingsApplication)
      .WriteString(SettingKey::PixmoraPath, companion.toStdString() + "/");
  ::setenv("XDG_DATA_HOME", data.toUtf8().constData(), 1);

  // The settings and XDG_DATA_HOME have to be in place by now, because the plug-ins are loaded
  // when the window is first shown.
  ASSERT_NE(Start(), nullptr);
  std::vector<std::string> loaded;
  for (const auto& plugin : ImageDLLLoader().Plugins()) loaded.push_back(plugin->FileName);
  // Comparing the whole list also proves that theirs.so was not loaded.
  EXPECT_EQ(loaded, std::vector<std::string>{(userFolder + QStringLiteral("/mine.so")).toStdString()});
  EXPECT_EQ(Window().PixmoraFolder(), companion) << "the companion itself is still found";
}

} // namespace
} // namespace vt::test
