/*
 * Checks how a filter string of description and pattern pairs becomes Qt's name filters, how
 * entries and extensions map to each other, and how the open and save dialogs use both. The select
 * functions block until their dialog closes, so each test queues the answer first. The path
 * argument goes in as the proposal and comes out as the chosen file, unless the dialog is
 * cancelled.
 */
#include "tests/support/WidgetTestSupport.h"

#include "services/FileDialogs.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>

namespace vt {
namespace {

constexpr std::string_view DiagramFilter = "Diagrams (*.vtl)|*.vtl|Palettes|*.vtp;*.VTP|All files|*.*";

TEST(FileFilterTest, PairsBecomeQtFilterEntries)
{
  // A description that already shows its pattern does not get it twice, and "*.*" turns into Qt's
  // "*", which also matches names without a dot.
  EXPECT_EQ(ConvertFileFilter(DiagramFilter),
            QStringList({"Diagrams (*.vtl)", "Palettes (*.vtp *.VTP)", "All files (*)"}));
  // Parentheses alone do not count as a shown pattern: "(all kinds)" stays and the real patterns
  // are added after it.
  EXPECT_EQ(ConvertFileFilter("Pictures (all kinds)|*.png;*.bmp"), QStringList({"Pictures (all kinds) (*.png *.bmp)"}));
  EXPECT_EQ(ConvertFileFilter("|*.txt"), QStringList({"*.txt"}));
  EXPECT_TRUE(ConvertFileFilter("lonely description").isEmpty());
}

TEST(FileFilterTest, AnExtensionSelectsItsEntry)
{
  struct Case { std::string_view extension; int entry; std::string firstExtension; };
  // Case is ignored but the whole extension must match, so "vt" finds nothing. The catch-all entry
  // is not used as a fallback either: "png" gives -1, not 2.
  const Case cases[] = {
      {"vtl", 0, "vtl"}, {"VTL", 0, "vtl"}, {"vtp", 1, "vtp"}, {"png", -1, ""}, {"", -1, ""}, {"vt", -1, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(FilterEntryForExtension(DiagramFilter, c.extension), c.entry) << c.extension;
  EXPECT_EQ(FilterEntryExtension(DiagramFilter, 0), "vtl");
  EXPECT_EQ(FilterEntryExtension(DiagramFilter, 1), "vtp");
  EXPECT_EQ(FilterEntryExtension(DiagramFilter, 2), "") << "\"*\" has no extension to append";
  EXPECT_EQ(FilterEntryExtension(DiagramFilter, 7), "");
}

// Types `name` into the file dialog that opens next and accepts it.
void TypeIntoNextFileDialog(const QString& name, QString* startFolder = nullptr, QString* filter = nullptr)
{
  // The pointers are captured by value because the callback runs after this function has returned;
  // the strings they point to must live until the dialog closes.
  test::AnswerNextModal([=](QWidget& window) {
    auto& dialog = dynamic_cast<QFileDialog&>(window);
    if (startFolder) *startFolder = dialog.directory().absolutePath();
    if (filter) *filter = dialog.selectedNameFilter();
    // This is the object name of the name field in Qt's own dialog, so the lookup depends on the
    // dialog not being a native one.
    auto* edit = dialog.findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(edit, nullptr);
    edit->setText(name);
    QTest::keyClick(edit, Qt::Key_Return);
  });
}

TEST(FileDialogTest, SaveProposesTheFileAndAppendsTheExtension)
{
  QTemporaryDir folder;
  std::string path = folder.filePath("old.vtp").toStdString();
  QString startFolder, filter;
  TypeIntoNextFileDialog("new", &startFolder, &filter);
  ASSERT_TRUE(SelectSaveFile(path, DiagramFilter));
  EXPECT_EQ(startFolder, folder.path());
  EXPECT_EQ(filter, "Palettes (*.vtp *.VTP)") << "the proposed file's extension picks the entry";
  // The typed "new" has no extension, so it gets "vtp" from the selected entry.
  EXPECT_EQ(path, folder.filePath("new.vtp").toStdString());
}

TEST(FileDialogTest, OpenStartsInAFolderAndGivesTheChosenFile)
{
  QTemporaryDir folder;
  std::ofstream(folder.filePath("a.vtl").toStdString()) << "x";
  // The trailing slash leaves the file name empty, so the whole path is the start folder.
  std::string path = folder.path().toStdString() + "/";
  QString startFolder;
  TypeIntoNextFileDialog("a.vtl", &startFolder);
  ASSERT_TRUE(SelectOpenFile(path, DiagramFilter));
  EXPECT_EQ(startFolder, folder.path());
  EXPECT_EQ(path, folder.filePath("a.vtl").toStdString());
}

TEST(FileDialogTest, ACancelledDialogLeavesThePath)
{
  std::string path = "/tmp/keep.vtl";
  test::AnswerNextModal([](QWidget& window) { QTest::keyClick(&window, Qt::Key_Escape); });
  EXPECT_FALSE(SelectSaveFile(path, DiagramFilter));
  EXPECT_EQ(path, "/tmp/keep.vtl");
}

} // namespace
} // namespace vt
