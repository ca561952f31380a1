#include "dialogs/TextEditor.h"

#include "dialogs/TextEditorLines.h"
#include "foundation/TextFormat.h"
#include "services/StoredText.h"
#include "services/UiText.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QToolButton>

#include <optional>

namespace vt {

// One code of the table: how it is shown, what it does, and what its button puts into the text: Before and
// After, around the selection for a pair such as "\B ... \b", or around Placeholder, which is then selected
// for the user to type over.
struct TCodeEntry {
  const char* Shown;
  const char* Description;
  const char* Before;
  const char* After = "";
  const char* Placeholder = "";
};

namespace {

// The light blue of the codes in the edit.
constexpr QRgb CodeColor = 0x8080FF;

struct TCodeRow {
  TCodeEntry Left;
  std::optional<TCodeEntry> Right;
};

const TCodeRow CodeRows[] = {
    {{"\\B ... \\b", Translatable("Bold"), "\\B", "\\b"},
     TCodeEntry{"\\I ... \\i", Translatable("Italic"), "\\I", "\\i"}},
    {{"\\U ... \\u", Translatable("Underline"), "\\U", "\\u"},
     TCodeEntry{"\\O ... \\o", Translatable("Overline"), "\\O", "\\o"}},
    {{"\\H ... \\h", Translatable("Superscript"), "\\H", "\\h"},
     TCodeEntry{"\\L ... \\l", Translatable("Subscript"), "\\L", "\\l"}},
    {{"\\S ... \\s", Translatable("Symbol font"), "\\S", "\\s"}, TCodeEntry{"\\P", Translatable("Page title"), "\\P"}},
    {{"\\p", Translatable("Page number"), "\\p"}, TCodeEntry{"\\c", Translatable("Page count"), "\\c"}},
    {{"\\###", Translatable("Three-digit font size"), "\\", "", "12"}, std::nullopt},
    {{"\\C######", Translatable("HTML formatted color"), "\\C", "", "000000"}, std::nullopt},
    {{"\\\"Font\"", Translatable("Set font by name"), "\\\"", "\"", "Arial"},
     TCodeEntry{"\\_", Translatable("Separator line"), "\\_\n"}},
    // In the edit a new line is a line break; the code is written when the lines are joined.
    {{"\\n", Translatable("New line"), "\n"}, TCodeEntry{"\\N", Translatable("Popup note"), "\\N"}},
    {{"\\\\", "\\", "\\\\"}, TCodeEntry{"\\A", Translatable("Diagram or Internet link"), "\\A"}},
};

QLabel* BoldLabel(const QString& text, QWidget* parent)
{
  auto* label = new QLabel(text, parent);
  QFont font = label->font();
  font.setBold(true);
  label->setFont(font);
  return label;
}

// Puts the entry's code into the edit. A pair ("\\B ... \\b") wraps the selection, or leaves the caret
// between its halves; any other code goes in front of the selection, with its placeholder selected for the
// user to type over.
void InsertCode(QPlainTextEdit& edit, const TCodeEntry& entry)
{
  QTextCursor cursor = edit.textCursor();
  const QString before = QString::fromLatin1(entry.Before), after = QString::fromLatin1(entry.After);
  const QString placeholder = QString::fromLatin1(entry.Placeholder);
  const bool pair = !after.isEmpty() && placeholder.isEmpty();
  if (pair) {
    const QString selected = cursor.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    cursor.insertText(before + selected + after);
    if (selected.isEmpty()) cursor.setPosition(cursor.position() - int(after.size()));
  } else {
    cursor.setPosition(cursor.selectionStart());
    cursor.insertText(before + placeholder + after);
    const int placeholderEnd = cursor.position() - int(after.size());
    cursor.setPosition(placeholderEnd - int(placeholder.size()));
    cursor.setPosition(placeholderEnd, QTextCursor::KeepAnchor);
  }
  edit.setTextCursor(cursor);
  edit.setFocus();
}

QStringList EditLines(const QPlainTextEdit& edit)
{
  QStringList lines;
  for (QTextBlock block = edit.document()->begin(); block.isValid(); block = block.next()) lines << block.text();
  return lines;
}

} // namespace

TTextEditorForm::TTextEditorForm(const std::string& text, const TTextPreviewSetup& preview, QWidget* owner)
    : TStyleForm(owner), original_(text)
{
  setObjectName(QStringLiteral("TextEditorForm"));
  setWindowTitle(UiText("Edit text"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 8);
  layout->addWidget(BoldLabel(UiText("Text formatting codes:"), this));
  auto* table = new QGridLayout;
  table->setHorizontalSpacing(12);
  table->setVerticalSpacing(0);
  int row = 0;
  for (const TCodeRow& codes : CodeRows) {
    AddCodeEntry(*table, row, 0, codes.Left);
    if (codes.Right) AddCodeEntry(*table, row, 2, *codes.Right);
    ++row;
  }
  table->setColumnStretch(4, 1);
  layout->addLayout(table);
  auto* prompt = BoldLabel(UiText("Enter object text:"), this);
  layout->addWidget(prompt);

  richEdit_ = new QPlainTextEdit(this);
  richEdit_->setObjectName(QStringLiteral("RichEdit"));
  richEdit_->setLineWrapMode(QPlainTextEdit::NoWrap);
  richEdit_->setTabChangesFocus(true);
  richEdit_->installEventFilter(this);
  prompt->setBuddy(richEdit_);
  layout->addSpacing(4 - layout->spacing());
  layout->addWidget(richEdit_, 1);

  auto* bottom = new QHBoxLayout;
  bottom->setSpacing(8);
  preview_ = new TTextPreview(preview, this);
  bottom->addWidget(preview_, 1);
  okButton_ = new QPushButton(UiText("OK"), this);
  okButton_->setObjectName(QStringLiteral("OKBtn"));
  okButton_->setToolTip(UiText("Ctrl+") + UiText("Enter"));
  okButton_->setAutoDefault(false);
  connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);
  auto* cancel = new QPushButton(UiText("Cancel"), this);
  cancel->setObjectName(QStringLiteral("CancelBtn"));
  cancel->setAutoDefault(false);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  bottom->addWidget(okButton_);
  bottom->addWidget(cancel);
  layout->addLayout(bottom);

  richEdit_->setPlainText(StoredTextToEditLines(FromStoredText(text)));
  richEdit_->document()->setModified(false);
  richEdit_->selectAll();
  connect(richEdit_, &QPlainTextEdit::textChanged, this, [this] { RichEditChange(); });
  RichEditChange();
  richEdit_->setFocus();
  // The size the table needs is the least the window may shrink to.
  setMinimumSize(sizeHint());
}

void TTextEditorForm::AddCodeEntry(QGridLayout& table, int row, int column, const TCodeEntry& entry)
{
  auto* button = new QToolButton(this);
  button->setText(QString::fromLatin1(entry.Shown));
  button->setToolTip(UiText(entry.Description));
  button->setAutoRaise(true);
  button->setFocusPolicy(Qt::NoFocus);
  connect(button, &QToolButton::clicked, this, [this, &entry] { InsertCode(*richEdit_, entry); });
  table.addWidget(button, row, column);
  table.addWidget(new QLabel(UiText(entry.Description), this), row, column + 1);
}

std::string TTextEditorForm::EditedText() const
{
  return ToStoredText(EditLinesToStoredText(EditLines(*richEdit_)));
}

void TTextEditorForm::RichEditChange()
{
  preview_->SetText(EditedText());
  ColourCodes();
}

void TTextEditorForm::ColourCodes()
{
  // Extra selections colour the codes over the text without changing the document, so the colouring
  // neither flickers nor enters the edit's undo history.
  QTextCharFormat code;
  code.setForeground(QColor(CodeColor));
  QList<QTextEdit::ExtraSelection> selections;
  for (const TMarkupCodeSpan& span : MarkupCodeSpans(richEdit_->toPlainText())) {
    QTextEdit::ExtraSelection selection;
    selection.cursor = QTextCursor(richEdit_->document());
    selection.cursor.setPosition(int(span.Start));
    selection.cursor.setPosition(int(span.Start + span.Length), QTextCursor::KeepAnchor);
    selection.format = code;
    selections << selection;
  }
  richEdit_->setExtraSelections(selections);
}

void TTextEditorForm::accept()
{
  if (!richEdit_->document()->isModified()) {
    result_ = original_;
    TStyleForm::accept();
    return;
  }
  QString edited = EditLinesToStoredText(EditLines(*richEdit_));
  if (!ConfirmStorableText(edited)) {
    richEdit_->setFocus();
    return;
  }
  result_ = ToStoredText(edited);
  TStyleForm::accept();
}

bool TTextEditorForm::eventFilter(QObject* watched, QEvent* event)
{
  if (watched == richEdit_ && event->type() == QEvent::KeyPress) {
    const auto& key = static_cast<const QKeyEvent&>(*event);
    if ((key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) && (key.modifiers() & Qt::ControlModifier)) {
      accept();
      return true;
    }
  }
  return TStyleForm::eventFilter(watched, event);
}

bool EditText(std::string& text, const TTextPreviewSetup& preview)
{
  TTextEditorForm form(text, preview);
  if (form.exec() != QDialog::Accepted) return false;
  text = form.Result();
  return true;
}

} // namespace vt
