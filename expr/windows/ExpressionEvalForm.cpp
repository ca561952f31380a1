/*
 * Runs the evaluator window over a symbol table that the caller owns. The Evaluate action, reached
 * by F5 or the button, sends the memo's text to the evaluator, then shows the value or the error
 * message and refreshes the list, since an expression may define symbols. List rows feed back into
 * the memo or change the table through ActivateRow, DeleteSelectedSymbol and ResetSymbols. Row
 * numbers serve directly as table indexes, so the list has to be refreshed after each change to
 * the table.
 */
#include "expr/windows/ExpressionEvalForm.h"

#include "expr/ExpressionError.h"
#include "expr/ExpressionEval.h"
#include "expr/SymbolTable.h"
#include "expr/windows/EvaluatorText.h"
#include "expr/windows/SymbolListModel.h"
#include "services/MessageDialogs.h"
#include "services/UiText.h"

#include <QAction>
#include <QBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTreeView>

namespace vt {
namespace {

// The expression typed last, for the next opening in this run.
QString& LastExpressionText()
{
  static QString text;
  return text;
}

QAction* MakeAction(QWidget* owner, const char* name, const QString& caption, const QKeySequence& shortcut = {})
{
  auto* action = new QAction(caption, owner);
  action->setObjectName(QString::fromLatin1(name));
  action->setShortcut(shortcut);
  // A shortcut works only once its action belongs to a widget; adding it to the form makes the key
  // work wherever the focus is inside the window.
  owner->addAction(action);
  return action;
}

// The number of UTF-16 characters before the 1-based UTF-8 byte position: where the caret goes for an
// error at that position.
int CaretBefore(const QString& text, size_t position)
{
  const QByteArray bytes = text.toUtf8();
  // Positions count from 1, so the bytes before one are position - 1, cut to the text's length. In
  // "é+)" the bracket is at byte 4: the 3 bytes before it decode to 2 characters, and the caret
  // goes to 2.
  const auto prefix = static_cast<qsizetype>(std::min<size_t>(position - 1, static_cast<size_t>(bytes.size())));
  return static_cast<int>(QString::fromUtf8(bytes.left(prefix)).size());
}

} // namespace

QString EvaluatorHelpText()
{
  return UiText("&\tLogical AND\n|\tLogical OR\n=\tEqual\n#\tNot equal\n>\tGreater than\n<\tLess than\n"
                "+\tAdd\n-\tSubtract\n*\tMultiply\n/\tDivide\n%\tRemainder\n^\tPower\n\n"
                "Defining symbols:\n:Name = Value;\n:Func(x) = Expression;");
}

TExpressionEvalForm::TExpressionEvalForm(TSymbolTable& table, QWidget* owner) : TStyleForm(owner), table_(table)
{
  setObjectName(QStringLiteral("ExpressionEvalForm"));
  setWindowTitle(UiText("Expression evaluator"));
  setMinimumSize(200, 200);

  runAction_ = MakeAction(this, "ActionRun", UiText("Evaluate"), Qt::Key_F5);
  closeAction_ = MakeAction(this, "ActionClose", UiText("Close"), Qt::Key_Escape);
  closeAction_->setStatusTip(UiText("Close Expression evaluator"));
  resetAction_ = MakeAction(this, "ActionResetSymbols", UiText("Reset symbol table"));
  // Created without MakeAction, so it has no shortcut and is not added to the form. It is reached
  // through the list's context menu, while the Delete key is handled in eventFilter.
  deleteAction_ = new QAction(UiText("Delete symbol"), this);
  deleteAction_->setObjectName(QStringLiteral("DeleteSymbolItem"));

  memo_ = new QPlainTextEdit(this);
  memo_->setObjectName(QStringLiteral("ExpressionMemo"));
  QFont memoFont(QStringLiteral("Courier New"));
  memoFont.setPixelSize(15);
  memoFont.setStyleHint(QFont::Monospace);
  memo_->setFont(memoFont);
  memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
  // Tab moves on to the next control instead of typing a tab into the expression.
  memo_->setTabChangesFocus(true);

  auto* runButton = new QPushButton(UiText("Evaluate (F5)"), this);
  runButton->setObjectName(QStringLiteral("RunButton"));
  // The button triggers the action rather than calling Evaluate, so button and F5 take the same
  // path.
  connect(runButton, &QPushButton::clicked, runAction_, &QAction::trigger);

  result_ = new QLineEdit(this);
  result_->setObjectName(QStringLiteral("ResultLabel"));
  // A read-only line edit, unlike a label, lets the result be selected and copied.
  result_->setReadOnly(true);
  result_->setFrame(false);
  QPalette resultColors = result_->palette();
  // Line edits paint their background with Base; giving it the button colour makes the field blend
  // into the window.
  resultColors.setColor(QPalette::Base, palette().color(QPalette::Button));
  result_->setPalette(resultColors);

  model_ = new TSymbolListModel(table_, this);
  list_ = new QTreeView(this);
  list_->setObjectName(QStringLiteral("ListView"));
  list_->setModel(model_);
  list_->setRootIsDecorated(false);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setUniformRowHeights(true);
  list_->header()->resizeSection(0, 150);
  list_->header()->setStretchLastSection(true);
  list_->setContextMenuPolicy(Qt::CustomContextMenu);
  // Lets eventFilter see the list's keys before the view handles them.
  list_->installEventFilter(this);

  help_ = new QLabel(this);
  help_->setObjectName(QStringLiteral("HelpLabel"));
  help_->setText(EvaluatorHelpText());
  help_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  auto* expressionArea = new QWidget(this);
  expressionArea->setMinimumHeight(60);
  auto* expressionLayout = new QVBoxLayout(expressionArea);
  expressionLayout->setContentsMargins(0, 0, 0, 0);
  expressionLayout->addWidget(memo_, 1);
  auto* resultRow = new QHBoxLayout;
  resultRow->addWidget(runButton);
  resultRow->addWidget(result_, 1);
  expressionLayout->addLayout(resultRow);

  auto* listArea = new QWidget(this);
  auto* listLayout = new QHBoxLayout(listArea);
  listLayout->setContentsMargins(0, 0, 0, 0);
  listLayout->addWidget(list_, 1);
  listLayout->addWidget(help_);

  auto* splitter = new QSplitter(Qt::Vertical, this);
  splitter->addWidget(expressionArea);
  splitter->addWidget(listArea);
  splitter->setChildrenCollapsible(false);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(splitter);
  resize(560, 440);

  connect(runAction_, &QAction::triggered, this, &TExpressionEvalForm::Evaluate);
  connect(closeAction_, &QAction::triggered, this, &QDialog::accept);
  connect(resetAction_, &QAction::triggered, this, &TExpressionEvalForm::ResetSymbols);
  connect(deleteAction_, &QAction::triggered, this, &TExpressionEvalForm::DeleteSelectedSymbol);
  connect(list_, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) { ActivateRow(index.row()); });
  connect(list_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    QMenu menu(this);
    // Set each time the menu opens, because the selection may have changed since. The menu is a
    // local object, but the form owns the actions, so they outlive it.
    deleteAction_->setEnabled(SelectedRow() >= 0);
    menu.addAction(deleteAction_);
    menu.addSeparator();
    menu.addAction(resetAction_);
    // The view reports the point in viewport coordinates, so the viewport has to do the mapping.
    menu.exec(list_->viewport()->mapToGlobal(at));
  });

  // The last text comes back fully selected, so typing replaces it and F5 evaluates it again.
  memo_->setPlainText(LastExpressionText());
  memo_->selectAll();
  memo_->setFocus();
  // Centres the form on its parent, and must follow resize because it uses the form's size. With a
  // parent at 100,100 of 800 by 600, the centres are 499,399 and 279,219, so the form goes to
  // 220,180.
  if (QWidget* main = parentWidget()) move(main->geometry().center() - rect().center());
}

void TExpressionEvalForm::Evaluate()
{
  const QString text = memo_->toPlainText();
  try {
    // The vt:: prefix is needed because the member function Evaluate hides the free one. If the
    // call throws, lastValue_ keeps the previous result.
    lastValue_ = vt::Evaluate(text.toStdString(), &table_, true);
    result_->setText(ToQString(FormatResultLine(lastValue_)));
  } catch (const EExpressionError& error) {
    // Position 0 means the error has no place in the text, so the caret stays where it is.
    // CaretBefore also needs a position of at least 1.
    if (error.Position() != 0) {
      QTextCursor caret = memo_->textCursor();
      caret.setPosition(CaretBefore(text, error.Position()));
      memo_->setTextCursor(caret);
    }
    result_->setText(ToQString(error.Message()));
    memo_->setFocus();
  } catch (...) {
    // Statements before the failure may already have changed the table, so the list is refreshed
    // on this path as well.
    RefreshList();
    throw;  // the program's error display reports it
  }
  RefreshList();
}

void TExpressionEvalForm::ActivateRow(int row)
{
  // Also catches the -1 that SelectedRow gives when nothing is selected.
  if (row < 0 || static_cast<size_t>(row) >= table_.Count()) return;
  const std::string name = table_.Name(static_cast<size_t>(row));
  TSymbol& symbol = table_.Symbol(static_cast<size_t>(row));
  if (auto* parameter = dynamic_cast<TParameterValue*>(&symbol)) {
    std::string text = FormatResultValue(parameter->Value);
    if (!AskText(LookupString("Change value"), name + " =", text)) return;
    // The input is evaluated as an expression, so "2*3" stores 6. If the evaluation throws, the
    // assignment is not reached and the parameter keeps its value.
    parameter->Value = vt::Evaluate(text, &table_, true);
    RefreshList();
    return;
  }
  const bool function = symbol.Kind() == TSymbolKind::Function || symbol.Kind() == TSymbolKind::Symbolic;
  // Functions are inserted with their opening bracket, which leaves the caret where the argument
  // goes.
  InsertIntoExpression(ToQString(function ? name + "(" : name));
}

void TExpressionEvalForm::DeleteSelectedSymbol()
{
  const int row = SelectedRow();
  if (row < 0) return;
  // The table removes by name, so the row is turned into its name first.
  table_.Remove(table_.Name(static_cast<size_t>(row)));
  RefreshList();
}

void TExpressionEvalForm::ResetSymbols()
{
  ResetSymbolTable(table_);
  RefreshList();
}

void TExpressionEvalForm::JumpToLetter(char letter)
{
  // Compares whole names with a one-letter string: with "min" and "pi" in the list, "n" skips
  // "min" and stops at "pi". If no name qualifies, the selection stays as it was.
  size_t row = 0;
  while (row < table_.Count() && table_.Name(row) < std::string(1, letter)) ++row;
  if (row == table_.Count()) return;
  const QModelIndex index = model_->index(static_cast<int>(row), 0);
  list_->setCurrentIndex(index);
  list_->scrollTo(index);
}

bool TExpressionEvalForm::eventFilter(QObject* watched, QEvent* event)
{
  if (watched == list_ && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      ActivateRow(SelectedRow());
      // Returning true ends the event here, so Enter does not go on to the dialog, where it could
      // press a button.
      return true;
    }
    if (key->key() == Qt::Key_Delete) {
      DeleteSelectedSymbol();
      return true;
    }
    // Only plain or shifted letters jump; combinations with Ctrl or Alt keep their usual meaning.
    if (key->key() >= Qt::Key_A && key->key() <= Qt::Key_Z && !(key->modifiers() & ~Qt::ShiftModifier)) {
      const char offset = static_cast<char>(key->key() - Qt::Key_A);
      // Qt gives the same key code for both cases, so Shift decides. Shift+N has offset 13 and
      // yields 'N'. The case matters because the name comparison is case-sensitive.
      JumpToLetter(static_cast<char>((key->modifiers() & Qt::ShiftModifier ? 'A' : 'a') + offset));
      return true;
    }
  }
  return TStyleForm::eventFilter(watched, event);
}

void TExpressionEvalForm::RefreshList()
{
  model_->Refresh();
}

int TExpressionEvalForm::SelectedRow() const
{
  const QModelIndexList rows = list_->selectionModel()->selectedRows();
  // -1 stands for no selection, and callers must test for it before using the row as an index.
  return rows.isEmpty() ? -1 : rows.first().row();
}

void TExpressionEvalForm::InsertIntoExpression(const QString& text)
{
  // Replaces any selected text in the memo, otherwise inserts at the caret.
  memo_->insertPlainText(text);
  memo_->setFocus();
}

long double ShowExpressionEvaluator(TSymbolTable* table, const QString& caption)
{
  // The form keeps a reference to the table, so a table passed in must stay alive until exec
  // returns.
  TExpressionEvalForm form(table ? *table : GlobalSymbolTable());
  if (!caption.isEmpty()) form.setWindowTitle(caption);
  form.exec();
  // Saved however the window was closed, as the result of exec is not looked at.
  LastExpressionText() = form.ExpressionMemo().toPlainText();
  // Gives 0 when nothing was evaluated successfully, the initial value of lastValue_.
  return form.LastValue();
}

} // namespace vt
