// The find dialog: a small window beside the main window that stays open while the user searches, with
// the text to find, the match case choice and "Find next". Find next is available only while there is
// text to find. The window only asks; the search itself is the find command's (FindTextCommand.h).
#pragma once

#include "services/StyleForm.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace vt {

class TFindTextDialog : public TStyleForm {
  Q_OBJECT
public:
  explicit TFindTextDialog(QWidget* owner);

  QString SearchText() const;
  bool MatchCase() const;
  QLineEdit* TextBox() const { return text_; }
  QCheckBox* MatchCaseBox() const { return matchCase_; }
  QPushButton* FindNextButton() const { return findNext_; }

Q_SIGNALS:
  void FindNextClicked();

private:
  QLineEdit* text_;
  QCheckBox* matchCase_;
  QPushButton* findNext_;
};

} // namespace vt
