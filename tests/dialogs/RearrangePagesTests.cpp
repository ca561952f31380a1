// The page arrangement dialog: moving, deleting and renaming act on the document at once; deleted pages are
// handed back, not destroyed.
#include "dialogs/RearrangePages.h"

#include "model/DiagramContainer.h"
#include "tests/support/WidgetTestSupport.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace vt {
namespace {

// A document of pages with these titles.
std::unique_ptr<TDiagramContainer> PagesTitled(std::initializer_list<const char*> titles)
{
  auto document = std::make_unique<TDiagramContainer>();
  // Emptied first, so that the document holds exactly the pages given and row numbers match the
  // titles' positions.
  document->Clear();
  for (const char* title : titles) {
    auto page = std::make_unique<TDiagramPage>();
    page->Reset(nullptr);
    // Set after Reset, so that resetting the page cannot replace it.
    page->Title = title;
    document->Add(std::move(page));
  }
  return document;
}

// The texts as shown, which differ from the stored titles for untitled pages: such an entry reads
// "Page 1" while its title is empty.
QStringList Entries(const QListWidget& list)
{
  QStringList entries;
  for (int i = 0; i < list.count(); ++i) entries << list.item(i)->text();
  return entries;
}

std::vector<std::string> Titles(const TDiagramContainer& document)
{
  std::vector<std::string> titles;
  for (const TDiagramPage* page : document) titles.push_back(page->Title);
  return titles;
}

void AnswerQuestion(const QString& button)
{
  // The button name is copied into the answer, which runs only when a later action opens the box.
  test::AnswerNextModal([button](QWidget& box) { test::FindByText<QPushButton>(box, button)->click(); });
}

void AnswerRename(const QString& title)
{
  test::AnswerNextModal([title](QWidget& prompt) {
    EXPECT_EQ(prompt.windowTitle(), QStringLiteral("Rename"));
    prompt.findChild<QLineEdit*>()->setText(title);
    test::FindByText<QPushButton>(prompt, QStringLiteral("OK"))->click();
  });
}

TEST(RearrangePagesTest, ButtonsAreEnabledWhereTheyCanAct)
{
  struct TCase {
    int pages;
    int selected;
    bool up, down, remove;
  };
  // Rows count from 0: the first page cannot go up, the last cannot go down, and a sole page can
  // do neither nor be deleted.
  const TCase cases[] = {
      {3, 0, false, true, true},
      {3, 1, true, true, true},
      {3, 2, true, false, true},
      {1, 0, false, false, false},
  };
  for (const TCase& c : cases) {
    const auto document = c.pages == 1 ? PagesTitled({"one"}) : PagesTitled({"one", "two", "three"});
    TRearrangePagesForm form(*document, c.selected);
    EXPECT_EQ(form.PageListBox()->currentRow(), c.selected);
    EXPECT_EQ(form.UpButton()->isEnabled(), c.up) << c.selected;
    EXPECT_EQ(form.DownButton()->isEnabled(), c.down) << c.selected;
    EXPECT_EQ(form.DeleteButton()->isEnabled(), c.remove) << c.pages;
  }
}

TEST(RearrangePagesTest, MovingAPageToTheTopAndClearingItsTitleShowsItsOldNumber)
{
  const auto document = PagesTitled({"", "", "Third"});
  TRearrangePagesForm form(*document, 2);
  form.show();
  // Key shortcuts reach only an active window, so the test waits for that before sending any.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  QListWidget& list = *form.PageListBox();
  list.setFocus();
  // Each press moves the page by one row: from row 2 to 1 here, and to 0 with the next.
  QTest::keyClick(&list, Qt::Key_Up, Qt::ControlModifier);
  QTest::keyClick(form.UpButton(), Qt::Key_Up, Qt::ControlModifier);  // the keys work on the buttons too
  EXPECT_EQ(Titles(*document), (std::vector<std::string>{"Third", "", ""}));
  EXPECT_EQ(list.currentRow(), 0);
  EXPECT_FALSE(form.UpButton()->isEnabled());

  AnswerRename(QString());
  QTest::keyClick(&list, Qt::Key_F2);
  // An untitled page is shown with the number it had when the dialog opened. The page now on top
  // was third, so it reads "Page 3", and the two it passed keep 1 and 2.
  EXPECT_EQ(Entries(list), (QStringList{"Page 3", "Page 1", "Page 2"}));
  EXPECT_EQ((*document)[0]->Title, "");

  AnswerRename(QStringLiteral("Caf\u00E9"));
  form.RenameButton()->click();
  // The accented letter is the single byte E9 here, where UTF-8 would need two.
  EXPECT_EQ((*document)[0]->Title, "Caf\xE9") << "stored in Windows-1252";
  EXPECT_EQ(form.TakeResult().Changed, true);
}

TEST(RearrangePagesTest, DeletedPagesLeaveTheDocumentButAreHandedBack)
{
  const auto document = PagesTitled({"one", "two", "three"});
  // Remembered before the deletion, to show later that the very same page is handed back and not a
  // copy.
  TDiagramPage* two = (*document)[1];
  TRearrangePagesForm form(*document, 1);

  AnswerQuestion(QStringLiteral("No"));
  form.DeleteButton()->click();
  EXPECT_EQ(document->Count(), 3);

  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  AnswerQuestion(QStringLiteral("Yes"));
  QTest::keyClick(form.PageListBox(), Qt::Key_Delete);
  EXPECT_EQ(Titles(*document), (std::vector<std::string>{"one", "three"}));
  EXPECT_EQ(form.PageListBox()->currentRow(), 0) << "the entry before the deleted one";

  AnswerQuestion(QStringLiteral("Yes"));
  // Row 0 is selected now, so this removes "one" and leaves "three" as the only page.
  form.DeleteSelected();
  EXPECT_EQ(Titles(*document), (std::vector<std::string>{"three"}));
  EXPECT_FALSE(form.DeleteButton()->isEnabled());
  form.DeleteSelected();  // the last page stays, without a question
  EXPECT_EQ(document->Count(), 1);

  TPageArrangement result = form.TakeResult();
  EXPECT_TRUE(result.Changed);
  EXPECT_EQ(result.SelectedPage, 0);
  // The pages come in the order of their deletion, "two" before "one", not in document order.
  ASSERT_EQ(result.RemovedPages.size(), 2u);
  EXPECT_EQ(result.RemovedPages[0].get(), two) << "still alive, for the caller to release";
  EXPECT_EQ(result.RemovedPages[1]->Title, "one");
}

TEST(RearrangePagesTest, ATitleWithCharactersADocumentCannotStoreIsAskedAbout)
{
  const auto document = PagesTitled({"one"});
  TRearrangePagesForm form(*document, 0);
  // Renamed to "Plan ★", asked, and told to remove the star.
  test::AnswerNextModal([](QWidget& prompt) {
    prompt.findChild<QLineEdit*>()->setText(QStringLiteral("Plan \u2605"));
    // The question comes up when "OK" is pressed, so its answer is queued before that press.
    AnswerQuestion(QStringLiteral("Yes"));
    test::FindByText<QPushButton>(prompt, QStringLiteral("OK"))->click();
  });
  form.RenameSelected();
  // The star has no place in Windows-1252 and is dropped, while the space before it stays.
  EXPECT_EQ((*document)[0]->Title, "Plan ");
}

} // namespace
} // namespace vt
