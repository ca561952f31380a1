// The handling of errors that no window handled.
//
// An exception that leaves an event handler reaches TErrorReportingApplication::notify and then
// HandleUnexpectedError: ordinary errors (those of the program's own error classes, which carry a message
// for the user) show their message; internal faults (logic errors, bad casts, unknown exceptions) show the
// error report window, which offers to ignore the error, to send a report by mail, or to terminate the
// program. A crash (a fatal signal) cannot be survived: InstallCrashHandler makes it leave a short note in
// the user's state folder, and OfferPendingCrashReport offers that note as a report at the next start.
#pragma once

#include <QApplication>

#include <exception>
#include <string>

class QObject;

namespace vt {

// The application object of the editor: catches what event handlers throw and hands it to
// HandleUnexpectedError, so that no exception unwinds through Qt's event loop.
class TErrorReportingApplication : public QApplication {
  Q_OBJECT
public:
  TErrorReportingApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

// Shows the error as described above; `sender` is the object whose event handler let it escape (may be
// null). Never throws: a failure inside is written to the standard error stream and dropped.
void HandleUnexpectedError(const QObject* sender, std::exception_ptr error) noexcept;

// Makes fatal signals write a crash note before the program ends. Call once at start.
void InstallCrashHandler();
// Offers the note of a crash during the last run as an error report and removes it; false when there
// was none.
bool OfferPendingCrashReport();

} // namespace vt
