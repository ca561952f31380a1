// The main menu and the pop-up menus, made from the window's actions.
#pragma once

class QMenu;
class QMenuBar;
class QWidget;

namespace vt {

class TEditorActions;

struct TEditorMenus {
  QMenu* CanvasMenu = nullptr;      // on the canvas and the object tree
  QMenu* PageMenu = nullptr;        // status panel 2; the page entries follow the fixed ones
  QMenu* LayerMenu = nullptr;       // status panel 1
  QMenu* RecentFilesMenu = nullptr; // the drop-down of the Open tool button
};

// Fills the menu bar and makes the pop-up menus, owned by parent.
TEditorMenus BuildMenus(QMenuBar& menuBar, TEditorActions& actions, QWidget* parent);

} // namespace vt
