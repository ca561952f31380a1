// The view side of the main window: what is active, the zoom, the canvas and the command states.
#include "editor/MainWindow.h"

#include "editor/Actions.h"
#include "editor/canvas/CanvasInteraction.h"
#include "editor/canvas/CanvasView.h"
#include "editor/CommandSearch.h"
#include "editor/CommandStates.h"
#include "editor/GuardedCommand.h"
#include "editor/ObjectTree.h"
#include "editor/StatusBar.h"
#include "editor/ToolBar.h"
#include "editor/UserPrompts.h"
#include "editor/ZoomText.h"
#include "editor/recovery/AutoSave.h"
#include "foundation/Errors.h"
#include "services/SettingsKeys.h"
#include "services/StoredText.h"
#include "services/UiText.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QToolButton>

namespace vt {

namespace {

// The layer commands by the layer index they stand for.
QString LayerActionName(int index)
{
  // An index without a command here gives an empty name. SetActiveLayer tests for that before it
  // looks up an action.
  switch (index) {
  case GlobalStencilLayerIndex: return QStringLiteral("EditStencilAction");
  case 0: return QStringLiteral("EditLayer1Action");
  case 1: return QStringLiteral("EditLayer2Action");
  case 2: return QStringLiteral("EditLayer3Action");
  default: return {};
  }
}

// A new view starts a little above and left of the page's corner.
constexpr int InitialScrollPosition = -8;

} // namespace

void TMainForm::ConnectViewCommands()
{
  TZoomBox* zoomBox = toolBar_->ZoomBox();
  // ApplyZoomText throws again when it can't read the text, so a choice from the box has to go
  // through RunGuarded.
  connect(zoomBox, &TZoomBox::ZoomTextChosen, this,
          [this](const QString& text) { RunGuarded([&] { ApplyZoomText(text); }); });
  connect(zoomBox, &TZoomBox::FocusLeaveRequested, this, [this] { TakeFocusFromControls(); });
  // Nothing stays selected while the zoom box has the focus.
  connect(zoomBox, &TZoomBox::FocusEntered, this, [this] {
    if (TDiagramLayer* layer = ActiveLayer()) layer->DeselectAll();
    SetActiveObject(nullptr);
    // SetActiveObject returns early when nothing was active, so the canvas is invalidated here to
    // show the cleared selection in that case too.
    InvalidateCanvas();
  });
  // Rebuilding at each opening keeps the page titles, their number and the check mark current
  // without tracking changes to the document.
  connect(menus_.PageMenu, &QMenu::aboutToShow, this, [this] { RebuildPageMenu(); });
}

void TMainForm::RunGuarded(const std::function<void()>& command) { RunShowingErrors(*this, *prompts_, command); }

void TMainForm::SetActiveObject(TBaseObject* object)
{
  // This comes before the early return, so an object that is already active but has lost its
  // selection mark gets it back. The mark of the object that was active before is left to the
  // caller.
  if (object) object->Selected = true;
  if (object == state_.ActiveObject) return;
  state_.ActiveObject = object;
  // The tree selects the node with its own selection handler switched off, so this doesn't come
  // back here as a choice by the user.
  objectTree_->SelectObjectNode(object);
  MarkUiStateDirty();
  InvalidateCanvas();
  UpdatePropertyButtons();
}

void TMainForm::SetActivePage(int index)
{
  // ResetView relies on this test: it sets the index to -1 first, because asking for the page
  // already active does nothing.
  if (index == state_.ActivePageIndex || interaction_->DragInProgress()) return;
  state_.ActivePageIndex = index;
  TDrawContext& view = canvas_->ViewContext();
  view.PageIndex = index;
  view.Document = &state_.Document();
  const TDiagramPage* page = state_.ActivePage();
  // Without a page at this index, the index and the view context are already updated, but layer,
  // status bar and scroll ranges stay as they were.
  if (!page) return;
  if (const int layer = InitialLayerIndex(*page); layer >= 0) SetActiveLayer(layer);
  statusBar_->SetPanelText(TEditorStatusBar::PagePanel, FromStoredText(page->GetTitle(index)));
  UpdateScrollRanges();
}

void TMainForm::SetActiveLayer(int index)
{
  // A drag works on objects of the active layer until the button goes up.
  if (interaction_->DragInProgress()) return;
  // Unchecking the old command before checking the new one also works when both are the same: the
  // command ends up checked.
  if (const QString previous = LayerActionName(state_.ActiveLayerIndex); !previous.isEmpty()) {
    (*actions_)[previous]->setChecked(false);
  }
  TakeFocusFromControls();
  SetActiveObject(nullptr);
  // The index must be set before the steps below, since the status bar text and the object tree
  // are made from the layer now active.
  state_.ActiveLayerIndex = index;
  if (const QString current = LayerActionName(index); !current.isEmpty()) (*actions_)[current]->setChecked(true);
  interaction_->ActiveLayerChanged();
  // Objects here may still carry selection marks from an earlier visit, as this method doesn't
  // clear those of the layer it leaves.
  if (TDiagramLayer* layer = ActiveLayer()) layer->DeselectAll();
  ShowLayerInStatusBar();
  RefreshObjectTree();
  InvalidateCanvas();
}

void TMainForm::RefreshObjectTree() { objectTree_->RefreshObjectTree(); }

void TMainForm::ShowLayerInStatusBar()
{
  const int index = state_.ActiveLayerIndex;
  // The stencil has no number, so its command's caption stands in. Page layers count from 1 on
  // screen: index 0 reads "Layer 1".
  const QString text = index == GlobalStencilLayerIndex
                           ? PlainCaption((*actions_)[QStringLiteral("EditStencilAction")]->text())
                           : UiTextFormat("Layer %d", QString::number(index + 1));
  statusBar_->SetPanelText(TEditorStatusBar::LayerPanel, text);
}

void TMainForm::ResetView()
{
  // The count is written directly, not through SetModifiedCount, so auto-save isn't told of a
  // document change.
  state_.ModifiedCount = 0;
  // With -1 the call below runs in full even if page 0 was active before.
  state_.ActivePageIndex = -1;
  SetActivePage(0);
  const int zoom = settings_.ReadIntegerDefault(SettingKey::Zoom, SettingDefault::Zoom);
  TZoomBox* zoomBox = toolBar_->ZoomBox();
  try {
    zoomBox->setEditText(QString::number(zoom));
    ApplyZoomText(zoomBox->currentText());
  } catch (const Exception&) {
    // A stored zoom outside the accepted range must not keep a document from opening.
    zoomBox->setEditText(QString::number(SettingDefault::Zoom));
    ApplyZoomText(zoomBox->currentText());
  }
  canvas_->SetScrollPosition(InitialScrollPosition, InitialScrollPosition);
  MarkUiStateDirty();
}

void TMainForm::ApplyZoomText(const QString& text)
{
  TZoomBox* zoomBox = toolBar_->ZoomBox();
  // The zoom in use is read first, so the catch block has a value to put back.
  double factor = canvas_->ZoomFactor();
  try {
    factor = ZoomFactorFromText(text);
  } catch (...) {
    // The box goes back to the zoom in use rather than keep a text that was not applied.
    zoomBox->setEditText(ZoomPercentText(factor));
    // The caller decides what follows: RunGuarded handles a text from the box, and ResetView falls
    // back to the default zoom.
    throw;
  }
  // The box shows the zoom applied, also for an expression ("3*50" becomes "150%").
  zoomBox->setEditText(ZoomPercentText(factor));
  zoomBox->lineEdit()->deselect();
  canvas_->SetZoomFactor(factor);
}

void TMainForm::SetFileName(const QString& fileName)
{
  state_.FileName = fileName;
  setWindowTitle(WindowCaption(fileName, applicationTitle_));
}

void TMainForm::SetModifiedCount(int count)
{
  // The window's modified mark and the Save button follow later, when UpdateUiState runs.
  state_.ModifiedCount = count;
  autoSave_->DocumentChanged();
  MarkUiStateDirty();
}

void TMainForm::InvalidateCanvas() { canvas_->InvalidateCanvas(); }

void TMainForm::UpdateScrollRanges() { canvas_->UpdateScrollRanges(); }

void TMainForm::MarkUiStateDirty()
{
  uiStateDirty_ = true;
  // A running timer is left alone, because starting it again would restart its interval and a
  // stream of changes could keep putting the update off.
  if (!idleTimer_->isActive()) idleTimer_->start();
}

void TMainForm::UpdateUiState()
{
  // The active object must also be selected; a command that cleared the marks but left it active
  // is made good here.
  if (TBaseObject* active = state_.ActiveObject; active && !active->Selected) {
    active->Selected = true;
    InvalidateCanvas();
  }
  uiStateDirty_ = false;
  TCommandContext context;
  // The command states are worked out from this snapshot alone, so a new condition for a command
  // needs a field here.
  context.HasFileName = state_.HasFileName;
  context.ModifiedCount = state_.ModifiedCount;
  context.ActiveObject = state_.ActiveObject;
  context.UndoCount = interaction_->Undo().History().UndoCount();
  context.RedoCount = interaction_->Undo().History().RedoCount();
  context.PageCount = state_.Document().Count();
  context.TreeNodeObject = TreeNodeObject();
  context.TreeNodeSelected = context.TreeNodeObject != nullptr;
  context.TreeEditing = objectTree_->Editing();
  const TCommandStates states = EvaluateCommandStates(context);
  for (auto it = states.Allowed.begin(); it != states.Allowed.end(); ++it) actions_->SetAllowed(it.key(), it.value());
  toolBar_->SaveButton()->setEnabled(states.SaveButtonEnabled);
  setWindowModified(state_.IsModified());
  autoSave_->FollowModifiedState();
}

void TMainForm::keyPressEvent(QKeyEvent* event)
{
  // Shift isn't counted as a command key, so a capital letter can still open the search.
  const bool commandKey = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
  if (!commandKey && OpensCommandSearch(event->text())) {
    OpenCommandSearch(event->text());
    return;
  }
  QMainWindow::keyPressEvent(event);
}

void TMainForm::OpenCommandSearch(const QString& typed)
{
  // A search that already exists takes the new text instead of a second one being made.
  if (commandSearch_) {
    commandSearch_->SetSearchText(typed);
  } else {
    commandSearch_ = new TCommandSearch(actions_->All(), typed, this);
  }
  commandSearch_->show();
  commandSearch_->raise();
  commandSearch_->activateWindow();
}

TCommandSearch* TMainForm::CommandSearch() const { return commandSearch_; }

void TMainForm::RebuildPageMenu()
{
  // The fixed entries stay; the page entries of the last opening go.
  const QList<QAction*> entries = menus_.PageMenu->actions();
  for (QAction* entry : entries) {
    // The fixed entries never get this property, and a property that isn't set reads as false.
    if (entry->property("pageEntry").toBool()) {
      menus_.PageMenu->removeAction(entry);
      entry->deleteLater();
    }
  }
  const TDiagramContainer& document = state_.Document();
  for (int i = 0; i < document.Count(); ++i) {
    QString caption = FromStoredText(document[i]->GetTitle(i));
    // A single ampersand would mark a shortcut letter in the menu: "R&D" becomes "R&&D" and is
    // shown as "R&D".
    caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
    QAction* entry = menus_.PageMenu->addAction(caption);
    entry->setProperty("pageEntry", true);
    entry->setStatusTip(UiText("Edit") + QLatin1Char(' ') + caption);
    // The first ten pages get Ctrl+1 to Ctrl+9 and then Ctrl+0: i = 0 gives key 1, i = 9 gives 10
    // % 10 = 0. Later pages have no shortcut.
    if (i < 10) entry->setShortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_0 + (i + 1) % 10)));
    entry->setCheckable(true);
    entry->setChecked(i == state_.ActivePageIndex);
    // The index is captured by value and fits the page order at the time of this rebuild.
    connect(entry, &QAction::triggered, this, [this, i] { SetActivePage(i); });
  }
}

} // namespace vt
