// The editor program: sets up the application, its settings store and the error handling, then either
// runs the main window or, for the installer's starts, only says what it could not do.
#include "editor/Icons.h"
#include "editor/MainWindow.h"
#include "editor/ProgramStart.h"
#include "services/ErrorReport.h"
#include "services/MessageDialogs.h"
#include "services/SettingsKeys.h"

#include <QStringList>

#include <cstdio>

int main(int argc, char** argv)
{
  vt::TErrorReportingApplication application(argc, argv);
  QApplication::setApplicationDisplayName(QStringLiteral("Vantrel"));
  QGuiApplication::setDesktopFileName(QStringLiteral("vantrel"));
  QApplication::setWindowIcon(vt::ApplicationIcon());
  vt::InstallCrashHandler();
  vt::TProgramSetup& settings = vt::SettingsStore();

  QStringList arguments = QApplication::arguments();
  arguments.removeFirst();
  vt::TProgramStart start = vt::StartProgram(arguments, settings);
  if (!start.Window) {
    // The main window offers a crash note itself, together with the documents the crash left unsaved.
    vt::OfferPendingCrashReport();
    std::fprintf(stderr, "%s\n", start.Notice.toLocal8Bit().constData());
    vt::ShowMessageDialog(start.Notice.toStdString(), vt::TMsgDlgType::Information, vt::mbOK);
    return 0;
  }
  start.Window->show();
  return application.exec();
}
