/*
 * Lets the user reorder, delete and rename the pages of a document through a list whose rows
 * mirror the page order. Row and page index are used interchangeably, so a command that moves or
 * removes a page does the same to the list before it returns. Deleted pages collect in the form
 * until TakeResult moves them out, together with the selection and the change flag. ArrangePages
 * runs the whole sequence: build the form, execute it, take the result.
 */
#include "dialogs/RearrangePages.h"

#include "model/DiagramContainer.h"
#include "services/StoredText.h"
#include "services/UiText.h"

#include <QBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>

namespace vt {

namespace {

// Each entry remembers the index its page had when the dialog opened.
constexpr int OpeningIndexRole = Qt::UserRole;

QPushButton* Button(const QString& caption, const QString& name, QWidget* parent)
{
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(name);
  // In a dialog, a button with autoDefault becomes the default when it gets the focus; switching
  // that off leaves Enter to the OK button.
  button->setAutoDefault(false);
  return button;
}

} // namespace

TRearrangePagesForm::TRearrangePagesForm(TDiagramContainer& document, int currentPage, QWidget* owner)
    : TStyleForm(owner), document_(document)
{
  setObjectName(QStringLiteral("RearrangePagesForm"));
  setWindowTitle(UiText("Rearrange pages"));
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("PageListBox"));
  for (int i = 0; i < document.Count(); ++i) {
    auto* entry = new QListWidgetItem(list_);
    // DisplayName reads this number back from the list entry, so it has to be stored before the
    // text is made.
    entry->setData(OpeningIndexRole, i);
    entry->setText(DisplayName(i));
  }
  // The inner max keeps the upper bound of clamp from falling to -1 for an empty document. The row
  // is set before currentRowChanged is connected, because UpdateControlStates uses buttons that do
  // not exist yet.
  list_->setCurrentRow(std::clamp(currentPage, 0, std::max(0, document.Count() - 1)));

  // Up and down triangles.
  up_ = Button(QStringLiteral("\u25B2"), QStringLiteral("UpButton"), this);
  down_ = Button(QStringLiteral("\u25BC"), QStringLiteral("DownButton"), this);
  delete_ = Button(UiText("&Delete"), QStringLiteral("DeleteButton"), this);
  rename_ = Button(UiText("&Rename"), QStringLiteral("RenameButton"), this);
  auto* ok = Button(UiText("OK"), QStringLiteral("OKButton"), this);
  ok->setDefault(true);
  connect(up_, &QPushButton::clicked, this, [this] { MoveSelected(-1); });
  connect(down_, &QPushButton::clicked, this, [this] { MoveSelected(+1); });
  connect(delete_, &QPushButton::clicked, this, [this] { DeleteSelected(); });
  connect(rename_, &QPushButton::clicked, this, [this] { RenameSelected(); });
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  connect(list_, &QListWidget::currentRowChanged, this, [this] { UpdateControlStates(); });

  const std::pair<QKeySequence, std::function<void()>> keys[] = {
      {QKeySequence(Qt::CTRL | Qt::Key_Up), [this] { MoveSelected(-1); }},
      {QKeySequence(Qt::CTRL | Qt::Key_Down), [this] { MoveSelected(+1); }},
      {QKeySequence(Qt::Key_Delete), [this] { DeleteSelected(); }},
      {QKeySequence(Qt::Key_F2), [this] { RenameSelected(); }},
  };
  for (const auto& [sequence, command] : keys) {
    auto* shortcut = new QShortcut(sequence, this);
    connect(shortcut, &QShortcut::activated, this, command);
  }

  auto* buttons = new QVBoxLayout;
  auto* arrows = new QHBoxLayout;
  arrows->addWidget(up_);
  arrows->addWidget(down_);
  buttons->addLayout(arrows);
  buttons->addWidget(delete_);
  buttons->addWidget(rename_);
  buttons->addStretch(1);
  buttons->addWidget(ok);
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(list_, 1);
  layout->addLayout(buttons);
  resize(360, 280);
  UpdateControlStates();
  list_->setFocus();
}

TRearrangePagesForm::~TRearrangePagesForm() = default;

QString TRearrangePagesForm::DisplayName(int row) const
{
  const int openingIndex = list_->item(row)->data(OpeningIndexRole).toInt();
  const std::string& title = document_[row]->Title;
  // The number stays with its page: an untitled third page moved to the top still reads "Page 3".
  return title.empty() ? UiTextFormat("Page %d", QString::number(openingIndex + 1)) : FromStoredText(title);
}

void TRearrangePagesForm::UpdateControlStates()
{
  const int row = list_->currentRow();
  up_->setEnabled(row > 0);
  down_->setEnabled(row >= 0 && row < list_->count() - 1);
  // At least one page has to remain, so a single page cannot be deleted.
  delete_->setEnabled(list_->count() >= 2);
  rename_->setEnabled(row >= 0);
}

void TRearrangePagesForm::MoveSelected(int direction)
{
  const int row = list_->currentRow(), target = row + direction;
  // The shortcuts stay active when the arrow buttons are disabled, so the range is checked again
  // here: Ctrl+Up in row 0 gives target -1 and does nothing.
  if (row < 0 || target < 0 || target >= list_->count()) return;
  document_.MoveItem(row, target);
  // The entry is taken out before it is inserted, so target is its final row in both directions:
  // moving row 1 down in A, B, C leaves A, C and inserts B at 2.
  list_->insertItem(target, list_->takeItem(row));
  list_->setCurrentRow(target);
  changed_ = true;
  UpdateControlStates();
}

void TRearrangePagesForm::DeleteSelected()
{
  const int row = list_->currentRow();
  if (row < 0 || list_->count() < 2) return;
  if (ShowMessageDialog(UiText("Delete diagram page?").toStdString(), TMsgDlgType::Confirmation, mbYesNo) != mrYes)
    return;
  // The page's ownership passes to removed_, which keeps the page alive until the caller releases
  // it.
  removed_.push_back(document_.Extract(row));
  // takeItem hands the entry to the caller, so it must be deleted here.
  delete list_->takeItem(row);
  // Selects the page above the deleted one, or the new first page when row 0 was deleted. No
  // signal comes if that row is already current, hence the explicit update below.
  list_->setCurrentRow(std::max(0, row - 1));
  changed_ = true;
  UpdateControlStates();
}

void TRearrangePagesForm::RenameSelected()
{
  const int row = list_->currentRow();
  if (row < 0) return;
  TDiagramPage& page = *document_[row];
  const QString caption = rename_->text().remove(QLatin1Char('&'));
  QString title = FromStoredText(page.Title);
  // Asks again until the title can be stored, starting from the previous input. Cancelling returns
  // before the page or the change flag is touched.
  for (;;) {
    std::string typed = title.toStdString();
    if (!AskText(caption.toStdString(), UiText("Page title (empty for auto):").toStdString(), typed)) return;
    title = QString::fromStdString(typed);
    if (ConfirmStorableText(title)) break;
  }
  page.Title = ToStoredText(title);
  list_->item(row)->setText(DisplayName(row));
  changed_ = true;
}

TPageArrangement TRearrangePagesForm::TakeResult()
{
  TPageArrangement result;
  // Without a selection the row is -1, which becomes page 0.
  result.SelectedPage = std::max(0, list_->currentRow());
  result.Changed = changed_;
  result.RemovedPages = std::move(removed_);
  return result;
}

TPageArrangement ArrangePages(TDiagramContainer& document, int currentPage)
{
  TRearrangePagesForm form(document, currentPage);
  // The dialog's return value is not needed, since the edits are already in the document. The
  // result must be taken before the form is destroyed, or the deleted pages would go with it.
  form.exec();
  return form.TakeResult();
}

} // namespace vt
