// The recovery copies in the main window: the autosave of its document, the offer at start of what ended
// instances left, and the modified mark in the title bar.
#include "MainWindowFixture.h"
#include "RecoveryTestSupport.h"

#include "editor/recovery/AutoSave.h"
#include "editor/recovery/RecoveryWindow.h"
#include "model/DiagramContainer.h"
#include "services/CrashNote.h"
#include "services/ErrorReportForm.h"
#include "services/FileNames.h"
#include "tests/support/WidgetTestSupport.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <QWindow>

#include <fstream>

namespace vt::test {
namespace {

class RecoveryStartTest : public MainWindowTest {
protected:
  // Read from the native window, so this is the text handed to the window system, with the
  // modified mark already filled in.
  QString ShownTitle() { return Window().windowHandle()->title(); }
  static QStringList Row(TRecoveryWindow& window, int row)
  {
    // A row past the end gives a null item and so an empty list, which lets a test show that a row
    // is gone.
    const QTreeWidgetItem* item = window.List()->topLevelItem(row);
    return item ? QStringList{item->text(0), item->text(1)} : QStringList{};
  }
  // Lock files are left out, so each complete recovery copy counts as two files.
  static QStringList Copies() { return QDir(TRecoveryFolder().Path()).entryList({"*.vtl", "*.entry"}, QDir::Files); }
};

TEST_F(RecoveryStartTest, ARecoveredDocumentKeepsItsNameIsModifiedAndSavingPutsItWhereItBelongs)
{
  const QString plan = WriteDocument("plan.vtl");  // the version saved before the crash: one object
  TDiagramContainer edited;
  FillDocument(edited, 5, 2);
  // The orphan has 5 objects against 1 in the saved file, and page index 1 instead of the first
  // page. The checks can thus tell the recovered document from the saved one.
  LeaveOrphan(TRecoveryFolder(), edited, {plan, QDateTime::currentDateTimeUtc(), 1});

  QStringList offered;
  // Registered before Start(), because the offer appears while the window is starting.
  AnswerNextModal([&](QWidget& window) {
    EXPECT_EQ(window.windowTitle(), "Recover documents");
    offered = Row(dynamic_cast<TRecoveryWindow&>(window), 0);
    FindByText<QPushButton>(window, "Recover")->click();
  });
  ASSERT_TRUE(Start());
  EXPECT_EQ(offered, QStringList({"plan.vtl", plan}));
  EXPECT_EQ(State().FileName, plan);
  EXPECT_TRUE(State().HasFileName);
  EXPECT_TRUE(State().IsModified());
  EXPECT_EQ(State().ActivePageIndex, 1) << "the page that was shown";
  EXPECT_EQ(ObjectCount(Window().Document()), 5);
  EXPECT_EQ(ShownTitle(), "plan* - Vantrel");
  // One copy and its entry. Recovering adopts them instead of deleting them.
  EXPECT_EQ(Copies().size(), 2) << "the copy protects the document until it is saved";
  EXPECT_TRUE(Prompts().Errors.isEmpty());

  EXPECT_TRUE(Files().Save());
  ProcessEvents();
  // The files are removed by the worker, so the folder is looked at only after it has finished.
  Window().AutoSave().WaitUntilWritten();
  // The recovered document kept its path, so saving must not ask for one.
  EXPECT_EQ(Prompts().SaveDialogs, 0);
  TDiagramContainer saved;
  saved.LoadFromFile(FileSystemName(plan));
  EXPECT_EQ(ObjectCount(saved), 5);
  EXPECT_EQ(Copies(), QStringList());
  EXPECT_EQ(ShownTitle(), "plan - Vantrel");
}

TEST_F(RecoveryStartTest, LaterKeepsEveryCopyAndDiscardDeletesTheSelectedOne)
{
  TDiagramContainer document;
  FillDocument(document, 2);
  const QDateTime now = QDateTime::currentDateTimeUtc();
  // This one is a minute older but is left first, so the order of the rows must come from the
  // saved times.
  const QString unnamed = LeaveOrphan(TRecoveryFolder(), document, {"", now.addSecs(-60), 0});
  const QString named = LeaveOrphan(TRecoveryFolder(), document, {"/d/b.vtl", now, 0});

  std::vector<QStringList> rows;
  AnswerNextModal([&](QWidget& window) {
    auto& recovery = dynamic_cast<TRecoveryWindow&>(window);
    rows = {Row(recovery, 0), Row(recovery, 1)};
    FindByText<QPushButton>(window, "Later")->click();
  });
  ASSERT_TRUE(Start());
  EXPECT_EQ(rows, (std::vector<QStringList>{{"b.vtl", "/d/b.vtl"}, {"New diagram", "Not saved yet"}}))
      << "the most recent first";
  EXPECT_FALSE(State().IsModified());
  // Two orphans with a copy and an entry each.
  EXPECT_EQ(Copies().size(), 4);
  // The first window has to go before a second start can make the offer again from the same
  // folder.
  DestroyWindow();

  AnswerNextModal([&](QWidget& window) {
    auto& recovery = dynamic_cast<TRecoveryWindow&>(window);
    FindByText<QPushButton>(window, "Discard")->click();  // the first row is selected
    EXPECT_TRUE(window.isVisible()) << "one copy is left to decide on";
    // With the named copy discarded, the unnamed one moves up to the first row and the second row
    // is empty.
    rows = {Row(recovery, 0), Row(recovery, 1)};
    FindByText<QPushButton>(window, "Later")->click();
  });
  ASSERT_TRUE(Start());
  EXPECT_EQ(rows, (std::vector<QStringList>{{"New diagram", "Not saved yet"}, {}}));
  EXPECT_EQ(Copies(), QStringList({unnamed + ".entry", unnamed + ".vtl"}));
}

TEST_F(RecoveryStartTest, TheCrashNoteIsOfferedInTheSameWindow)
{
  // The folder of the note may not exist yet, and opening an output stream does not create
  // folders.
  QDir().mkpath(QFileInfo(QString::fromStdString(CrashNotePath())).path());
  std::ofstream(CrashNotePath()) << "Signal: SIGSEGV (invalid access to memory)\n";
  TDiagramContainer document;
  LeaveOrphan(TRecoveryFolder(), document, {});

  bool messageShown = false;
  std::string report;
  AnswerNextModal([&](QWidget& window) {
    ASSERT_NE(dynamic_cast<TRecoveryWindow*>(&window), nullptr);
    messageShown = FindByText<QLabel>(window, QString::fromUtf8(CrashReportMessage.data())) != nullptr;
    // Registered inside the first answer, because the report window opens on top of the recovery
    // window during the click below. That click returns once Escape has closed the report, and
    // only then is "Later" pressed.
    AnswerNextModal([&](QWidget& reportWindow) {
      report = dynamic_cast<TErrorReportForm&>(reportWindow).ReportText();
      QTest::keyClick(&reportWindow, Qt::Key_Escape);
    });
    FindByText<QPushButton>(window, "Send bug report...")->click();
    FindByText<QPushButton>(window, "Later")->click();
  });
  ASSERT_TRUE(Start());
  EXPECT_TRUE(messageShown);
  EXPECT_NE(report.find("Signal: SIGSEGV"), std::string::npos) << report;
  EXPECT_FALSE(QFile::exists(QString::fromStdString(CrashNotePath()))) << "a note is offered once";
  // Both nested dialogs must have ended, with none left to block the window.
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(RecoveryStartTest, TheWindowKeepsACopyOnlyWhileChangesAreUnsaved)
{
  const QString plan = WriteDocument("plan.vtl");
  // No orphan exists here, so no answer to an offer is registered.
  ASSERT_TRUE(Start({plan}));
  TAutoSave& autoSave = Window().AutoSave();
  const QString copy = autoSave.Folder().CopyPath(autoSave.Id());
  EXPECT_EQ(ShownTitle(), "plan - Vantrel");

  Window().SetModifiedCount(1);
  // The title and the timer are checked after the pending events have run.
  ProcessEvents();
  EXPECT_EQ(ShownTitle(), "plan* - Vantrel");
  EXPECT_TRUE(autoSave.IsTimerRunning());
  autoSave.WriteNow();
  autoSave.WaitUntilWritten();
  EXPECT_TRUE(QFile::exists(copy));

  EXPECT_TRUE(Files().Save());
  ProcessEvents();
  autoSave.WaitUntilWritten();
  EXPECT_FALSE(QFile::exists(copy));
  EXPECT_FALSE(autoSave.IsTimerRunning());
  EXPECT_EQ(ShownTitle(), "plan - Vantrel");

  // Closed without saving: the user said the changes may go, and so does their copy.
  Window().SetModifiedCount(1);
  // The write is not waited for, so the window may close while the copy is still being written; it
  // must be gone afterwards even so.
  autoSave.WriteNow();
  // The answer to the question about unsaved changes is set before close(), which asks it.
  Prompts().Answers = {mrNo};
  EXPECT_TRUE(Window().close());
  autoSave.WaitUntilWritten();
  EXPECT_EQ(Copies(), QStringList());
}

} // namespace
} // namespace vt::test
