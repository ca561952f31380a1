/*
 * Lists the given captions, each with its format stored out of sight in the item, and returns the
 * format of the selected one. ChoosePasteFormat answers without a window when there are no
 * entries; otherwise it runs the form and reads the selection only after it was accepted.
 */
#include "dialogs/PasteSpecial.h"

#include "dialogs/OkCancelButtons.h"
#include "services/UiText.h"

#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>

namespace vt {

namespace {

constexpr int FormatRole = Qt::UserRole;

} // namespace

TPasteSpecialForm::TPasteSpecialForm(const std::vector<TPasteEntry>& entries, QWidget* owner) : TStyleForm(owner)
{
  setObjectName(QStringLiteral("PasteSpecialForm"));
  setWindowTitle(UiText("Paste special"));
  auto* label = new QLabel(UiText("Select clipboard format:"), this);
  label->setObjectName(QStringLiteral("FormatLabel"));
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("FormatListBox"));
  list_->setFrameShape(QFrame::StyledPanel);
  label->setBuddy(list_);
  for (const TPasteEntry& entry : entries) {
    auto* item = new QListWidgetItem(entry.Caption, list_);
    // SelectedFormat reads this back, so the caption can be any text, even one shared by several
    // entries.
    item->setData(FormatRole, entry.Format);
  }
  if (list_->count() > 0) list_->setCurrentRow(0);

  QDialogButtonBox* buttons = OkCancelButtons(*this);
  connect(list_, &QListWidget::itemDoubleClicked, this, [this] {
    // accept needs a current item here, so a double click cannot close the dialog without a format
    // to return.
    if (list_->currentItem()) accept();
  });

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  layout->addWidget(list_, 1);
  layout->addWidget(buttons);
  resize(280, 220);
  list_->setFocus();
}

std::optional<QString> TPasteSpecialForm::SelectedFormat() const
{
  const QListWidgetItem* item = list_->currentItem();
  if (!item) return std::nullopt;
  return item->data(FormatRole).toString();
}

std::optional<QString> ChoosePasteFormat(const std::vector<TPasteEntry>& entries)
{
  if (entries.empty()) return std::nullopt;
  TPasteSpecialForm form(entries);
  if (form.exec() != QDialog::Accepted) return std::nullopt;
  return form.SelectedFormat();
}

} // namespace vt
