/*
 * Builds the tool bar from the editor's actions and adds controls that plain actions cannot
 * provide: an editable zoom box, a separately enabled Save button and buttons that report wheel
 * turns. Clicks go back to the actions through trigger, while zoom texts, focus changes and wheel
 * turns leave as signals for the owner to handle. Widgets appear in the order in which the
 * constructor adds them.
 */
#include "editor/ToolBar.h"

#include "editor/Actions.h"
#include "services/UiText.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QWheelEvent>

namespace vt {

namespace {

// Each name serves twice: it finds the action and, with "Action" replaced by "Button", names the
// button, so it has to contain that word.
constexpr const char* PropertyButtonActions[] = {"LineWidthAction", "CornerRadiusAction", "LineColorAction",
                                                 "FillColorAction", "TextColorAction",   "LineStartAction",
                                                 "LineEndAction"};

} // namespace

TZoomBox::TZoomBox(QWidget* parent) : QComboBox(parent)
{
  setObjectName(QStringLiteral("ZoomBox"));
  setEditable(true);
  // A typed zoom is applied but does not join the list of choices.
  setInsertPolicy(QComboBox::NoInsert);
  setToolTip(UiText("Zoom"));
  setStatusTip(UiText("Zoom"));
  addItems({"25%", "50%", "75%", "100%", "150%", "200%", "400%", "800%"});
  // Without a completer, Enter reaches only returnPressed and a chosen item only textActivated, so the
  // text is applied once.
  setCompleter(nullptr);
  connect(this, &QComboBox::textActivated, this, &TZoomBox::ZoomTextChosen);
  connect(lineEdit(), &QLineEdit::returnPressed, this, [this] { Q_EMIT ZoomTextChosen(currentText()); });
}

void TZoomBox::keyPressEvent(QKeyEvent* event)
{
  // Escape is not passed on to the combo box; its only effect here is the signal.
  if (event->key() == Qt::Key_Escape) {
    Q_EMIT FocusLeaveRequested();
    return;
  }
  QComboBox::keyPressEvent(event);
}

void TZoomBox::focusInEvent(QFocusEvent* event)
{
  QComboBox::focusInEvent(event);
  Q_EMIT FocusEntered();
}

TPropertyButton::TPropertyButton(QWidget* parent) : QPushButton(parent) {}

// Collects small turns until they fill a notch: three events of 50 make 150, which gives one
// signal and leaves 30. One event of -240 gives two signals of -1. Turning back first uses up the
// remainder, so 60 followed by -120 leaves -60 and gives none.
void TPropertyButton::wheelEvent(QWheelEvent* event)
{
  constexpr int Notch = 120;
  pendingDelta_ += event->angleDelta().y();
  while (pendingDelta_ >= Notch || pendingDelta_ <= -Notch) {
    const int direction = pendingDelta_ > 0 ? 1 : -1;
    // Reduced before the signal, so that a handler causing another wheel event meets an up-to-date
    // remainder.
    pendingDelta_ -= direction * Notch;
    Q_EMIT WheelTurned(direction);
  }
  // Accepted even below a full notch, so that the event does not go on to the parent widget.
  event->accept();
}

TEditorToolBar::TEditorToolBar(TEditorActions& actions, QMenu* recentFilesMenu, QWidget* parent)
    : QToolBar(parent), zoomBox_(new TZoomBox(this)), saveButton_(new QToolButton(this))
{
  setObjectName(QStringLiteral("ToolBar1"));
  setMovable(false);
  addAction(actions["NewAction"]);

  auto* openButton = new QToolButton(this);
  openButton->setDefaultAction(actions["OpenAction"]);
  // The button does not take ownership of the menu, which has to stay alive elsewhere.
  openButton->setMenu(recentFilesMenu);
  openButton->setPopupMode(QToolButton::MenuButtonPopup);
  addWidget(openButton);

  // Not bound to the action, so that its enabled state can differ from the command's.
  QAction* save = actions["SaveAction"];
  saveButton_->setObjectName(QStringLiteral("SaveButton"));
  saveButton_->setIcon(save->icon());
  saveButton_->setToolTip(save->toolTip());
  saveButton_->setStatusTip(save->statusTip());
  saveButton_->setAutoRaise(true);
  // Starts disabled and follows no action; the owner switches it through SaveButton().
  saveButton_->setEnabled(false);
  connect(saveButton_, &QToolButton::clicked, save, &QAction::trigger);
  addWidget(saveButton_);

  addSeparator();
  for (const char* name : {"CutAction", "CopyAction", "PasteAction"}) addAction(actions[name]);
  addSeparator();
  for (const char* name : {"UndoAction", "RedoAction"}) addAction(actions[name]);
  addSeparator();
  addWidget(zoomBox_);
  for (const char* name : {"ZoomAction", "MoveCanvasAction", "MouseEditAction"}) addAction(actions[name]);
  addSeparator();
  for (const char* name : {"DrawLineAction", "DrawArrowAction", "DrawConnectorAction", "DrawCurveAction",
                           "DrawTextAction", "DrawRectangleAction", "DrawEllipseAction"}) {
    addAction(actions[name]);
  }
  addSeparator();
  // Framed push buttons, so that they show as buttons around their glyphs.
  for (const char* name : PropertyButtonActions) {
    QAction* action = actions[name];
    auto* button = new TPropertyButton(this);
    button->setObjectName(QString::fromLatin1(name).replace(QStringLiteral("Action"), QStringLiteral("Button")));
    button->setFixedSize(23, 22);
    // A click leaves the keyboard focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolTip(action->toolTip());
    button->setStatusTip(action->statusTip());
    // The changed signal reports only later changes, so the present state is copied first. Tool
    // tip and status tip are copied once and do not follow the action.
    button->setEnabled(action->isEnabled());
    connect(action, &QAction::changed, button, [button, action] { button->setEnabled(action->isEnabled()); });
    connect(button, &QPushButton::clicked, action, &QAction::trigger);
    addWidget(button);
  }
}

// Repeats the constructor's renaming, so "LineWidthAction" finds "LineWidthButton"; the result is
// null when no property button has the name. The copy is needed because replace changes the string
// in place.
TPropertyButton* TEditorToolBar::PropertyButton(const QString& actionName) const
{
  QString buttonName = actionName;
  return findChild<TPropertyButton*>(buttonName.replace(QStringLiteral("Action"), QStringLiteral("Button")));
}

} // namespace vt
