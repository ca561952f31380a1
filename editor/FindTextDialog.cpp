/*
 * Builds the controls of the find window and turns a press of its button into a signal that
 * carries no data; the receiver reads the text and the check box through the getters at that
 * moment. The window is not modal, so the diagram can be worked on between two presses.
 */
#include "editor/FindTextDialog.h"

#include "services/UiText.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vt {

TFindTextDialog::TFindTextDialog(QWidget* owner)
    : TStyleForm(owner), text_(new QLineEdit(this)), matchCase_(new QCheckBox(UiText("Match &case"), this)),
      findNext_(new QPushButton(UiText("&Find next"), this))
{
  setObjectName(QStringLiteral("FindDialog"));
  setWindowTitle(UiText("Find"));
  setModal(false);
  setSizeGripEnabled(false);

  auto* label = new QLabel(UiText("Fi&nd what:"), this);
  // The buddy makes the label's mnemonic key move the focus to the text box.
  label->setBuddy(text_);
  text_->setObjectName(QStringLiteral("FindText"));
  text_->setMinimumWidth(200);
  matchCase_->setObjectName(QStringLiteral("MatchCase"));
  findNext_->setObjectName(QStringLiteral("FindNext"));
  // As the default button it is also pressed by Enter in the text box.
  findNext_->setDefault(true);
  // The box starts empty and textChanged fires only on a change, so the first state is set by
  // hand.
  findNext_->setEnabled(false);
  auto* cancel = new QPushButton(UiText("Cancel"), this);
  cancel->setObjectName(QStringLiteral("Cancel"));

  auto* layout = new QGridLayout(this);
  layout->addWidget(label, 0, 0);
  layout->addWidget(text_, 0, 1);
  layout->addWidget(matchCase_, 1, 0, 1, 2);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(findNext_);
  buttons->addWidget(cancel);
  buttons->addStretch();
  // The button column spans all three rows. Row 2 holds nothing else and takes the spare height,
  // which keeps the text and the check box at the top.
  layout->addLayout(buttons, 0, 2, 3, 1);
  layout->setRowStretch(2, 1);

  // An empty text would match every text object, also those without text.
  connect(text_, &QLineEdit::textChanged, this, [this](const QString& text) { findNext_->setEnabled(!text.isEmpty()); });
  connect(findNext_, &QPushButton::clicked, this, &TFindTextDialog::FindNextClicked);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString TFindTextDialog::SearchText() const { return text_->text(); }

bool TFindTextDialog::MatchCase() const { return matchCase_->isChecked(); }

} // namespace vt
