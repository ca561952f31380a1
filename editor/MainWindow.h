// TMainForm, the editor's one main window. It owns the document state, the view, the commands and the
// window's parts, and it is the editor host the other editor parts talk to.
//
// The window's concerns live in separate files: this header and MainWindow.cpp (layout, ownership, first
// show, the settings it reads and writes), MainWindowView.cpp (active page, layer and object, zoom, command
// states), MainWindowFiles.cpp (the document commands, recent files, dropped files), MainWindowOutput.cpp
// (printing, preview mode, page export), MainWindowRecovery.cpp (autosave and the recovery offer at start),
// MainWindowObjects.cpp (the object, layer, page and property button commands), MainWindowTools.cpp
// (slide show, object tree, find text) and HelpCommands.cpp.
#pragma once

#include "editor/canvas/CanvasPainter.h"
#include "editor/CommandLine.h"
#include "editor/DocumentState.h"
#include "editor/EditorHost.h"
#include "editor/FileCommands.h"
#include "editor/Menus.h"
#include "editor/RecentFiles.h"
#include "model/PropertyObject.h"
#include "model/TemplateObjects.h"
#include "services/DesignerSetup.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>

class QMimeData;
class QSplitter;
class QTimer;

namespace vt {

class TAutoSave;
class TCanvasInteraction;
class TClipboardCommands;
class TCommandSearch;
class TPropertyCommands;
struct TCommandParts;
class TCanvasView;
class TEditorActions;
class TEditorStatusBar;
class TEditorToolBar;
class TExportCommands;
class TFindTextCommand;
class TObjectTree;
class TObjectTreeView;
class TOutputPrompts;
class TPrintCommands;
class TTemplateCommands;
class TTemplatePanel;
class TProgramSetup;
class TUserPrompts;
struct TPropertyEditRequest;
struct TRecoveryOrphan;

class TMainForm : public QMainWindow, public IEditorHost, private IFileCommandHost {
  Q_OBJECT
public:
  // settings is the program's store; start is carried out when the window is first shown.
  TMainForm(TProgramSetup& settings, TStartRequest start, std::unique_ptr<TUserPrompts> prompts);
  ~TMainForm() override;

  // IEditorHost
  TDiagramContainer& Document() override { return state_.Document(); }
  TDiagramPage* ActivePage() override { return state_.ActivePage(); }
  TDiagramLayer* ActiveLayer() override { return state_.ActiveLayer(); }
  int ActivePageIndex() const override { return state_.ActivePageIndex; }
  int ActiveLayerIndex() const override { return state_.ActiveLayerIndex; }
  TBaseObject* ActiveObject() const override { return state_.ActiveObject; }
  void SetActiveObject(TBaseObject* object) override;
  void SetActivePage(int index) override;
  void SetActiveLayer(int index) override;
  void RefreshObjectTree() override;
  TBaseObject* TreeNodeObject() override;
  void ResetView() override;
  void SetFileName(const QString& fileName) override;
  void AddRecentFile(const QString& path) override;
  int ModifiedCount() const override { return state_.ModifiedCount; }
  void SetModifiedCount(int count) override;
  void InvalidateCanvas() override;
  void MarkUiStateDirty() override;
  void UpdateScrollRanges() override;
  void TakeFocusFromControls() override;
  void OpenCommandSearch(const QString& typed) override;
  void UpdatePropertyButtons() override;

  // Refreshes the command states now; normally run when the program is idle after MarkUiStateDirty.
  void UpdateUiState() override;
  // Applies a zoom text as if it had been chosen in the zoom box; raises for an invalid text.
  void ApplyZoomText(const QString& text);

  const TDocumentState& State() const { return state_; }
  TEditorActions& Actions() { return *actions_; }
  TFileCommands& FileCommands() { return files_; }
  TCanvasView& Canvas() { return *canvas_; }
  // The mouse, wheel and keys on the canvas, and the undo history.
  TCanvasInteraction& Interaction() { return *interaction_; }
  // Copy, Cut, Paste, Paste special, Insert picture and dropped pictures.
  TClipboardCommands& Clipboard() { return *clipboard_; }
  TEditorStatusBar& StatusPanels() { return *statusBar_; }
  TEditorToolBar& Tools() { return *toolBar_; }
  TObjectTree& ObjectTree() { return *objectTree_; }
  TFindTextCommand& FindText() { return *findText_; }
  const TEditorMenus& Menus() const { return menus_; }
  const TRecentFiles& RecentFiles() const { return recentFiles_; }
  const TDesignerSetup& EditorOptions() const { return editorOptions_; }
  // The style given to objects drawn with the mouse.
  const TPropertyObject& DefaultProperties() const { return defaultProperties_; }
  const QString& PixmoraFolder() const { return pixmoraFolder_; }
  // The companion image editor's last image folder, where picture exports start.
  const QString& ImagePath() const { return imagePath_; }
  const QString& PalettePath() const { return palettePath_; }
  // The template palette at the right and its commands (TemplatePanel.h, TemplateCommands.h).
  TTemplatePanel& Palette() { return *templatePanel_; }
  TTemplateCommands& PaletteCommands() { return *templateCommands_; }
  // Entries of the recent files menu are enabled on opening when their file can be offered.
  void RefreshRecentFileStates(const TVolumeClassifier& classify);
  // Writes the settings the window keeps (done when the window is destroyed).
  void SaveSettings();
  TCommandSearch* CommandSearch() const;
  // What the object, layer, page and property commands work with (ObjectCommands.h and its neighbours).
  const TCommandParts& CommandParts() const { return *commandParts_; }
  TPropertyCommands& PropertyCommands() { return *propertyCommands_; }
  // The recovery copies of the document.
  TAutoSave& AutoSave() { return *autoSave_; }
  // Opens the property editor (MainWindowProperties.cpp); true when the user changed properties.
  bool EditProperties(const TPropertyEditRequest& request);

protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

private:
  // IFileCommandHost
  void ApplyDocumentSettings() override;
  bool KeepsBackup() override;

  // MainWindow.cpp
  void BuildLayout();
  void FirstShow();
  void ReadWindowSettings();
  void CarryOutStartRequest();
  TCanvasScene CanvasScene();
  void SetDefaultProperties();
  void ApplyPanelColours();

  // MainWindowView.cpp
  void ConnectViewCommands();
  void ShowLayerInStatusBar();
  void RebuildPageMenu();
  // Runs a command handler; an error it raises is shown to the user instead of leaving the event handler.
  void RunGuarded(const std::function<void()>& command);

  // MainWindowFiles.cpp
  void ConnectFileCommands();
  void RebuildRecentFilesMenu();
  static QStringList DroppedPaths(const QMimeData* data);
  // The document point a drop at a position of the window lands on: under the mouse on the canvas, else the
  // last mouse position there.
  TPoint DropPoint(const QPointF& windowPosition) const;
  static bool IsDroppedPalette(const QStringList& paths);

  // MainWindowOptions.cpp
  void ConnectOptionsCommand();

  // MainWindowObjects.cpp
  void ConnectObjectCommands();

  // MainWindowOutput.cpp
  void ConnectOutputCommands();

  // MainWindowTools.cpp
  void ConnectToolCommands();
  void SlideShowActionExecute();

  // MainWindowProperties.cpp
  void ConnectPropertyCommands();
  void PropertiesActionExecute();

  // MainWindowRecovery.cpp
  void ConnectRecovery();
  // At start: offers the copies that ended instances left, together with the note of a crash.
  void OfferRecovery();
  bool RecoverDocument(TRecoveryOrphan& orphan);

  // HelpCommands.cpp
  void ConnectHelpCommands();
  void ShowSupportReminder();
  void ShowAbout();

  TProgramSetup& settings_;
  TStartRequest start_;
  std::unique_ptr<TUserPrompts> prompts_;
  const QString applicationTitle_;
  TDocumentState state_;
  TFileCommands files_;
  TRecentFiles recentFiles_;
  TDesignerSetup editorOptions_;
  TPropertyObject defaultProperties_;
  QString palettePath_;
  QString pixmoraFolder_;
  QString imagePath_;

  TEditorActions* actions_;
  TEditorMenus menus_;
  TEditorToolBar* toolBar_;
  TEditorStatusBar* statusBar_;
  QSplitter* splitter_;
  TObjectTreeView* treeView_;
  TCanvasView* canvas_;
  TCanvasInteraction* interaction_ = nullptr;  // a child of the window
  TClipboardCommands* clipboard_ = nullptr;     // a child of the window
  // Gone before the window's controls, which still send events while they are destroyed.
  std::unique_ptr<TObjectTree> objectTree_;
  std::unique_ptr<TFindTextCommand> findText_;
  TAutoSave* autoSave_ = nullptr;              // a child of the window
  TTemplateSheet palette_;
  TTemplatePanel* templatePanel_;
  TTemplateCommands* templateCommands_ = nullptr;  // a child of the window
  QTimer* idleTimer_;
  QPointer<TCommandSearch> commandSearch_;
  std::unique_ptr<TCommandParts> commandParts_;
  std::unique_ptr<TPropertyCommands> propertyCommands_;
  bool uiStateDirty_ = false;
  bool firstShown_ = false;
  std::unique_ptr<TOutputPrompts> outputPrompts_;
  std::unique_ptr<TPrintCommands> print_;
  std::unique_ptr<TExportCommands> export_;
};

} // namespace vt
