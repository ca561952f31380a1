// The window that asks the user to support the program, with a link to the support page and the choice
// whether it appears at every start.
#pragma once

#include "services/StyleForm.h"

class QCheckBox;

namespace vt {

class TSupportReminder : public TStyleForm {
  Q_OBJECT
public:
  TSupportReminder(const QString& applicationTitle, bool showAtStart, QWidget* owner);
  bool ShowAtStart() const;

private:
  QCheckBox* showAtStart_;
};

} // namespace vt
