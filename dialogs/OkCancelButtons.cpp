/*
 * Builds the button box with one accepting and one rejecting button and routes its two signals to
 * the dialog's accept and reject, which are virtual, so a form that overrides accept gets its own
 * version called.
 */
#include "dialogs/OkCancelButtons.h"

#include "services/UiText.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

namespace vt {

QDialogButtonBox* OkCancelButtons(QDialog& dialog)
{
  auto* buttons = new QDialogButtonBox(&dialog);
  QPushButton* ok = buttons->addButton(UiText("OK"), QDialogButtonBox::AcceptRole);
  ok->setObjectName(QStringLiteral("OKButton"));
  ok->setDefault(true);
  buttons->addButton(UiText("Cancel"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("CancelButton"));
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  return buttons;
}

} // namespace vt
