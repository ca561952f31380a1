/*
 * Filters a fixed set of actions by typed text and triggers the one chosen. The constructor keeps
 * the visible, captioned actions; each change of the text rebuilds the list from them, and Enter
 * or activating a row ends in RunSelected. Rows point back to their actions, which must outlive
 * the window.
 */
#include "editor/CommandSearch.h"

#include "editor/Actions.h"
#include "services/UiText.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

namespace vt {

bool OpensCommandSearch(const QString& typed)
{
  if (typed.size() != 1) return false;
  const QChar c = typed[0];
  // Letters are told by case: "a" differs from "A" and passes, while "+" is the same both ways and
  // does not.
  return c.isDigit() || c.toUpper() != c.toLower();
}

TCommandSearch::TCommandSearch(const QList<QAction*>& commands, const QString& typed, QWidget* owner)
    : TStyleForm(owner), text_(new QLineEdit(this)), list_(new QListWidget(this))
{
  setObjectName(QStringLiteral("CommandSearch"));
  setWindowTitle(UiText("Find command"));
  setAttribute(Qt::WA_DeleteOnClose);
  for (QAction* command : commands) {
    if (command->isVisible() && !PlainCaption(command->text()).isEmpty()) commands_.append(command);
  }
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text_);
  layout->addWidget(list_);
  connect(text_, &QLineEdit::textChanged, this, [this] { Refill(); });
  connect(list_, &QListWidget::itemActivated, this, [this] { RunSelected(); });
  connect(text_, &QLineEdit::returnPressed, this, [this] { RunSelected(); });
  text_->setText(typed);
  // Needed when typed is empty: setText then changes nothing, textChanged stays silent and the
  // list would remain unfilled.
  Refill();
  resize(320, 360);
}

void TCommandSearch::Refill()
{
  list_->clear();
  const QString typed = text_->text().trimmed();
  for (QAction* command : commands_) {
    const QString caption = PlainCaption(command->text());
    if (!caption.contains(typed, Qt::CaseInsensitive)) continue;
    const QString keys = command->shortcut().toString(QKeySequence::NativeText);
    // The tab divides caption from shortcut; ListedCaptions cuts the text there.
    auto* item = new QListWidgetItem(command->icon(), keys.isEmpty() ? caption : caption + QLatin1Char('\t') + keys);
    item->setData(Qt::UserRole, QVariant::fromValue(static_cast<QObject*>(command)));
    if (!command->isEnabled()) item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
    list_->addItem(item);
  }
  // Preselects the first enabled row, so that Enter in the text box runs the best match at hand
  // without a move into the list.
  for (int i = 0; i < list_->count(); ++i) {
    if (list_->item(i)->flags() & Qt::ItemIsEnabled) {
      list_->setCurrentRow(i);
      break;
    }
  }
}

QStringList TCommandSearch::ListedCaptions() const
{
  QStringList captions;
  for (int i = 0; i < list_->count(); ++i) captions.append(list_->item(i)->text().section(QLatin1Char('\t'), 0, 0));
  return captions;
}

void TCommandSearch::SetSearchText(const QString& text) { text_->setText(text); }

void TCommandSearch::RunSelected()
{
  QListWidgetItem* item = list_->currentItem();
  auto* command = item ? qobject_cast<QAction*>(item->data(Qt::UserRole).value<QObject*>()) : nullptr;
  if (!command || !command->isEnabled()) return;
  // The window goes first, so that the command finds the main window active.
  close();
  // command was read from the row before closing, and no member is used from here on, as the
  // window deletes itself once closed.
  command->trigger();
}

void TCommandSearch::keyPressEvent(QKeyEvent* event)
{
  // Up and down move through the list while the typing goes on in the text box.
  if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
    QCoreApplication::sendEvent(list_, event);
    return;
  }
  TStyleForm::keyPressEvent(event);
}

} // namespace vt
