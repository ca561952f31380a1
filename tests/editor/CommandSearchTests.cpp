/*
 * Opens the command search of a running main window, by key clicks or directly, and checks what it
 * lists and what running the selected entry does. Each window test starts the window first and
 * then gets the search through it, because the window decides when the search appears and keeps
 * the same one for later keys. Replies to questions and modal dialogs are queued before the step
 * that raises them.
 */
#include "MainWindowFixture.h"

#include "editor/Actions.h"
#include "editor/CommandSearch.h"
#include "tests/support/WidgetTestSupport.h"

#include <QAction>
#include <QPushButton>
#include <QTest>

namespace vt::test {
namespace {

TEST(CommandSearchKeysTest, LettersAndDigitsOpenTheSearch)
{
  // The last text is two UTF-8 bytes but one character, é, so letters outside ASCII count as well.
  for (const char* typed : {"a", "Z", "7", "\xC3\xA9"}) EXPECT_TRUE(OpensCommandSearch(QString::fromUtf8(typed))) << typed;
  for (const char* typed : {"", " ", "+", "ab", "\t"}) EXPECT_FALSE(OpensCommandSearch(typed)) << typed;
}

using CommandSearchTest = MainWindowTest;

TEST_F(CommandSearchTest, TypingInTheWindowListsMatchingCommandsAndRunsTheChosenOne)
{
  ASSERT_TRUE(Start());
  Window().SetModifiedCount(1);
  QTest::keyClick(&Window(), Qt::Key_R);
  TCommandSearch* search = Window().CommandSearch();
  ASSERT_NE(search, nullptr);
  EXPECT_TRUE(search->ListedCaptions().contains("Redo"));
  EXPECT_TRUE(search->ListedCaptions().contains("Reload"));

  // A second key goes to the same window.
  QTest::keyClick(&Window(), Qt::Key_N);
  EXPECT_EQ(Window().CommandSearch(), search);
  // New has the hint "New diagram", so the empty list shows that hints are not searched, only
  // captions.
  search->SetSearchText("new dia");
  EXPECT_TRUE(search->ListedCaptions().isEmpty());
  search->SetSearchText("New");
  EXPECT_EQ(search->ListedCaptions().value(0), "New");

  // The modified count of 1 makes New ask first, so the No has to be waiting before the command
  // runs.
  Prompts().Answers = {mrNo};
  // New asks for the page of the new document.
  AnswerNextModal([](QWidget& pageDialog) { FindByText<QPushButton>(pageDialog, QStringLiteral("OK"))->click(); });
  search->RunSelected();
  EXPECT_FALSE(Window().State().IsModified());  // New ran, after asking
  EXPECT_EQ(Prompts().Questions.size(), 1);
}

TEST_F(CommandSearchTest, F10AndTheMenuKeyOpenTheSearchEmpty)
{
  ASSERT_TRUE(Start());
  QTest::keyClick(&Window(), Qt::Key_F10);
  TCommandSearch* search = Window().CommandSearch();
  ASSERT_NE(search, nullptr);
  EXPECT_TRUE(search->ListedCaptions().contains("New")) << "nothing typed: every command is listed";
  search->SetSearchText("Cut");
  QTest::keyClick(&Window(), Qt::Key_Menu);
  EXPECT_EQ(Window().CommandSearch(), search);
  EXPECT_TRUE(search->ListedCaptions().contains("New")) << "the menu key empties the text";
}

TEST_F(CommandSearchTest, DisabledCommandsAreListedButDoNotRun)
{
  ASSERT_TRUE(Start());
  Window().OpenCommandSearch("Cut");
  TCommandSearch* search = Window().CommandSearch();
  ASSERT_NE(search, nullptr);
  EXPECT_EQ(search->ListedCaptions(), QStringList{"Cut"});
  // No object is active, so Cut is disabled. The search staying open is the sign that nothing ran.
  search->RunSelected();
  EXPECT_TRUE(search->isVisible());
}

} // namespace
} // namespace vt::test
