/*
 * Joins the canvas tools, the undo commands and the link opener to the Qt window. One event filter
 * receives the canvas frame's mouse and wheel events and the window's key events, translates them
 * into the tools' own types and runs the tools inside Guarded. The tools answer through the host
 * overrides, which largely forward to the members of parts_. A mode change, whether from a command
 * or from a tool, ends in MouseModeChanged, which sets the checks of the commands. frame_ also
 * tells whether the canvas still exists: once it is null, the filter lets everything pass.
 */
#include "editor/canvas/CanvasInteraction.h"

#include "editor/Actions.h"
#include "editor/canvas/CanvasToolsCursors.h"
#include "editor/canvas/CanvasToolsDrawing.h"
#include "editor/canvas/CanvasView.h"
#include "editor/DocumentState.h"
#include "editor/EditorHost.h"
#include "editor/GuardedCommand.h"
#include "editor/StatusBar.h"
#include "editor/ToolBar.h"
#include "editor/UserPrompts.h"
#include "editor/ZoomText.h"
#include "model/PropertyObject.h"
#include "services/DesignerSetup.h"
#include "services/StoredText.h"
#include "services/UiText.h"

#include <QAction>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QProcess>
#include <QScrollBar>
#include <QWheelEvent>

namespace vt {

// The selection box: a dotted rectangle over the canvas, both corners inclusive, that lets the mouse
// through to the canvas below.
class TSelectionBand : public QWidget {
public:
  explicit TSelectionBand(QWidget& canvas) : QWidget(&canvas)
  {
    // While shown, the band covers the whole canvas, so mouse events have to be delivered as if it
    // were not there.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Without a background fill the canvas picture stays visible under the dotted line.
    setAttribute(Qt::WA_NoSystemBackground);
    hide();
  }

  void ShowBand(const TRect& band)
  {
    // A QRect made from two points includes both: Left 10 and Right 20 give a width of 11. The
    // corners may come in reverse order; paintEvent sorts them.
    band_ = QRect(QPoint(band.Left, band.Top), QPoint(band.Right, band.Bottom));
    // The size is taken anew each time because the canvas may have been resized. Starting at the
    // parent's origin, the band's coordinates are the canvas's pixels.
    setGeometry(parentWidget()->rect());
    show();
    update();
  }

protected:
  void paintEvent(QPaintEvent*) override
  {
    QPainter painter(this);
    painter.setPen(QPen(Qt::black, 0, Qt::DotLine));
    // drawRect with a thin pen covers one pixel more than the rectangle's width, hence the -1:
    // width 11 becomes 10 and the line runs from 10 to 20. A band with Left 20 and Right 10 is
    // normalized to the same rectangle.
    painter.drawRect(band_.adjusted(0, 0, -1, -1).normalized());
  }

private:
  QRect band_;
};

namespace {

// The buttons held during the event, as a set of bits. Buttons other than these three are dropped.
uint8_t Buttons(Qt::MouseButtons buttons)
{
  return (buttons & Qt::LeftButton ? cbLeft : 0) | (buttons & Qt::RightButton ? cbRight : 0) |
         (buttons & Qt::MiddleButton ? cbMiddle : 0);
}

// The one button that caused the event; extra buttons, such as back and forward, become cbNone.
TCanvasButton Button(Qt::MouseButton button)
{
  switch (button) {
  case Qt::LeftButton: return cbLeft;
  case Qt::RightButton: return cbRight;
  case Qt::MiddleButton: return cbMiddle;
  default: return cbNone;
  }
}

// Keeps Shift, Alt and Ctrl only. The keypad flag is lost here, so WindowKeyEvent passes it on
// separately.
uint8_t Modifiers(Qt::KeyboardModifiers modifiers)
{
  return (modifiers & Qt::ShiftModifier ? kmShift : 0) | (modifiers & Qt::AltModifier ? kmAlt : 0) |
         (modifiers & Qt::ControlModifier ? kmCtrl : 0);
}

// Qt gives the position in fractions; toPoint rounds to the nearest pixel, so 10.4 becomes 10 and
// 10.6 becomes 11.
TPoint PixelOf(const QMouseEvent& event)
{
  const QPoint p = event.position().toPoint();
  return {p.x(), p.y()};
}

// Indexed directly by TMouseMode from mmEdit to mmMoveCanvas, so the order must follow the enum.
// Draw mode has no entry; its check is kept through drawAction_.
const char* const ModeActions[] = {"MouseEditAction", "ZoomAction", "MoveCanvasAction"};

} // namespace

// As a child of the window this object is deleted with it at the latest, while the band is a child
// of the canvas frame and goes with that.
TCanvasInteraction::TCanvasInteraction(const TCanvasWindowParts& parts)
    : QObject(&parts.Window), parts_(parts), frame_(parts.Canvas.CanvasFrame()), band_(new TSelectionBand(*frame_))
{
  frame_->installEventFilter(this);
  parts_.Window.installEventFilter(this);
  // The window outlives its canvas while it is destroyed; keys that arrive then have no canvas to go to.
  connect(&parts_.Canvas, &QObject::destroyed, this, [this] {
    parts_.Window.removeEventFilter(this);
    // eventFilter tests this before anything else, so no later event reaches the tools through a
    // canvas that is gone.
    frame_ = nullptr;
  });
  ConnectCommands();
  undo_.ClearUndoHistory();
}

TCanvasInteraction::~TCanvasInteraction() = default;

void TCanvasInteraction::ConnectCommands()
{
  TEditorActions& actions = parts_.Actions;
  actions.SetHandler(QStringLiteral("UndoAction"), [this] { Guarded([this] { undo_.Undo(); }); });
  actions.SetHandler(QStringLiteral("RedoAction"), [this] { Guarded([this] { undo_.Redo(); }); });
  for (int mode = mmEdit; mode <= mmMoveCanvas; ++mode) {
    actions.SetHandler(QString::fromLatin1(ModeActions[mode]), [this, mode] {
      // When the mode is already set, this returns without reporting a change, which is why the
      // checks are set explicitly afterwards.
      tools_.SetMouseMode(static_cast<TMouseMode>(mode));
      // A checkable command unchecks itself when chosen again; the mode stays and so does its check.
      MouseModeChanged(tools_.MouseMode());
    });
  }
  for (const TDrawTool& tool : DrawTools()) {
    QAction* action = actions[tool.ActionName];
    // The handler keeps its own copy of the prototype pointer and does not refer back to the
    // loop's tool.
    actions.SetHandler(tool.ActionName, [this, action, prototype = tool.Prototype] {
      ChooseDrawAction(action, prototype);
    });
  }
}

void TCanvasInteraction::ChooseDrawAction(QAction* action, std::shared_ptr<const TBaseObject> prototype)
{
  // The chosen command takes F5 from the previous one, so that F5 repeats the last draw tool.
  if (drawAction_ && drawAction_ != action) {
    // The old shortcut must go first: Qt treats a key shared by two enabled actions as ambiguous
    // and triggers neither.
    drawAction_->setShortcut(QKeySequence());
    drawAction_->setChecked(false);
  }
  // Set before ChooseDrawClass, because the mode change in there calls back into MouseModeChanged,
  // which checks drawAction_.
  drawAction_ = action;
  action->setShortcut(QKeySequence(Qt::Key_F5));
  tools_.ChooseDrawClass(std::move(prototype));
  // Going from one draw tool to another leaves the mode at mmDraw, so SetMouseMode reports nothing
  // and the new command gets its check only here.
  MouseModeChanged(tools_.MouseMode());
}

// The common wrapper for the mouse, wheel, key, Undo and Redo handlers. Qt does not support
// exceptions passing through its event loop, so what a tool raises has to be dealt with at this
// level.
void TCanvasInteraction::Guarded(const std::function<void()>& handler)
{
  RunShowingErrors(parts_.Window, parts_.Prompts, handler);
}

// Returning true consumes the event, so the watched widget does not see it; false lets it go on as
// usual.
bool TCanvasInteraction::eventFilter(QObject* watched, QEvent* event)
{
  if (!frame_) return false;
  if (watched == frame_) return CanvasEvent(event);
  if (watched == &parts_.Window) return WindowKeyEvent(event);
  return false;
}

TPoint TCanvasInteraction::Grid() const { return {parts_.Options.GridX, parts_.Options.GridY}; }

// Mouse and wheel events are consumed whatever the tools make of them. Painting, resizing and
// other types go on to the frame.
bool TCanvasInteraction::CanvasEvent(QEvent* event)
{
  switch (event->type()) {
  case QEvent::MouseButtonPress:
  case QEvent::MouseButtonDblClick:
  case QEvent::MouseMove:
  case QEvent::MouseButtonRelease: {
    auto& mouse = static_cast<QMouseEvent&>(*event);
    // The view's origin follows the scroll bars at the next paint; events are measured against it.
    parts_.Canvas.RepaintIfDirty();
    const TPoint pixel = PixelOf(mouse);
    const TCanvasButton button = Button(mouse.button());
    const uint8_t held = Buttons(mouse.buttons()), modifiers = Modifiers(mouse.modifiers());
    const auto time = static_cast<int64_t>(mouse.timestamp());
    // A click on the canvas takes the keys back from the zoom box or any other control, so that they
    // reach the canvas's keys and the window's shortcuts.
    if (event->type() == QEvent::MouseButtonPress) parts_.Host.TakeFocusFromControls();
    Guarded([&] {
      switch (event->type()) {
      case QEvent::MouseMove:
        tools_.MouseMove(pointer_.Move(View(), Grid(), pixel, held, modifiers, time));
        break;
      case QEvent::MouseButtonRelease:
        // The release is finished before a pending double click runs, so the tools have already
        // dropped the drag origin when a dialog opens.
        tools_.MouseRelease(pointer_.Release(View(), Grid(), pixel, button, held, modifiers, time));
        if (doubleClickPending_ && button == cbLeft) {
          // Cleared before the command runs: a dialog has an event loop of its own, and another
          // release arriving in it must not start the command twice.
          doubleClickPending_ = false;
          tools_.DoubleClick();
        }
        break;
      default:
        // Qt sends a double click in place of the second press (press, release, double click,
        // release), so it is handled as a press too and the last release has its counterpart.
        tools_.MousePress(pointer_.Press(View(), Grid(), pixel, button, held, modifiers, time));
        // The double click's command may open a dialog, which would take the button's release away from
        // the canvas and leave the press unfinished (and page switches refused as if a drag went on); it
        // runs once the release has ended the press.
        doubleClickPending_ = event->type() == QEvent::MouseButtonDblClick && button == cbLeft;
        break;
      }
    });
    return true;
  }
  case QEvent::Wheel: {
    auto& wheel = static_cast<QWheelEvent&>(*event);
    // Only vertical movement counts. Qt reports it in eighths of a degree, which makes 120 for one
    // notch of a common wheel.
    Guarded([&] { tools_.Wheel(wheel.angleDelta().y(), Modifiers(wheel.modifiers())); });
    return true;
  }
  default:
    return false;
  }
}

bool TCanvasInteraction::WindowKeyEvent(QEvent* event)
{
  // Other types go on to the window, among them the ShortcutOverride event that Qt sends before a
  // key press.
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
  auto& key = static_cast<QKeyEvent&>(*event);
  TCanvasKeyEvent canvasKey;
  canvasKey.Key = key.key();
  canvasKey.Modifiers = Modifiers(key.modifiers());
  canvasKey.Keypad = key.modifiers() & Qt::KeypadModifier;
  canvasKey.AutoRepeat = key.isAutoRepeat();
  // Stays false when the tool throws, so a key whose handling failed is not consumed.
  bool handled = false;
  Guarded([&] { handled = event->type() == QEvent::KeyPress ? tools_.KeyPress(canvasKey) : tools_.KeyRelease(canvasKey); });
  return handled;
}

void TCanvasInteraction::RecordUndoStep(const QString& caption, bool refreshTree)
{
  undo_.RecordUndoStep(caption, refreshTree);
  tools_.ChangeRecorded();
}

TDiagramLayer* TCanvasInteraction::ActiveLayer() { return parts_.Host.ActiveLayer(); }

TBaseObject* TCanvasInteraction::ActiveObject() const { return parts_.Host.ActiveObject(); }

void TCanvasInteraction::SetActiveObject(TBaseObject* object) { parts_.Host.SetActiveObject(object); }

void TCanvasInteraction::RefreshObjectTree() { parts_.Host.RefreshObjectTree(); }

int TCanvasInteraction::PageCount() const { return parts_.Host.Document().Count(); }

int TCanvasInteraction::ActivePageIndex() const { return parts_.Host.ActivePageIndex(); }

void TCanvasInteraction::SetActivePage(int index) { parts_.Host.SetActivePage(index); }

const TBaseObject& TCanvasInteraction::DefaultProperties() const { return parts_.DefaultProperties; }

void TCanvasInteraction::TriggerCommand(const QString& name)
{
  // The object commands belong to another part of the editor; until it attaches them they do nothing.
  if (!parts_.Actions.HasHandler(name)) return;
  // A disabled command ignores trigger(); its state may still be the one of the selection before this event.
  parts_.Host.UpdateUiState();
  parts_.Actions[name]->trigger();
}

void TCanvasInteraction::OpenCommandSearch() { parts_.Host.OpenCommandSearch({}); }

void TCanvasInteraction::ShowProperties() { TriggerCommand(QStringLiteral("PropertiesAction")); }

void TCanvasInteraction::EditText() { TriggerCommand(QStringLiteral("EditTextAction")); }

// The folder lets a relative target be resolved beside the document: for /work/a/plan it is
// /work/a, and for a document without a file name it is empty. The vt:: is needed because this
// method hides the free function of the same name, which gets this object as its host.
void TCanvasInteraction::FollowLinkTarget(const std::string& target)
{
  const QString fileName = parts_.State.FileName;
  const QString folder = fileName.isEmpty() ? QString() : QFileInfo(fileName).absolutePath();
  vt::FollowLinkTarget(*this, FromStoredText(target), folder);
}

TDrawContext& TCanvasInteraction::View() { return parts_.Canvas.ViewContext(); }

TSize TCanvasInteraction::CanvasSize() const
{
  const QWidget* frame = parts_.Canvas.CanvasFrame();
  return {frame->width(), frame->height()};
}

void TCanvasInteraction::InvalidateCanvas() { parts_.Host.InvalidateCanvas(); }

void TCanvasInteraction::InvalidateCanvasRect(const TRect& pixels) { parts_.Canvas.InvalidateCanvasRect(pixels); }

void TCanvasInteraction::RepaintIfDirty() { parts_.Canvas.RepaintIfDirty(); }

const THitCanvas& TCanvasInteraction::HitBitmap() const { return parts_.Canvas.HitBitmap(); }

TPoint TCanvasInteraction::ScrollPosition() const
{
  return {parts_.Canvas.ScrollBarX()->value(), parts_.Canvas.ScrollBarY()->value()};
}

void TCanvasInteraction::SetScrollPosition(TPoint position) { parts_.Canvas.SetScrollPosition(position.X, position.Y); }

double TCanvasInteraction::ZoomFactor() const { return parts_.Canvas.ZoomFactor(); }

// The box shows whole percents while the canvas keeps the exact factor: 1/3 appears as 33%, and
// reading that text back would give 0.33.
void TCanvasInteraction::ApplyZoom(double factor)
{
  parts_.Canvas.SetZoomFactor(factor);
  parts_.ZoomBox.setEditText(ZoomPercentText(factor));
}

void TCanvasInteraction::ShowSelectionBand(const TRect& band) { band_->ShowBand(band); }

void TCanvasInteraction::HideSelectionBand() { band_->hide(); }

void TCanvasInteraction::SetStatusText(TCanvasStatusPanel panel, const QString& text)
{
  // The cast requires both enums to list the panels with the same values.
  parts_.StatusBar.SetPanelText(static_cast<TEditorStatusBar::TPanel>(panel), text);
}

void TCanvasInteraction::SetCanvasHint(const QString& hint) { parts_.Canvas.CanvasFrame()->setToolTip(hint); }

void TCanvasInteraction::SetCanvasCursor(TCanvasCursor cursor)
{
  parts_.Canvas.CanvasFrame()->setCursor(CanvasCursor(cursor));
}

void TCanvasInteraction::SetCanvasMenuEnabled(bool enabled)
{
  // With CustomContextMenu the frame only emits customContextMenuRequested, and showing a menu is
  // up to the receiver; with NoContextMenu the signal is not emitted.
  parts_.Canvas.CanvasFrame()->setContextMenuPolicy(enabled ? Qt::CustomContextMenu : Qt::NoContextMenu);
}

void TCanvasInteraction::MouseModeChanged(TMouseMode mode)
{
  for (int m = mmEdit; m <= mmMoveCanvas; ++m) parts_.Actions[QString::fromLatin1(ModeActions[m])]->setChecked(m == mode);
  // Leaving draw mode removes the check but keeps drawAction_ and its F5 shortcut, so the key
  // still returns to the last draw tool.
  if (drawAction_) drawAction_->setChecked(mode == mmDraw);
}

int TCanvasInteraction::UndoDepth() const { return parts_.Options.UndoHistory; }

int TCanvasInteraction::ModifiedCount() const { return parts_.Host.ModifiedCount(); }

void TCanvasInteraction::SetModifiedCount(int count) { parts_.Host.SetModifiedCount(count); }

void TCanvasInteraction::MarkUiStateDirty() { parts_.Host.MarkUiStateDirty(); }

void TCanvasInteraction::SetUndoRedoTexts(const QString& undoText, const QString& redoText)
{
  for (const auto& [name, text] : {std::pair{"UndoAction", undoText}, std::pair{"RedoAction", redoText}}) {
    QAction* action = parts_.Actions[QString::fromLatin1(name)];
    action->setText(text);
    action->setStatusTip(text);
    action->setToolTip(text);
  }
}

bool TCanvasInteraction::Confirm(const QString& question)
{
  // Any result other than mrYes counts as a refusal.
  return parts_.Prompts.Ask(question, TMsgDlgType::Confirmation, mbYesNo) == mrYes;
}

void TCanvasInteraction::ShowError(const QString& message) { parts_.Prompts.ShowError(message); }

// True means that the request was handed to the desktop, not that the target was really opened.
bool TCanvasInteraction::OpenUrl(const QUrl& url) { return QDesktopServices::openUrl(url); }

bool TCanvasInteraction::StartProgram(const QString& program, const QStringList& arguments)
{
  // The program runs independently and outlives the editor. Its arguments go as a list, so spaces
  // in them need no quoting.
  return QProcess::startDetached(program, arguments);
}

QString TCanvasInteraction::ProgramPath() const { return QCoreApplication::applicationFilePath(); }

} // namespace vt
