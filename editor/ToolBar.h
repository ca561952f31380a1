// The tool bar: file and clipboard commands, undo, the zoom box with the mouse modes, the drawing tools
// and the seven property buttons.
#pragma once

#include <QComboBox>
#include <QPushButton>
#include <QToolBar>

#include <functional>

class QMenu;
class QToolButton;

namespace vt {

class TEditorActions;

// The editable zoom box. Choosing an item or pressing Enter applies the text; Escape gives the focus back
// to the window.
class TZoomBox : public QComboBox {
  Q_OBJECT
public:
  explicit TZoomBox(QWidget* parent);

Q_SIGNALS:
  void ZoomTextChosen(const QString& text);
  void FocusEntered();
  void FocusLeaveRequested();

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
};

// A property button: a framed 23 x 22 button with a program-painted glyph that also tells when the mouse
// wheel turns over it, one signal per notch (+1 forward, -1 backward).
class TPropertyButton : public QPushButton {
  Q_OBJECT
public:
  explicit TPropertyButton(QWidget* parent);

Q_SIGNALS:
  void WheelTurned(int direction);

protected:
  void wheelEvent(QWheelEvent* event) override;

private:
  int pendingDelta_ = 0;  // what high-resolution wheels have turned towards the next notch
};

class TEditorToolBar : public QToolBar {
  Q_OBJECT
public:
  TEditorToolBar(TEditorActions& actions, QMenu* recentFilesMenu, QWidget* parent);

  TZoomBox* ZoomBox() const { return zoomBox_; }
  // The Save button follows the modification state, while the Save command stays available.
  QToolButton* SaveButton() const { return saveButton_; }
  TPropertyButton* PropertyButton(const QString& actionName) const;

private:
  TZoomBox* zoomBox_;
  QToolButton* saveButton_;
};

} // namespace vt
