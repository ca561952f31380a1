/*
 * Shows the claimed orphans as a list from which the user recovers one, discards some or leaves
 * them for later. The rows follow the order of the caller's vector, so a row number is also an
 * index into it. Both actions take the selected row, act on its orphan and then erase that from
 * the vector. Recovering closes the window, while discarding fills the list again until nothing is
 * left. Orphans still in the vector when the window closes keep their claims until the caller lets
 * go of them.
 */
#include "editor/recovery/RecoveryWindow.h"

#include "services/UiText.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vt {

namespace {

// The note of a crash, with the choice to send a report about it.
QWidget* CrashNoteBox(const std::string& note, QWidget* parent)
{
  auto* box = new QWidget(parent);
  auto* icon = new QLabel(box);
  icon->setPixmap(box->style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, box).pixmap(32, 32));
  auto* message = new QLabel(UiText(CrashReportMessage), box);
  message->setWordWrap(true);
  auto* send = new QPushButton(UiText("Send bug report..."), box);
  // The lambda keeps its own copy of note, because a click comes after this function has returned.
  QObject::connect(send, &QPushButton::clicked, box, [send, note] {
    OfferCrashReport(note);
    send->setEnabled(false);  // a note is offered once
  });
  auto* layout = new QHBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(icon, 0, Qt::AlignTop);
  layout->addWidget(message, 1);
  layout->addWidget(send, 0, Qt::AlignTop);
  return box;
}

} // namespace

// The path is empty for a document never saved, but also when the copy's entry could not be read;
// both appear as a new diagram. Otherwise only the last part is shown: "/plans/a.vtl" gives
// "a.vtl".
QString RecoveryDocumentName(const TRecoveryEntry& entry)
{
  return entry.FilePath.isEmpty() ? UiText("New diagram") : QFileInfo(entry.FilePath).fileName();
}

QString RecoveryOriginalPath(const TRecoveryEntry& entry)
{
  return entry.FilePath.isEmpty() ? UiText("Not saved yet") : entry.FilePath;
}

TRecoveryWindow::TRecoveryWindow(std::vector<TRecoveryOrphan>& orphans, const TRecoveryFolder& folder,
                                 TRecover recover, const std::string& crashNote, QWidget* owner)
    : TStyleForm(owner), orphans_(orphans), folder_(folder), recover_(std::move(recover))
{
  setObjectName(QStringLiteral("RecoveryWindow"));
  setWindowTitle(UiText("Recover documents"));
  setSizeGripEnabled(true);

  auto* layout = new QVBoxLayout(this);
  if (!crashNote.empty()) layout->addWidget(CrashNoteBox(crashNote, this));
  auto* intro = new QLabel(UiText("These documents had changes that were not saved when Vantrel last ended. Recover "
                                  "opens the selected one in this window; what is neither recovered nor "
                                  "discarded is offered again at the next start."),
                           this);
  intro->setWordWrap(true);
  layout->addWidget(intro);

  list_ = new QTreeWidget(this);
  list_->setObjectName(QStringLiteral("RecoveryList"));
  list_->setRootIsDecorated(false);
  list_->setHeaderLabels({UiText("Document"), UiText("File"), UiText("Saved")});
  list_->header()->setStretchLastSection(false);
  // The path column takes the width that the other two leave, so the stretching of the last column
  // is turned off.
  list_->header()->setSectionResizeMode(1, QHeaderView::Stretch);
  list_->setMinimumSize(560, 160);
  layout->addWidget(list_, 1);

  recoverButton_ = new QPushButton(UiText("&Recover"), this);
  discardButton_ = new QPushButton(UiText("&Discard"), this);
  auto* later = new QPushButton(UiText("&Later"), this);
  recoverButton_->setDefault(true);
  connect(recoverButton_, &QPushButton::clicked, this, [this] { RecoverSelected(); });
  connect(discardButton_, &QPushButton::clicked, this, [this] { DiscardSelected(); });
  connect(later, &QPushButton::clicked, this, &QDialog::reject);
  connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] { RecoverSelected(); });
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(recoverButton_);
  buttons->addWidget(discardButton_);
  buttons->addWidget(later);
  layout->addLayout(buttons);

  // Fill also enables or disables the two action buttons, so it can run only once they exist.
  Fill();
  list_->setFocus();
}

// Makes all rows anew from the vector, which keeps row numbers and indexes equal after an orphan
// is erased. The selection goes back to the first row.
void TRecoveryWindow::Fill()
{
  list_->clear();
  const QLocale locale;
  for (const TRecoveryOrphan& orphan : orphans_) {
    // An unknown time gives an empty cell; a known one is turned from UTC to local time.
    const QString saved =
        orphan.Entry.Saved.isValid() ? locale.toString(orphan.Entry.Saved.toLocalTime(), QLocale::ShortFormat) : QString();
    auto* item = new QTreeWidgetItem(list_, {RecoveryDocumentName(orphan.Entry), RecoveryOriginalPath(orphan.Entry), saved});
    item->setToolTip(1, item->text(1));
  }
  list_->resizeColumnToContents(0);
  list_->resizeColumnToContents(2);
  if (list_->topLevelItemCount() > 0) list_->setCurrentItem(list_->topLevelItem(0));
  recoverButton_->setEnabled(!orphans_.empty());
  discardButton_->setEnabled(!orphans_.empty());
}

int TRecoveryWindow::SelectedRow() const
{
  // An empty list has no current item; -1 then tells both actions to do nothing.
  QTreeWidgetItem* item = list_->currentItem();
  return item ? list_->indexOfTopLevelItem(item) : -1;
}

void TRecoveryWindow::RecoverSelected()
{
  const int row = SelectedRow();
  if (row < 0) return;
  // When the callback returns false, the orphan stays in the vector and the window stays open, so
  // the user can try again or choose another.
  if (!recover_(orphans_[row])) return;
  orphans_.erase(orphans_.begin() + row);
  accept();
}

void TRecoveryWindow::DiscardSelected()
{
  const int row = SelectedRow();
  if (row < 0) return;
  // The orphan is moved into Discard, which deletes its files while the lock is still held. The
  // emptied element left behind must then be erased, or it would show up as a row.
  folder_.Discard(std::move(orphans_[row]));
  orphans_.erase(orphans_.begin() + row);
  if (orphans_.empty()) {
    accept();
  } else {
    Fill();
  }
}

} // namespace vt
