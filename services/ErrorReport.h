// The handling of errors that no window handled.
//
// An exception that leaves an event handler reaches TErrorReportingApplication::notify and then
// HandleUnexpectedError: ordinary errors (those of the program's own error classes, which carry a message
// for the user) show their message; internal faults (logic errors, bad casts, unknown exceptions) show the
// error report window, which offers to ignore the error, to send a report by mail, or to terminate the
// program. A crash (a fatal signal) cannot be survived: InstallCrashHandler makes it leave a short note in
// the user's state folder, and OfferPendingCrashReport offers that note as a report at the next start (the
// editor's main window does so itself, in one window with the documents the crash left unsaved).
//
// The program's start therefore reads:
//   vt::TErrorReportingApplication application(argc, argv);
//   vt::InstallCrashHandler();
//   ... open the settings store, load the language, make the main window ...
//   vt::OfferPendingCrashReport();
//   return application.exec();
#pragma once

#include <QApplication>

#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

class QObject;

namespace vt {

// The application object of the editor: catches what event handlers throw and hands it to
// HandleUnexpectedError, so that no exception unwinds through Qt's event loop. It is the last net only:
// Qt's own code is built without exception support, so an exception that passes through it skips Qt's
// clean-up. Handlers therefore catch at their own boundary, with Guarded and RunGuarded below.
class TErrorReportingApplication : public QApplication {
  Q_OBJECT
public:
  TErrorReportingApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

// Shows the error as described above; `sender` is the object whose event handler let it escape (may be
// null). Never throws: a failure inside is written to the standard error stream and dropped.
void HandleUnexpectedError(const QObject* sender, std::exception_ptr error) noexcept;

// Runs a handler and hands whatever it throws to HandleUnexpectedError. `sender` is the object the handler
// belongs to. TStyleForm runs its event handlers this way; a main window does the same in its event().
void RunGuarded(const QObject* sender, const std::function<void()>& handler) noexcept;

// A slot for connect() that runs `handler` through RunGuarded:
//   connect(button, &QPushButton::clicked, this, Guarded(this, [this] { SaveActionExecute(); }));
template <class Handler>
auto Guarded(const QObject* sender, Handler handler)
{
  return [sender, handler = std::move(handler)](auto&&... args)
             -> decltype(std::declval<const Handler&>()(std::forward<decltype(args)>(args)...), void()) {
    RunGuarded(sender, [&] { handler(std::forward<decltype(args)>(args)...); });
  };
}

// Makes fatal signals write a crash note before the program ends. Call once at start.
void InstallCrashHandler();
// Offers the note of a crash during the last run as an error report and removes it; false when there
// was none.
bool OfferPendingCrashReport();
// The same for a note already taken (TakeCrashNote), by whoever shows it together with other news of the
// last run; CrashReportMessage is what the report window says about it.
void OfferCrashReport(const std::string& note);
inline constexpr std::string_view CrashReportMessage =
    "Vantrel ended unexpectedly the last time it ran. You can send a report about it to help fix the fault.";

} // namespace vt
