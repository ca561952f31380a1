// The editor program: sets up the application, its settings store, the error handling and the language,
// then runs the main window, or only the file association dialog for an installer's "**".
#include "editor/Icons.h"
#include "editor/MainWindow.h"
#include "editor/ProgramStart.h"
#include "services/ErrorReport.h"
#include "services/SettingsKeys.h"
#include "services/TranslationTools.h"

#include <QStringList>

int main(int argc, char** argv)
{
  vt::TErrorReportingApplication application(argc, argv);
  QApplication::setApplicationDisplayName(QStringLiteral("Vantrel"));
  QGuiApplication::setDesktopFileName(QStringLiteral("vantrel"));
  QApplication::setWindowIcon(vt::ApplicationIcon());
  vt::InstallCrashHandler();
  vt::TProgramSetup& settings = vt::SettingsStore();
  vt::LoadLanguage();

  QStringList arguments = QApplication::arguments();
  arguments.removeFirst();
  vt::TProgramStart start = vt::StartProgram(arguments, settings);
  if (!start.Window) {
    // The main window offers the note of a crash itself, together with the documents the crash left
    // unsaved; a start without it offers the note alone.
    vt::OfferPendingCrashReport();
    return 0;
  }
  start.Window->show();
  return application.exec();
}
