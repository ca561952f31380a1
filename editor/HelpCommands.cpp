/*
 * Connects the help actions of the main window to their handlers and builds the addresses and
 * texts these use. The connecting is done once, while the window is constructed, and the help file
 * is looked for only then. The support reminder is reached from its action and also from the
 * window's first showing.
 */
#include "editor/HelpCommands.h"

#include "editor/Actions.h"
#include "editor/MainWindow.h"
#include "editor/SupportReminder.h"
#include "editor/UserPrompts.h"
#include "expr/windows/ExpressionEvalForm.h"
#include "services/AboutWindow.h"
#include "services/LinkLabel.h"
#include "services/SettingsKeys.h"
#include "services/UiText.h"

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrlQuery>

namespace vt {

QUrl UpdateCheckAddress(const QUrl& page, const TProgramVersion& version)
{
  QUrl address = page;
  // Starting from the page's own query keeps the parameters it already has.
  QUrlQuery query(address);
  // The width of 3 pads with zeros but cuts nothing: 1, 21 and 1 give "001021001", while a build
  // number of 1000 would take four digits.
  query.addQueryItem(QStringLiteral("Version"), QStringLiteral("%1%2%3")
                                                    .arg(version.Major, 3, 10, QLatin1Char('0'))
                                                    .arg(version.Minor, 3, 10, QLatin1Char('0'))
                                                    .arg(version.Build, 3, 10, QLatin1Char('0')));
  address.setQuery(query);
  return address;
}

QString HelpFilePath(const QString& programFolder)
{
  return QDir(programFolder).filePath(QStringLiteral("Vantrel.chm"));
}

QString LibraryCredits()
{
  return UiTextFormat("I would like to thank %s and others for making their software libraries available.",
                  QStringLiteral("The Qt Company, the Independent JPEG Group, the libjpeg-turbo project, "
                                 "the giflib maintainers"));
}

void TMainForm::ConnectHelpCommands()
{
  const QString helpFile = HelpFilePath(QString::fromStdString(ProgramFolder()));
  QAction* helpAction = (*actions_)["HelpFileAction"];
  QAction* aboutAction = (*actions_)["AboutAction"];
  helpAction->setVisible(QFileInfo::exists(helpFile));
  if (helpAction->isVisible()) {
    // The help command takes over the About command's shortcuts, which are copied before they are
    // cleared. If both actions kept them, Qt would find the keys ambiguous and trigger neither.
    // Without a help file they stay with About.
    helpAction->setShortcuts(aboutAction->shortcuts());
    aboutAction->setShortcuts({});
    // The path is captured by value because the handler outlives this function.
    actions_->SetHandler(QStringLiteral("HelpFileAction"), [this, helpFile] {
      if (!QDesktopServices::openUrl(QUrl::fromLocalFile(helpFile))) {
        prompts_->ShowError(UiTextFormat("The help file %s could not be opened.", helpFile));
      }
    });
  }
  actions_->SetHandler(QStringLiteral("InternetHelpAction"), [] { OpenWebAddress(HelpWebAddress()); });
  actions_->SetHandler(QStringLiteral("CheckForUpdatesAction"),
                       [] { OpenWebAddress(UpdateCheckAddress(UpdateWebAddress(), ProgramVersion())); });
  actions_->SetHandler(QStringLiteral("ExpressionEvaluator"), [] { ShowExpressionEvaluator(); });
  actions_->SetHandler(QStringLiteral("SupportAction"), [this] { ShowSupportReminder(); });
  actions_->SetHandler(QStringLiteral("AboutAction"), [this] { ShowAbout(); });
}

void TMainForm::ShowSupportReminder()
{
  try {
    bool showAtStart = settings_.ReadBoolDefault(SettingKey::ShowPleaseSupport, SettingDefault::ShowPleaseSupport);
    TSupportReminder reminder(applicationTitle_, showAtStart, this);
    reminder.exec();
    // The result of exec is not looked at, so the choice is stored however the dialog was closed.
    // An exception before this line leaves the setting as it was.
    settings_.WriteBool(SettingKey::ShowPleaseSupport, reminder.ShowAtStart());
  } catch (const std::exception&) {
    // The reminder is a courtesy: nothing that goes wrong in it may stop the program or a command.
  }
}

void TMainForm::ShowAbout()
{
  // The credits are set at each showing, just before the box opens, so they follow the language in
  // use then.
  SetAboutInfoText(LibraryCredits().toStdString());
  ShowAboutBox();
}

} // namespace vt
