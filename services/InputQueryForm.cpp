/*
 * Shows a one-line text prompt and hands back what was typed. The constructor stacks label, edit
 * box and buttons, each row starting where the one above ends, so a row must have its final
 * geometry before the next is placed. AskText blocks in exec() until accept or reject closes the
 * form, then reads the edit box.
 */
#include "services/InputQueryForm.h"

#include "services/DialogUnits.h"
#include "services/UiText.h"

#include "foundation/TextFormat.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace vt {

TInputQueryForm::TInputQueryForm(const QString& caption, const QString& prompt, const QString& text,
                                 bool password, TTextChanged onChange, int width, QWidget* owner)
    : TStyleForm(owner), onChange_(std::move(onChange))
{
  setWindowTitle(caption);
  setFont(MessageFont());
  // The units are taken from the form's font, so the font has to be set before this line.
  const TDialogUnits units(font());
  // A box narrower than its two buttons and margins would overlap them.
  const int clientWidth = std::max(units.X(std::max(width, 2 * 50 + 4 + 16)), 1);

  auto* label = new QLabel(prompt, this);
  label->setTextFormat(Qt::PlainText);
  label->move(units.X(8), units.Y(8));
  label->adjustSize();

  edit_ = new QLineEdit(text, this);
  edit_->setEchoMode(password ? QLineEdit::Password : QLineEdit::Normal);
  // QRect::bottom() is the last row inside the rectangle, so the + 1 gives the first free row
  // below the label.
  const int editTop = label->geometry().bottom() + 1 + units.Y(3);
  edit_->setGeometry(units.X(8), editTop, clientWidth - 2 * units.X(8), edit_->sizeHint().height());
  edit_->selectAll();
  label->setBuddy(edit_);
  // textEdited is emitted for the user's edits only, so text set by code would not reach the
  // callback.
  if (onChange_)
    connect(edit_, &QLineEdit::textEdited, this, [this](const QString& edited) { onChange_(edited.toStdString()); });

  const int buttonTop = edit_->geometry().bottom() + 1 + units.Y(9);
  const int buttonWidth = units.X(50), buttonHeight = units.Y(14);
  const int centre = clientWidth / 2;
  auto* ok = new QPushButton(UiText("OK"), this);
  // The gap of 4 units is split evenly, 2 on each side of the centre line.
  ok->setGeometry(centre - units.X(2) - buttonWidth, buttonTop, buttonWidth, buttonHeight);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  auto* cancel = new QPushButton(UiText("Cancel"), this);
  cancel->setGeometry(centre + units.X(2), buttonTop, buttonWidth, buttonHeight);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  edit_->setFocus();
  setFixedSize(clientWidth, buttonTop + buttonHeight + units.Y(8));
}

bool AskText(std::string_view caption, std::string_view prompt, std::string& text, bool password,
             const TTextChanged& onChange, int width)
{
  TInputQueryForm form(ToQString(caption), ToQString(prompt), QString::fromStdString(text), password, onChange, width);
  // On Cancel `text` keeps its old value, even though onChange may already have reported edits.
  if (form.exec() != QDialog::Accepted) return false;
  text = form.Edit()->text().toStdString();
  return true;
}

} // namespace vt
