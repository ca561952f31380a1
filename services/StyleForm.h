// TStyleForm, the base of every dialog of the program, and the services every dialog uses: message boxes,
// the text prompt, the file dialogs and the handling of unexpected errors (included below).
//
// A styled window finds its owner when it is made (the active modal window, else the active main window),
// is translated when it is first shown, and can paint the shared dialog background that the main window
// registers.
#pragma once

#include "services/ErrorReport.h"
#include "services/FileDialogs.h"
#include "services/MessageDialogs.h"

#include <QDialog>
#include <QPixmap>

#include <functional>

class QPainter;

namespace vt {

// The owner of a new window when its caller names none: the active modal window, else the top-level
// window that is active, else none.
QWidget* DefaultOwnerWindow();

// Translates the texts of a window; installed by the user-interface translation. Every styled window
// passes through it once, just before it is first shown.
using TWindowTranslator = std::function<void(QWidget& window)>;
void SetWindowTranslator(TWindowTranslator translator);

// Paints the shared dialog background at the given size; registered by the main window.
using TDialogBackgroundPainter = std::function<void(QPainter& painter, const QSize& size)>;
void SetDialogBackgroundPainter(TDialogBackgroundPainter painter);

// The font of message boxes and prompts.
QFont MessageFont();

class TStyleForm : public QDialog {
  Q_OBJECT
public:
  // Without an owner the window takes DefaultOwnerWindow().
  explicit TStyleForm(QWidget* owner = nullptr);

  // The window paints the shared dialog background (when a painter is registered) under its controls.
  void SetThemedBackground(bool themed);
  bool ThemedBackground() const { return themedBackground_; }

protected:
  // Every event handler of the window runs guarded: what it throws is reported, never passed to Qt.
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  bool translated_ = false;
  bool themedBackground_ = false;
  // Made at the client size on first paint, dropped on every resize.
  QPixmap backgroundImage_;
};

} // namespace vt
