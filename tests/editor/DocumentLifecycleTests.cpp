/*
 * Takes a document through closing, New, Open, Save, Save as, Reload and dropping files in a real
 * main window, with scripted answers in place of questions and file dialogs. Answers and file
 * choices are queued before the command that uses them, and the prompts record what was asked, so
 * a test can also show that nothing was. After each refusal or failure the file name, the page
 * count and the modified state are compared with those from before, since a command that does not
 * complete must leave them alone.
 */
#include "MainWindowFixture.h"

#include "editor/Actions.h"
#include "model/DiagramContainer.h"
#include "services/FileNames.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>

namespace vt::test {
namespace {

// Page counts tell the documents apart in these tests: plan.vtl has two pages and a new document
// has one.
class DocumentLifecycleTest : public MainWindowTest {
protected:
  // A window showing plan.vtl (two pages), with a change not yet saved.
  void StartModified()
  {
    plan_ = WriteDocument("plan.vtl", 2);
    ASSERT_TRUE(Start({plan_}));
    // Only the counter is raised. The pages still match the file, so a test that needs different
    // content has to change it itself.
    Window().SetModifiedCount(1);
  }

  TFileCommands& Files() { return Window().FileCommands(); }
  const TDocumentState& State() { return Window().State(); }

  QString plan_;
};

TEST_F(DocumentLifecycleTest, TheCloseQuestionAnsweredEachWay)
{
  StartModified();
  // Cancel refuses the close and keeps the change, No allows it without saving, and Yes allows it
  // only after a save.
  Prompts().Answers = {mrCancel};
  EXPECT_FALSE(Files().CloseQuery());
  EXPECT_TRUE(State().IsModified());
  EXPECT_EQ(Prompts().Questions.value(0), "Diagram modified, save before closing?");

  Prompts().Answers = {mrNo};
  EXPECT_TRUE(Files().CloseQuery());
  EXPECT_EQ(Prompts().SaveDialogs, 0);

  // Yes saves under the document's own name, without a dialog.
  QFile::remove(plan_);
  // The file was removed just before, so finding it again proves that this save wrote it.
  Prompts().Answers = {mrYes};
  EXPECT_TRUE(Files().CloseQuery());
  EXPECT_TRUE(QFile::exists(plan_));
  EXPECT_FALSE(State().IsModified());

  // Unmodified: no question at all.
  EXPECT_TRUE(Files().CloseQuery());
  // One question each for Cancel, No and Yes. The last call added none.
  EXPECT_EQ(Prompts().Questions.size(), 3);
}

TEST_F(DocumentLifecycleTest, YesThenACancelledSaveDialogKeepsTheWindowOpen)
{
  ASSERT_TRUE(Start());
  Window().SetModifiedCount(2);
  Prompts().Answers = {mrYes};
  // The empty choice stands for a cancelled dialog. This document has no file name yet, so Yes has
  // to ask for one, and without a name nothing is saved and the window must not close.
  Prompts().SaveChoices = {std::nullopt};
  EXPECT_FALSE(Window().close());
  EXPECT_TRUE(Window().isVisible());
  EXPECT_EQ(Prompts().SaveDialogs, 1);

  Prompts().Answers = {mrNo};
  EXPECT_TRUE(Window().close());
}

TEST_F(DocumentLifecycleTest, NewAsksFirstAndReplacesTheDocumentOnlyWhenAllowed)
{
  StartModified();
  Prompts().Answers = {mrCancel};
  Files().New();
  // Two pages mean that plan.vtl is still loaded.
  EXPECT_EQ(Window().Document().Count(), 2);
  EXPECT_EQ(State().FileName, plan_);

  Prompts().Answers = {mrNo};
  Files().New();
  EXPECT_EQ(Window().Document().Count(), 1);
  EXPECT_TRUE(State().FileName.isEmpty());
  EXPECT_FALSE(State().HasFileName);
  EXPECT_FALSE(State().IsModified());
  EXPECT_EQ(Window().windowTitle(), "Vantrel[*]");
  ProcessEvents();
  EXPECT_FALSE(Window().Actions()["ReloadAction"]->isEnabled());
}

TEST_F(DocumentLifecycleTest, AFailedOpenLeavesTheOpenDocumentAndItsName)
{
  StartModified();
  const QString broken = PathInFolder("broken.vtl");
  QFile file(broken);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // The content cannot be loaded as a diagram, so opening fails only after the question about the
  // unsaved change has been answered.
  file.write("VTl-not a diagram");
  file.close();

  Prompts().Answers = {mrNo};
  Prompts().OpenChoices = {broken};
  Window().Actions()["OpenAction"]->trigger();
  EXPECT_EQ(Prompts().Errors.size(), 1);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);  // the busy cursor went with the error
  EXPECT_EQ(Window().Document().Count(), 2);
  EXPECT_EQ(State().FileName, plan_);
  EXPECT_EQ(Window().windowTitle(), "plan[*] - Vantrel");
  // A file that could not be opened must not enter the recent list.
  EXPECT_EQ(Window().RecentFiles().Paths(), QStringList{plan_});

  // A cancelled dialog opens nothing.
  Prompts().Answers = {mrNo};
  Prompts().OpenChoices = {std::nullopt};
  Window().Actions()["OpenAction"]->trigger();
  EXPECT_EQ(State().FileName, plan_);
}

TEST_F(DocumentLifecycleTest, SaveAsBindsTheNewNameOnlyWhenTheSaveSucceeds)
{
  StartModified();
  // The folder does not exist, so the write fails. If the new name were bound before the write,
  // the document would now be named after a file that was never made.
  Prompts().SaveChoices = {PathInFolder("no/such/folder/copy.vtl")};
  EXPECT_FALSE(Files().SaveAs());
  EXPECT_EQ(Prompts().Errors.size(), 1);
  EXPECT_EQ(State().FileName, plan_);
  EXPECT_TRUE(State().HasFileName);
  EXPECT_TRUE(State().IsModified());

  const QString copy = PathInFolder("copy.vtl");
  Prompts().SaveChoices = {copy};
  EXPECT_TRUE(Files().SaveAs());
  EXPECT_EQ(State().FileName, copy);
  EXPECT_FALSE(State().IsModified());
  EXPECT_EQ(Window().RecentFiles().Paths().first(), copy);
  // Reading the copy into a separate container checks what is on disk, not what the window holds.
  TDiagramContainer reread;
  reread.LoadFromFile(FileSystemName(copy));
  EXPECT_EQ(reread.Count(), 2);
}

TEST_F(DocumentLifecycleTest, AFailedSaveKeepsTheFileAndOffersAnotherName)
{
  // The document's folder is gone, so its file cannot be written.
  const QString folder = PathInFolder("sub");
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString inFolder = folder + "/plan.vtl";
  // The document is written outside the folder and copied in, and the folder is removed only once
  // the window has loaded it. Removing it earlier would make the start fail instead of the save.
  ASSERT_TRUE(QFile::copy(WriteDocument("plan.vtl"), inFolder));
  ASSERT_TRUE(Start({inFolder}));
  Window().SetModifiedCount(1);
  ASSERT_TRUE(QDir(folder).removeRecursively());

  // After the error, Save goes on to the save dialog. Cancelling that makes the whole save fail,
  // with one error and one dialog counted.
  Prompts().SaveChoices = {std::nullopt};
  EXPECT_FALSE(Files().Save());
  EXPECT_EQ(Prompts().Errors.size(), 1);
  EXPECT_EQ(Prompts().SaveDialogs, 1);
  EXPECT_EQ(State().FileName, inFolder);
  EXPECT_TRUE(State().HasFileName);
  EXPECT_TRUE(State().IsModified());
}

TEST_F(DocumentLifecycleTest, ReloadAsksBeforeChangesAreLost)
{
  StartModified();
  // Called on the document itself, New passes by the file commands: no question is asked and the
  // file name stays, so Reload still has a file to go back to.
  Window().Document().New();  // a change the file does not have
  Prompts().Answers = {mrNo};
  Files().Reload();
  EXPECT_EQ(Prompts().Questions.value(0), "Reload and lose changes?");
  EXPECT_EQ(Window().Document().Count(), 1);

  Prompts().Answers = {mrYes};
  Files().Reload();
  // The two pages have come back from the file, in place of the single new one.
  EXPECT_EQ(Window().Document().Count(), 2);
  EXPECT_FALSE(State().IsModified());

  // Unmodified, it reloads without asking.
  Files().Reload();
  EXPECT_EQ(Prompts().Questions.size(), 2);
}

TEST_F(DocumentLifecycleTest, OnlyDroppedDocumentsAreAcceptedAndTheyAskFirst)
{
  StartModified();
  const QString other = WriteDocument("other.vtl", 3);
  EXPECT_FALSE(TFileCommands::AcceptsDroppedFiles({PathInFolder("shapes.vtp")}));
  // One file of another kind is enough to refuse the whole drop, even with a document beside it.
  // The extension is compared without regard to case.
  EXPECT_FALSE(TFileCommands::AcceptsDroppedFiles({PathInFolder("photo.png"), other}));
  EXPECT_TRUE(TFileCommands::AcceptsDroppedFiles({PathInFolder("OTHER.VTL")}));

  Prompts().Answers = {mrCancel};
  Files().DropFiles({other});
  EXPECT_EQ(State().FileName, plan_);
  Prompts().Answers = {mrNo};
  // With several files dropped, this window takes the first one.
  Files().DropFiles({other, plan_});
  EXPECT_EQ(State().FileName, other);
  EXPECT_EQ(Window().Document().Count(), 3);
}

} // namespace
} // namespace vt::test
