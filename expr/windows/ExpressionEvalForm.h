// TExpressionEvalForm, the evaluator window: an expression (several lines allowed) evaluated with F5, the
// result line with the hexadecimal and binary forms of integers, and the list of the symbol table, whose
// rows insert their name into the expression, change a parameter value, or are deleted.
//
// ShowExpressionEvaluator opens it modally; the expression typed last is kept for the rest of the run and
// comes back selected at the next opening.
#pragma once

#include "services/StyleForm.h"

#include <QString>

class QAction;
class QLineEdit;
class QLabel;
class QPlainTextEdit;
class QTreeView;

namespace vt {

class TSymbolListModel;
class TSymbolTable;

class TExpressionEvalForm : public TStyleForm {
  Q_OBJECT
public:
  TExpressionEvalForm(TSymbolTable& table, QWidget* owner = nullptr);

  long double LastValue() const { return lastValue_; }
  QPlainTextEdit& ExpressionMemo() const { return *memo_; }
  QLineEdit& ResultLabel() const { return *result_; }
  QTreeView& ListView() const { return *list_; }
  QAction& ActionRun() const { return *runAction_; }
  QAction& ActionResetSymbols() const { return *resetAction_; }
  QAction& DeleteSymbolItem() const { return *deleteAction_; }

  // Evaluates the expression and shows the result or the error (F5).
  void Evaluate();
  // Double click or Enter on the row: change a parameter value, or insert the symbol's name.
  void ActivateRow(int row);
  void DeleteSelectedSymbol();
  void ResetSymbols();
  // A letter typed in the list selects the first row whose name is not less than it.
  void JumpToLetter(char letter);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void RefreshList();
  int SelectedRow() const;
  void InsertIntoExpression(const QString& text);

  TSymbolTable& table_;
  long double lastValue_ = 0;
  QPlainTextEdit* memo_;
  QLineEdit* result_;
  QTreeView* list_;
  TSymbolListModel* model_;
  QLabel* help_;
  QAction* runAction_;
  QAction* closeAction_;
  QAction* resetAction_;
  QAction* deleteAction_;
};

// Opens the evaluator on table (the global table when none is given), with caption instead of "Expression
// evaluator" when one is given; returns the last value evaluated.
long double ShowExpressionEvaluator(TSymbolTable* table = nullptr, const QString& caption = {});

// The help text beside the symbol list: the operators, then how symbols and functions are defined.
QString EvaluatorHelpText();

} // namespace vt
