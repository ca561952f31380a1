// The quick command search: a small window over the main window that lists the commands whose caption
// contains what has been typed, and runs the chosen one. Typing a letter or digit in the main window opens
// it with that character already typed.
#pragma once

#include "services/StyleForm.h"

#include <QList>

class QAction;
class QLineEdit;
class QListWidget;

namespace vt {

class TCommandSearch : public TStyleForm {
  Q_OBJECT
public:
  // commands: every command that can be searched; those without a caption or hidden are left out.
  TCommandSearch(const QList<QAction*>& commands, const QString& typed, QWidget* owner);

  // The captions listed for the current text, in table order.
  QStringList ListedCaptions() const;
  void SetSearchText(const QString& text);
  // Runs the selected command when it is enabled and closes the window.
  void RunSelected();

protected:
  void keyPressEvent(QKeyEvent* event) override;

private:
  void Refill();

  QList<QAction*> commands_;
  QLineEdit* text_;
  QListWidget* list_;
};

// Whether a typed text should open the search: one letter (a character with distinct upper and lower case)
// or digit.
bool OpensCommandSearch(const QString& typed);

} // namespace vt
