// The canvas tools and the undo history joined to the main window: the canvas frame's mouse and wheel
// events and the window's keys reach the tools as their own events, the mode, draw, Undo and Redo
// commands get their handlers, and the tools' feedback appears in the status bar, the zoom box, the
// canvas's tooltip and cursor and a dotted selection box drawn over the canvas.
#pragma once

#include "editor/canvas/CanvasTools.h"
#include "editor/canvas/CanvasToolsLinks.h"
#include "editor/UndoHistory.h"

#include <QObject>

#include <memory>

class QAction;
class QWidget;

namespace vt {

class IEditorHost;
class TCanvasView;
class TDocumentState;
class TEditorActions;
class TEditorStatusBar;
class TPropertyObject;
class TUserPrompts;
class TZoomBox;

// The parts of the main window the canvas works with.
struct TCanvasWindowParts {
  IEditorHost& Host;
  QWidget& Window;  // receives the keys
  TCanvasView& Canvas;
  TEditorActions& Actions;
  TEditorStatusBar& StatusBar;
  TZoomBox& ZoomBox;
  const TDocumentState& State;
  const TDesignerSetup& Options;
  const TPropertyObject& DefaultProperties;
  TUserPrompts& Prompts;
};

class TSelectionBand;

class TCanvasInteraction : public QObject,
                           private ICanvasToolHost,
                           private IUndoHost,
                           private ILinkOpenerHost {
public:
  explicit TCanvasInteraction(const TCanvasWindowParts& parts);
  ~TCanvasInteraction() override;

  TCanvasTools& Tools() { return tools_; }
  TUndoCommands& Undo() { return undo_; }
  bool DragInProgress() const override { return tools_.DragInProgress(); }
  bool ShowLinkPoints() const { return tools_.ShowLinkPoints(); }
  // Every change of the active layer ends here (see TUndoCommands::RecordUndoStep).
  void RecordUndoStep(const QString& caption, bool refreshTree) override;
  // The active layer changed or the document was replaced: its history starts over.
  void ActiveLayerChanged() { undo_.RestartHistory(); }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void ConnectCommands();
  void ChooseDrawAction(QAction* action, std::shared_ptr<const TBaseObject> prototype);
  bool CanvasEvent(QEvent* event);
  bool WindowKeyEvent(QEvent* event);
  void Guarded(const std::function<void()>& handler);
  void TriggerCommand(const QString& name);
  TPoint Grid() const;

  // ICanvasToolHost
  TDiagramLayer* ActiveLayer() override;
  TBaseObject* ActiveObject() const override;
  void SetActiveObject(TBaseObject* object) override;
  void RefreshObjectTree() override;
  int PageCount() const override;
  int ActivePageIndex() const override;
  void SetActivePage(int index) override;
  const TDesignerSetup& Options() const override { return parts_.Options; }
  const TBaseObject& DefaultProperties() const override;
  void ShowProperties() override;
  void EditText() override;
  void OpenCommandSearch() override;
  void FollowLinkTarget(const std::string& target) override;
  TDrawContext& View() override;
  TSize CanvasSize() const override;
  void InvalidateCanvas() override;
  void InvalidateCanvasRect(const TRect& pixels) override;
  void RepaintIfDirty() override;
  const THitCanvas& HitBitmap() const override;
  TPoint ScrollPosition() const override;
  void SetScrollPosition(TPoint position) override;
  double ZoomFactor() const override;
  void ApplyZoom(double factor) override;
  void ShowSelectionBand(const TRect& band) override;
  void HideSelectionBand() override;
  void SetStatusText(TCanvasStatusPanel panel, const QString& text) override;
  void SetCanvasHint(const QString& hint) override;
  void SetCanvasCursor(TCanvasCursor cursor) override;
  void SetCanvasMenuEnabled(bool enabled) override;
  void MouseModeChanged(TMouseMode mode) override;

  // IUndoHost
  int UndoDepth() const override;
  int ModifiedCount() const override;
  void SetModifiedCount(int count) override;
  void MarkUiStateDirty() override;
  void SetUndoRedoTexts(const QString& undoText, const QString& redoText) override;

  // ILinkOpenerHost
  bool Confirm(const QString& question) override;
  void ShowError(const QString& message) override;
  bool OpenUrl(const QUrl& url) override;
  bool StartProgram(const QString& program, const QStringList& arguments) override;
  QString ProgramPath() const override;

  TCanvasWindowParts parts_;
  TCanvasTools tools_{*this};
  TUndoCommands undo_{*this};
  TCanvasPointer pointer_;
  QWidget* frame_;  // the canvas frame; none once the canvas is gone
  TSelectionBand* band_;
  QAction* drawAction_ = nullptr;  // the checked draw command, which holds the F5 shortcut
  bool doubleClickPending_ = false;  // a double click waits for its release
};

} // namespace vt
