// The previous version that each save keeps beside the document (NAME.vtl.bak), and opening such a file.
#include "MainWindowFixture.h"

#include "editor/Actions.h"
#include "model/DiagramContainer.h"
#include "objects/TextObject.h"
#include "services/FileNames.h"
#include "services/SettingsKeys.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QWindow>

#include <sys/stat.h>

namespace vt::test {
namespace {

// The number of objects on the first layer serves as the version number: a written document starts
// with one, and each edit adds one more.
class KeptVersionTest : public MainWindowTest {
protected:
  // One more text on the first layer, as an edit would leave it.
  void Edit()
  {
    (*Window().Document()[0])[0]->AddObject(std::make_unique<TTextObject>("more"));
    // The text goes straight onto the layer and not through a command, so the change has to be
    // counted by hand.
    Window().SetModifiedCount(Window().ModifiedCount() + 1);
  }
  // Reads the file afresh, so the result is what was saved and not what the window holds.
  static int ObjectsIn(const QString& path)
  {
    TDiagramContainer document;
    document.LoadFromFile(FileSystemName(path));
    return (*document[0])[0]->Count();
  }
};

TEST_F(KeptVersionTest, EachSaveKeepsThePreviousVersion)
{
  const QString plan = WriteDocument("plan.vtl");  // one object
  const QString kept = plan + ".bak";
  ASSERT_TRUE(Start({plan}));
  Edit();
  ASSERT_TRUE(Files().Save());
  EXPECT_EQ(ObjectsIn(plan), 2);
  EXPECT_EQ(ObjectsIn(kept), 1);

  Edit();
  ASSERT_TRUE(Files().Save());
  EXPECT_EQ(ObjectsIn(plan), 3);
  EXPECT_EQ(ObjectsIn(kept), 2) << "the older version is replaced";
  EXPECT_TRUE(Prompts().Questions.isEmpty());

  // With the setting off, the fourth object is saved but the kept file is left as it was, at two
  // objects: neither renewed nor removed.
  Settings().WriteBool(SettingKey::KeepBackup, false);
  Edit();
  ASSERT_TRUE(Files().Save());
  EXPECT_EQ(ObjectsIn(plan), 4);
  EXPECT_EQ(ObjectsIn(kept), 2);
}

TEST_F(KeptVersionTest, AVersionThatCannotBeKeptIsReportedAndTheDocumentIsSavedAnyway)
{
  const QString plan = WriteDocument("plan.vtl");
  ASSERT_TRUE(QDir().mkpath(plan + ".bak/notes"));
  // A folder that is not empty cannot simply be replaced by a file, and without write permission
  // its content cannot be cleared away either. The permission is given back at the end so that the
  // test folder can be deleted.
  ASSERT_EQ(::chmod(QFile::encodeName(plan + ".bak").constData(), 0555), 0);  // a read-only folder in its place
  ASSERT_TRUE(Start({plan}));
  Edit();
  // The report arrives as a message to confirm, so it is found among the questions and not among
  // the errors.
  Prompts().Answers = {mrOk};
  EXPECT_TRUE(Files().Save());
  ASSERT_EQ(Prompts().Questions.size(), 1);
  EXPECT_TRUE(Prompts().Questions[0].startsWith("The diagram was saved, but the previous version was not kept: "
                                                "The previous version could not be kept as \"" + plan + ".bak\""))
      << Prompts().Questions[0].toStdString();
  EXPECT_EQ(ObjectsIn(plan), 2);
  EXPECT_FALSE(State().IsModified());
  EXPECT_EQ(Prompts().SaveDialogs, 0) << "the save itself succeeded";
  EXPECT_TRUE(QDir(plan + ".bak/notes").exists());
  ::chmod(QFile::encodeName(plan + ".bak").constData(), 0755);
}

TEST_F(KeptVersionTest, AKeptVersionOpensAsADocument)
{
  const QString plan = WriteDocument("plan.vtl");
  const QString kept = plan + ".bak";
  ASSERT_TRUE(Start({plan}));
  Edit();
  ASSERT_TRUE(Files().Save());

  // No answer is queued for a question, since the save has just cleared the modified state.
  Prompts().OpenChoices = {kept};
  Window().Actions()["OpenAction"]->trigger();
  EXPECT_TRUE(Prompts().OpenFilter.contains("|Diagram backup (*.vtl.bak)|*.vtl.bak"));
  EXPECT_EQ(State().FileName, kept);
  EXPECT_EQ(ObjectsIn(kept), 1);
  EXPECT_EQ((*Window().Document()[0])[0]->Count(), 1);
  // The native window has the title as shown, with the "[*]" mark already taken out by Qt. Only
  // the last extension is dropped from the name, so ".vtl" stays.
  EXPECT_EQ(Window().windowHandle()->title(), "plan.vtl - Vantrel");
  EXPECT_TRUE(Window().Actions()["ReloadAction"]->isEnabled());
  EXPECT_TRUE(TFileCommands::AcceptsDroppedFiles({kept}));

  // Saved under its own name, it keeps no version of itself.
  Edit();
  // The kept version held one object, and the edit makes it two.
  ASSERT_TRUE(Files().Save());
  EXPECT_EQ(ObjectsIn(kept), 2);
  EXPECT_FALSE(QFile::exists(kept + ".bak"));
  EXPECT_EQ(ObjectsIn(plan), 2);
}

} // namespace
} // namespace vt::test
