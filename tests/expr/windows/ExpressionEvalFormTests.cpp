// The evaluator window: the result line, errors placed in the text, and the symbol list's actions.
#include "expr/windows/ExpressionEvalForm.h"

#include "expr/ExpressionEval.h"
#include "expr/SymbolTable.h"
#include "tests/support/WidgetTestSupport.h"

#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

namespace vt {
namespace {

// Operates a real evaluator window on a symbol table owned by the fixture, so that every effect
// can be checked on both sides. Run puts text in the memo, triggers the action and returns the
// result line, while RowOf and Cell look up what the list shows. The list's rows follow the order
// of the table, so an index in one serves for the other.
class EvaluatorWindow : public testing::Test {
protected:
  EvaluatorWindow()
  {
    // This body runs after form_ has been constructed, so the standard symbols reach a table that
    // the window already uses.
    table_.UndefinedIsError = true;
    AddStandardSymbols(table_);
  }

  QString Run(const QString& text)
  {
    form_.ExpressionMemo().setPlainText(text);
    form_.ActionRun().trigger();
    return form_.ResultLabel().text();
  }

  int RowOf(const std::string& name) const
  {
    for (size_t i = 0; i < table_.Count(); ++i)
      if (table_.Name(i) == name) return static_cast<int>(i);
    return -1;
  }

  QString Cell(int row, int column) const
  {
    return form_.ListView().model()->index(row, column).data().toString();
  }

  // The table is declared before the form because members are built in this order and destroyed in
  // reverse; the form is handed the table and must not outlive it.
  TSymbolTable table_;
  TExpressionEvalForm form_{table_};
};

TEST_F(EvaluatorWindow, ResultsErrorsAndNewSymbols)
{
  EXPECT_EQ(Run("255"), "255     Hex: FF     Bin: 11111111");
  EXPECT_EQ(form_.LastValue(), 255);

  // An error at position 5 puts the caret after the fourth character.
  EXPECT_FALSE(Run("1+2+?").isEmpty());
  EXPECT_EQ(form_.ExpressionMemo().textCursor().position(), 4);

  // Definitions add rows to the list.
  EXPECT_EQ(Run(":a=2; a*3"), "6     Hex: 6     Bin: 00000110");
  const int row = RowOf("a");
  // RowOf gives -1 for a missing name, and the cell checks below would then say nothing useful.
  ASSERT_GE(row, 0);
  EXPECT_EQ(Cell(row, 0), "a");
  EXPECT_EQ(Cell(row, 1), "2");
}

TEST_F(EvaluatorWindow, RowsInsertNamesChangeParametersAndAreDeleted)
{
  Run(":a=2; 0");
  form_.ExpressionMemo().setPlainText("1+");
  // Names are inserted at the caret, so it is moved behind the 1+ first. The value a goes in bare
  // and the function sin with its opening bracket, which together read 1+asin(.
  form_.ExpressionMemo().moveCursor(QTextCursor::End);
  form_.ActivateRow(RowOf("a"));
  form_.ActivateRow(RowOf("sin"));
  EXPECT_EQ(form_.ExpressionMemo().toPlainText(), "1+asin(");

  // num.Guess is a parameter: its row asks for a new value, which is evaluated.
  test::AnswerNextModal([](QWidget& window) {
    auto* line = window.findChild<QLineEdit*>();
    line->setText(QStringLiteral("3*4"));
    test::FindByText<QPushButton>(window, QStringLiteral("OK"))->click();
  });
  form_.ActivateRow(RowOf("num.Guess"));
  // The cast relies on num.Guess being a value symbol. The typed 3*4 is stored as 12, not as text.
  EXPECT_EQ(static_cast<TSymbolValue*>(table_.Find("num.Guess"))->Value, 12);
  EXPECT_EQ(Cell(RowOf("num.Guess"), 1), "12");

  // Delete acts on the current row, so the row is chosen first.
  form_.ListView().setCurrentIndex(form_.ListView().model()->index(RowOf("a"), 0));
  QTest::keyClick(&form_.ListView(), Qt::Key_Delete);
  EXPECT_EQ(table_.Find("a"), nullptr);

  Run(":b=1; 0");
  form_.ActionResetSymbols().trigger();
  EXPECT_EQ(table_.Find("b"), nullptr);
  EXPECT_NE(table_.Find("sin"), nullptr);
}

TEST_F(EvaluatorWindow, LettersJumpToTheFirstNameNotBeforeThem)
{
  QTest::keyClick(&form_.ListView(), Qt::Key_S);
  const int row = form_.ListView().currentIndex().row();
  ASSERT_GE(row, 0);
  EXPECT_GE(table_.Name(static_cast<size_t>(row)), "s");
  // Together with the check above, this pins the first name not below "s". The row before it
  // exists because num.Guess sorts earlier.
  EXPECT_LT(table_.Name(static_cast<size_t>(row - 1)), "s");
  // Upper case with Shift: the capitals sort before the small letters.
  QTest::keyClick(&form_.ListView(), Qt::Key_Z, Qt::ShiftModifier);
  EXPECT_LT(form_.ListView().currentIndex().row(), row);
}

// The expression has to survive from one window to the next, so the order of the two openings
// matters. The first evaluates 6*7 and accepts, which returns 42. The second finds the same text
// fully selected, ready to be typed over.
TEST(EvaluatorOpening, TheLastExpressionComesBackSelected)
{
  test::AnswerNextModal([](QWidget& window) {
    auto& form = static_cast<TExpressionEvalForm&>(window);
    form.ExpressionMemo().setPlainText(QStringLiteral("6*7"));
    form.ActionRun().trigger();
    form.accept();
  });
  EXPECT_EQ(ShowExpressionEvaluator(), 42);
  test::AnswerNextModal([](QWidget& window) {
    auto& form = static_cast<TExpressionEvalForm&>(window);
    EXPECT_EQ(form.ExpressionMemo().toPlainText(), "6*7");
    EXPECT_EQ(form.ExpressionMemo().textCursor().selectedText(), "6*7");
    form.accept();
  });
  ShowExpressionEvaluator();
}

} // namespace
} // namespace vt
