// The window behind AskText: a prompt, a one-line edit box and OK and Cancel, laid out in dialog units of
// the message font.
#pragma once

#include "services/MessageDialogs.h"
#include "services/StyleForm.h"

class QLineEdit;

namespace vt {

class TInputQueryForm : public TStyleForm {
  Q_OBJECT
public:
  // `width` is the client width in dialog units.
  TInputQueryForm(const QString& caption, const QString& prompt, const QString& text, bool password,
                  TTextChanged onChange, int width, QWidget* owner = nullptr);

  QLineEdit* Edit() const { return edit_; }

private:
  QLineEdit* edit_;
  TTextChanged onChange_;
};

} // namespace vt
