/*
 * Turns exceptions and crash notes into something the user sees. Exceptions from notify and
 * RunGuarded meet in HandleUnexpectedError, which picks silence, a message box or the report
 * window by severity; a crash note goes to the same window through OfferCrashReport.
 */
#include "services/ErrorReport.h"

#include "services/CodeAddress.h"
#include "services/CrashNote.h"
#include "services/ErrorDescription.h"
#include "services/ErrorReportForm.h"
#include "services/MessageDialogs.h"
#include "services/ReportMail.h"

#include "foundation/TextFormat.h"

#include <cstdio>
#include <cstdlib>

namespace vt {

namespace {

bool HasWidgetApplication()
{
  // The cast also gives null when no application object exists yet, so errors that early go to the
  // standard error stream.
  return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

void ShowReport(const std::string& message, const std::string& report, bool offerTerminate)
{
  TErrorReportForm form(message, report, offerTerminate);
  switch (form.exec()) {
  case TErrorReportForm::SendReport: SendReportMail(form.ReportText()); break;
  // exit only asks the event loop to return with this code, so the program still ends through its
  // normal path.
  case TErrorReportForm::Terminate: QCoreApplication::exit(EXIT_FAILURE); break;
  default: break;
  }
}

} // namespace

TErrorReportingApplication::TErrorReportingApplication(int& argc, char** argv) : QApplication(argc, argv)
{
}

bool TErrorReportingApplication::notify(QObject* receiver, QEvent* event)
{
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    HandleUnexpectedError(receiver, std::current_exception());
    // The event counts as not handled, and the event loop goes on.
    return false;
  }
}

void HandleUnexpectedError(const QObject* sender, std::exception_ptr error) noexcept
{
  try {
    const TErrorDescription description = DescribeError(error);
    if (description.Severity == TErrorSeverity::Silent) return;
    if (!HasWidgetApplication()) {
      std::fprintf(stderr, "%s\n", description.Message.c_str());
      return;
    }
    if (description.Severity == TErrorSeverity::Message) {
      ShowMessageDialog(description.Message, TMsgDlgType::Error, mbOK);
      return;
    }
    // The stack is that of the handler boundary, not of the throw: it tells which event went wrong.
    const std::vector<void*> stack = CaptureStackTrace(1);
    ShowReport(description.Message, BuildErrorReport(description, stack, sender), true);
  } catch (...) {
    // Showing the error has itself failed, so only a fixed text is written, which needs no memory
    // of its own.
    std::fputs("Exception\n", stderr);
  }
}

void RunGuarded(const QObject* sender, const std::function<void()>& handler) noexcept
{
  try {
    handler();
  } catch (...) {
    HandleUnexpectedError(sender, std::current_exception());
  }
}

void OfferCrashReport(const std::string& note)
{
  ShowReport(LookupString(CrashReportMessage), BuildCrashReport(note), false);
}

bool OfferPendingCrashReport()
{
  // Taking the note deletes it, so it is offered once, whatever the user then chooses.
  const std::string note = TakeCrashNote(CrashNotePath());
  if (note.empty()) return false;
  OfferCrashReport(note);
  return true;
}

} // namespace vt
