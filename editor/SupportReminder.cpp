/*
 * Builds the window's widgets from top to bottom in one vertical layout: message, link, check box
 * and OK button. The caller passes in the check box's starting state and asks ShowAtStart for the
 * result; nothing here stores it in the settings.
 */
#include "editor/SupportReminder.h"

#include "services/BuildSettings.h"
#include "services/LinkLabel.h"
#include "services/UiText.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

namespace vt {

TSupportReminder::TSupportReminder(const QString& applicationTitle, bool showAtStart, QWidget* owner)
    : TStyleForm(owner), showAtStart_(new QCheckBox(UiText("Show this message on startup"), this))
{
  setObjectName(QStringLiteral("SupportReminder"));
  setWindowTitle(UiTextFormat("Please support %s", applicationTitle));
  SetThemedBackground(true);
  auto* layout = new QVBoxLayout(this);
  auto* text = new QLabel(UiTextFormat("%s is free to use. If it helps you in your work, please consider supporting "
                                   "its further development.",
                                   applicationTitle),
                          this);
  text->setWordWrap(true);
  layout->addWidget(text);
  auto* link = new QLabel(UiText("Click here to see how"), this);
  MakeLinkLabel(*link, SupportWebAddress());
  layout->addWidget(link);
  showAtStart_->setChecked(showAtStart);
  layout->addWidget(showAtStart_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);
}

// Reads the live check box, so the answer is the same however the window was closed, and it must
// be asked while the window still exists.
bool TSupportReminder::ShowAtStart() const { return showAtStart_->isChecked(); }

} // namespace vt
