// The main window as the other editor parts see it: the document, what is active in it, and the
// operations that keep the window in step with changes. Canvas tools, undo, the clipboard, the object
// commands, the palette and the object tree receive this interface rather than the window, so that each
// can be built and tested against a small fake.
#pragma once

#include <QString>

namespace vt {

class TBaseObject;
class TDiagramContainer;
class TDiagramLayer;
class TDiagramPage;

class IEditorHost {
public:
  virtual TDiagramContainer& Document() = 0;
  // The page shown and edited; none only before the first document is set up.
  virtual TDiagramPage* ActivePage() = 0;
  // The global stencil or a layer of the active page.
  virtual TDiagramLayer* ActiveLayer() = 0;
  virtual int ActivePageIndex() const = 0;
  virtual int ActiveLayerIndex() const = 0;
  virtual TBaseObject* ActiveObject() const = 0;

  // Makes object the one commands act on and selects it; none clears it.
  virtual void SetActiveObject(TBaseObject* object) = 0;
  // Shows page index, on its topmost layer that holds an object.
  virtual void SetActivePage(int index) = 0;
  // Edits layer index of the active page, or the global stencil for -1.
  virtual void SetActiveLayer(int index) = 0;
  // Rebuilds the object tree from the active layer (when it is shown); after objects were added, removed or
  // reordered.
  virtual void RefreshObjectTree() = 0;
  // The object of the object tree's selected node while it is still in the active layer, else none. Without
  // an active object it is a group member chosen in the tree, which the commands that take a node work on.
  virtual TBaseObject* TreeNodeObject() = 0;
  // Not modified, page 1 active, the zoom of the settings, scrolled to the page's top-left corner.
  virtual void ResetView() = 0;
  // The file the document is bound to; the window caption follows.
  virtual void SetFileName(const QString& fileName) = 0;
  virtual void AddRecentFile(const QString& path) = 0;
  // The change counter: 0 means not modified (undo counts back towards the saved state).
  virtual int ModifiedCount() const = 0;
  virtual void SetModifiedCount(int count) = 0;

  virtual void InvalidateCanvas() = 0;
  virtual void MarkUiStateDirty() = 0;
  // Refreshes the command states now, as the idle time after MarkUiStateDirty would: a command triggered
  // from within an event (a double click, the end of placing a text) sees the states of the current selection.
  virtual void UpdateUiState() = 0;
  virtual void UpdateScrollRanges() = 0;
  // Keys go to the window again, not to the control that had the focus.
  virtual void TakeFocusFromControls() = 0;
  // The quick command search, with the text already typed; only one is open at a time.
  virtual void OpenCommandSearch(const QString& typed) = 0;
  // Repaints the glyphs of the property buttons whose values changed (the active object's, or the style of
  // new objects); called after any change of the active object or of its properties.
  virtual void UpdatePropertyButtons() = 0;

protected:
  ~IEditorHost() = default;
};

} // namespace vt
