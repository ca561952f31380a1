/*
 * Follows an exception from the throw to what the user sees. The error is first reduced to a
 * severity, a message and a class name; an internal fault then becomes an editable report that can
 * go out as a mailto link, an ordinary error becomes a plain message box, and an abort shows
 * nothing. The window tests throw from real event handlers and queue the answer to the coming
 * modal window beforehand, because that window blocks inside the event that failed. The crash-note
 * tests cover the other route, where a fatal signal leaves a file that the next start turns into a
 * report.
 */
#include "tests/support/WidgetTestSupport.h"

#include "services/CodeAddress.h"
#include "services/CrashNote.h"
#include "services/ErrorDescription.h"
#include "services/ErrorReportForm.h"
#include "services/ReportMail.h"

#include "foundation/Errors.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <variant>

// A routine of the test program itself, which exports its symbols.
[[gnu::noinline]] void ServicesTestNamedRoutine()
{
  // The empty volatile asm counts as a side effect, so the optimiser cannot treat calls to this
  // otherwise empty routine as removable.
  asm volatile("");
}

[[gnu::noinline]] std::vector<void*> ServicesTestCaptureHere()
{
  // The test relies on these arguments to get this routine itself at index 0 and at most three
  // entries.
  std::vector<void*> stack = vt::CaptureStackTrace(0, 3);
  // With something left to do after the capture, that call cannot become a tail call, which would
  // take this routine's frame off the very stack the test looks at.
  asm volatile("");
  return stack;
}

namespace vt {
namespace {

using testing::HasSubstr;

// The error is stored under its static type, so DescribeError meets exactly the class written at
// the call, even a non-class such as int.
template <class E>
std::exception_ptr Thrown(E error)
{
  return std::make_exception_ptr(std::move(error));
}

TEST(ErrorDescriptionTest, OrdinaryErrorsAreMessagesAndFaultsAreReported)
{
  struct Case { std::exception_ptr error; TErrorSeverity severity; std::string message; std::string className; };
  std::exception_ptr badVariant;
  try {
    // The variant holds an int, so asking for the double throws std::bad_variant_access;
    // current_exception keeps that object alive after the handler ends.
    std::variant<int, double> value = 1;
    (void)std::get<double>(value);
  } catch (...) {
    badVariant = std::current_exception();
  }
  // std::overflow_error derives from std::runtime_error, yet the one is Internal and the other
  // Message, so the classification has to recognise the derived class before its base. A null
  // pointer counts as silent, just like EAbort.
  const Case cases[] = {
      {Thrown(EAbort()), TErrorSeverity::Silent, "", "vt::EAbort"},
      {nullptr, TErrorSeverity::Silent, "", ""},
      {Thrown(EInOutError("The file cannot be read")), TErrorSeverity::Message, "The file cannot be read.", "vt::EInOutError"},
      {Thrown(std::bad_alloc()), TErrorSeverity::Message, "Out of memory.", "std::bad_alloc"},
      {Thrown(std::runtime_error("Disk full!")), TErrorSeverity::Message, "Disk full!", "std::runtime_error"},
      {Thrown(std::out_of_range("vector index 7")), TErrorSeverity::Internal, "vector index 7.", "std::out_of_range"},
      {Thrown(std::overflow_error("overflow")), TErrorSeverity::Internal, "overflow.", "std::overflow_error"},
      {badVariant, TErrorSeverity::Internal, "", "std::bad_variant_access"},
      {Thrown(42), TErrorSeverity::Internal, "Unknown error.", "int"},
  };
  for (const Case& c : cases) {
    const TErrorDescription description = DescribeError(c.error);
    EXPECT_EQ(description.Severity, c.severity) << c.className;
    // An empty expectation means the message is not compared. The variant error needs this because
    // the standard library words its text.
    if (!c.message.empty()) {
      EXPECT_EQ(description.Message, c.message);
    }
    EXPECT_EQ(description.ClassName, c.className);
  }
}

TEST(ErrorDescriptionTest, APeriodEndsMessagesThatNeedOne)
{
  // An exclamation mark, a closing parenthesis or a period already ends a message, but a question
  // mark does not: "Really?" becomes "Really?.". Empty text stays empty instead of turning into a
  // lone period.
  const std::pair<std::string, std::string> cases[] = {
      {"Stop!", "Stop!"}, {"(see above)", "(see above)"}, {"Done.", "Done."}, {"Bad value", "Bad value."},
      {"Error 42", "Error 42."}, {"Really?", "Really?."}, {"", ""}, {"Größe", "Größe."},
  };
  for (const auto& [message, completed] : cases) EXPECT_EQ(CompleteSentence(message), completed);
}


TEST(CodeAddressTest, AddressesNameTheirModuleAndRoutine)
{
  // The address is the routine's entry point, which is why the offset after the name must be
  // exactly 0x0 below, while the captured frame further down may have any offset.
  const std::string described = DescribeCodeAddress(reinterpret_cast<const void*>(&ServicesTestNamedRoutine));
  EXPECT_THAT(described, HasSubstr("vt_tests_services+0x"));
  EXPECT_THAT(described, HasSubstr(", ServicesTestNamedRoutine()+0x0"));
  EXPECT_EQ(DescribeCodeAddress(nullptr), "0000000000000000") << "an unknown address stays bare";

  const std::vector<void*> stack = ServicesTestCaptureHere();
  // Stops the test here when nothing was captured, since stack[0] is read below.
  ASSERT_FALSE(stack.empty());
  EXPECT_LE(stack.size(), 3u);
  EXPECT_THAT(DescribeCodeAddress(stack[0]), HasSubstr(", ServicesTestCaptureHere()+0x")) << "the caller comes first";
}

TEST(ErrorReportTextTest, TheReportHoldsTheErrorAndWhereItHappened)
{
  const TErrorDescription error = DescribeError(Thrown(std::logic_error("Layer list out of step")));
  QPushButton sender;
  const std::string report = BuildErrorReport(error, CaptureStackTrace(0), &sender);
  // A backward search that starts at position 0 can match nowhere else, so this is a test for the
  // beginning of the report.
  EXPECT_EQ(report.rfind("Application: vt_tests_services ", 0), 0u) << report;
  EXPECT_THAT(report, HasSubstr("\nLayer list out of step.\n\nPlease describe what you did do before the error occurred:\n\n\n"));
  EXPECT_THAT(report, HasSubstr("\nException class: std::logic_error"));
  EXPECT_THAT(report, HasSubstr("\nStack trace where the error was caught: \n"));
  EXPECT_THAT(report, HasSubstr("\nCaught by: QPushButton"));
  EXPECT_THAT(report, HasSubstr("\nSystem: "));
}

TEST(ReportMailTest, SubjectAndBodyCannotBreakOutOfTheirFields)
{
  // The body holds the characters that have a meaning in a link: "&" and "=" would start a cc
  // field, "#" a fragment, and "+" can be read as a space. Each must come back from the decoded
  // body unchanged, while the line feed becomes a carriage return and line feed, as mail links
  // expect.
  const QUrl url = ReportMailUrl("bug-reports@vantrel.org", "Kelmaro Bug report", "a&cc=x@y.org\nb?c=d#e+f");
  ASSERT_TRUE(url.isValid());
  EXPECT_EQ(url.scheme(), "mailto");
  EXPECT_EQ(url.path(), "bug-reports@vantrel.org");
  const QUrlQuery query(url);
  EXPECT_FALSE(query.hasQueryItem("cc"));
  EXPECT_EQ(query.queryItemValue("subject", QUrl::FullyDecoded), "Kelmaro Bug report");
  EXPECT_EQ(query.queryItemValue("body", QUrl::FullyDecoded), "a&cc=x@y.org\r\nb?c=d#e+f");
  EXPECT_TRUE(url.fragment().isEmpty());
}

// A window whose mouse handler fails with the given error.
class TFailingForm : public TStyleForm {
public:
  explicit TFailingForm(std::function<void()> fail) : fail_(std::move(fail)) { resize(120, 80); }

protected:
  void mousePressEvent(QMouseEvent*) override { fail_(); }

private:
  std::function<void()> fail_;
};

// What the error window showed, and its answer.
struct TShownReport {
  std::string Message, Report;
  bool TerminateOffered = false;
};

// Queues the answer for the next modal window, so it has to be called before the action that makes
// the error appear. The callback keeps a reference to `shown`, which must live until that window
// has been answered.
void AnswerReport(TShownReport& shown, std::function<void(TErrorReportForm&)> answer)
{
  test::AnswerNextModal([&shown, answer = std::move(answer)](QWidget& window) {
    auto* form = dynamic_cast<TErrorReportForm*>(&window);
    ASSERT_NE(form, nullptr) << window.metaObject()->className();
    // The message is the second label in child order, so this index depends on the order in which
    // the form creates its labels.
    shown.Message = form->findChildren<QLabel*>()[1]->text().toStdString();
    // Copied before the answer acts, so `shown` holds the report as first offered, without
    // anything the answer types into it.
    shown.Report = form->ReportText();
    shown.TerminateOffered = test::FindByText<QPushButton>(window, "Terminate application") != nullptr;
    answer(*form);
  });
}

TEST(UnexpectedErrorTest, AFaultInAWindowsHandlerOffersTheReportAndIgnoreCarriesOn)
{
  TFailingForm form([] { throw std::out_of_range("Page index 12 of 3"); });
  form.show();
  TShownReport shown;
  AnswerReport(shown, [](TErrorReportForm& report) { QTest::keyClick(&report, Qt::Key_Escape); });
  // The press throws, the report opens inside this call, and the queued Escape closes it; only
  // then does the click return and the checks run.
  QTest::mouseClick(&form, Qt::LeftButton);
  EXPECT_EQ(shown.Message, "Page index 12 of 3.");
  EXPECT_THAT(shown.Report, HasSubstr("Exception class: std::out_of_range"));
  // TFailingForm has no Q_OBJECT macro, so its meta-object is that of the base class, and the
  // report names vt::TStyleForm.
  EXPECT_THAT(shown.Report, HasSubstr("Caught by: vt::TStyleForm"));
  EXPECT_TRUE(shown.TerminateOffered);
  EXPECT_TRUE(form.isVisible()) << "ignoring the error keeps the program going";
}

TEST(UnexpectedErrorTest, SendReportHandsTheEditedReportToTheMailProgram)
{
  // Has to exist before the report is sent, because the test reads the opened mail link from its
  // list.
  test::TUrlRecorder mail("mailto");
  QPushButton button;
  // The throwing slot is wrapped in Guarded together with the button, and the report names that
  // button's class as the place where the error was caught.
  QObject::connect(&button, &QPushButton::clicked, &button,
                   Guarded(&button, [] { throw std::logic_error("Undo stack out of step"); }));
  button.show();
  TShownReport shown;
  AnswerReport(shown, [](TErrorReportForm& report) {
    report.ReportEdit()->appendPlainText("I dragged a connector.");
    QTest::mouseClick(test::FindByText<QPushButton>(report, "Send bug report"), Qt::LeftButton);
  });
  QTest::mouseClick(&button, Qt::LeftButton);
  EXPECT_THAT(shown.Report, HasSubstr("Caught by: QPushButton"));
  // The first link is read right below, so the test must stop if none was recorded.
  ASSERT_EQ(mail.Urls.size(), 1u);
  const QUrlQuery query(mail.Urls[0]);
  EXPECT_EQ(mail.Urls[0].path(), "bug-reports@vantrel.org");
  EXPECT_EQ(query.queryItemValue("subject", QUrl::FullyDecoded), "Kelmaro Bug report");
  const QString body = query.queryItemValue("body", QUrl::FullyDecoded);
  EXPECT_TRUE(body.contains("Undo stack out of step.\r\n")) << body.toStdString();
  EXPECT_TRUE(body.endsWith("I dragged a connector.")) << body.toStdString();
}

// An object whose handling of any event fails.
class TFailingObject : public QObject {
public:
  bool event(QEvent*) override { throw std::bad_cast(); }
};

TEST(UnexpectedErrorTest, TheApplicationCatchesWhatAHandlerLetsThrough)
{
  TFailingObject object;
  QEvent event(QEvent::User);
  TShownReport shown;
  AnswerReport(shown, [](TErrorReportForm& report) { report.reject(); });
  // The object is no window and its slot is not guarded, so the exception leaves event() and is
  // caught during delivery. The call then returns normally and gives false, as for an event nobody
  // handled.
  EXPECT_FALSE(QCoreApplication::sendEvent(&object, &event));
  EXPECT_THAT(shown.Report, HasSubstr("Exception class: std::bad_cast"));
}

TEST(UnexpectedErrorTest, AnOrdinaryErrorShowsOnlyItsMessage)
{
  TFailingForm form([] { throw EInOutError("The file Plan.vtl is locked by another program"); });
  form.show();
  QString shown;
  test::AnswerNextModal([&](QWidget& window) {
    EXPECT_EQ(dynamic_cast<TErrorReportForm*>(&window), nullptr);
    EXPECT_EQ(window.windowTitle(), "Error");
    // Labels without text are skipped, so one that shows no message cannot overwrite the one that
    // does.
    for (const QLabel* label : window.findChildren<QLabel*>())
      if (!label->text().isEmpty()) shown = label->text();
    QTest::keyClick(&window, Qt::Key_Return);
  });
  QTest::mouseClick(&form, Qt::LeftButton);
  EXPECT_EQ(shown, "The file Plan.vtl is locked by another program.");
}

TEST(UnexpectedErrorTest, TheSilentAbortShowsNothing)
{
  // Proves that the handler ran; otherwise a click that never arrived would also show no window
  // and the test would pass for nothing.
  bool reached = false;
  TFailingForm form([&] { reached = true; throw EAbort(); });
  form.show();
  QTest::mouseClick(&form, Qt::LeftButton);
  EXPECT_TRUE(reached);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

class CrashNoteTest : public testing::Test {
protected:
  QTemporaryDir state_;
  // Must match the path the program derives from XDG_STATE_HOME, which the second test asserts
  // before it writes there.
  std::string NotePath() const { return state_.filePath("Kelmaro/Vantrel/crash-note.txt").toStdString(); }
};

TEST_F(CrashNoteTest, AFatalSignalLeavesANoteThatTheNextStartTakes)
{
  const std::string path = NotePath();
  // The statement runs in a child process, so the signal kills the child and the note stays on
  // disk for this process to read. The folders below the temporary one do not exist yet, so
  // writing the note includes creating them. KilledBySignal also requires that the handler still
  // lets the signal end the program.
  EXPECT_EXIT(
      {
        InstallCrashHandler(path);
        std::raise(SIGSEGV);
      },
      testing::KilledBySignal(SIGSEGV), "A note for an error report was written");

  const std::string note = TakeCrashNote(path);
  EXPECT_THAT(note, HasSubstr("Signal: SIGSEGV (invalid access to memory)\n"));
  EXPECT_THAT(note, HasSubstr("Fault address: 0x"));
  EXPECT_THAT(note, HasSubstr("Stack trace:\n"));
  // The trace keeps mangled names; `_ZN7testing` begins names in the testing namespace, so this
  // finds the test framework's frames beneath the raise.
  EXPECT_THAT(note, HasSubstr("vt_tests_services(_ZN7testing"));
  EXPECT_EQ(TakeCrashNote(path), "") << "a note is offered once";
}

TEST_F(CrashNoteTest, TheNextStartOffersTheNoteWithoutTerminate)
{
  qputenv("XDG_STATE_HOME", state_.path().toLocal8Bit());
  // Confirms the redirection first, so that the steps below work on the temporary folder and not
  // on a real note.
  ASSERT_EQ(CrashNotePath(), NotePath());
  EXPECT_FALSE(OfferPendingCrashReport());

  QDir().mkpath(state_.filePath("Kelmaro/Vantrel"));
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before it is offered. The folder is made first because a stream does not create one.
  std::ofstream(NotePath()) << "Signal: SIGBUS (bus error)\n";
  std::string report;
  // Starts as true, so the final false can only come from the window having been looked at.
  bool terminateOffered = true;
  test::AnswerNextModal([&](QWidget& window) {
    report = dynamic_cast<TErrorReportForm&>(window).ReportText();
    terminateOffered = test::FindByText<QPushButton>(window, "Terminate application") != nullptr;
    QTest::keyClick(&window, Qt::Key_Escape);
  });
  EXPECT_TRUE(OfferPendingCrashReport());
  qunsetenv("XDG_STATE_HOME");
  EXPECT_THAT(report, HasSubstr("The program ended on a fatal error."));
  EXPECT_THAT(report, HasSubstr("Signal: SIGBUS (bus error)"));
  EXPECT_FALSE(terminateOffered);
  // Dismissing the window with Escape is enough to use up the note, so it does not come back at
  // the next start.
  EXPECT_FALSE(QFile::exists(QString::fromStdString(NotePath())));
}

} // namespace
} // namespace vt
