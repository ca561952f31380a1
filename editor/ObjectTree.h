// The object tree at the left of the main window: the objects of the active layer by name, the topmost
// first, with the members of each group under it. Choosing a node chooses its object on the canvas (a
// member of a group stays chosen in the tree only, for the commands that work on one member), choosing an
// object on the canvas selects its node, and a node's name can be edited in place as the undo step
// "rename". A double click opens the object's properties; the right button selects the node under it
// before the canvas menu opens. Esc gives the keys back to the window and acts there; digits and F10 go on
// to the window as well (the command search).
//
// The nodes are rebuilt from the layer after every change that adds, removes or reorders objects, but the
// layer can change under them in between (undo, redo, a deletion, another page). So a node's object is used
// only after it has been found again in the active layer with its node reference pointing back at the
// node, and every rebuild clears the node references that the objects still alive hold.
//
// Groups of more than MaxExpandedMembers members are shown as one node; their members get no nodes.
#pragma once

#include <QObject>
#include <QPersistentModelIndex>
#include <QSet>
#include <QTreeWidget>

#include <vector>

class QSplitter;

namespace vt {

class IEditorHost;
class TBaseObject;
class TBaseObjectList;
class TCanvasInteraction;
class TDiagramLayer;
class TEditorActions;
class TGroupObject;
class TObjectTree;

// Sets the width of the first pane of splitter (the object tree), leaving the rest to the second.
void SetFirstPaneWidth(QSplitter& splitter, int width);

// The tree view itself: a tree widget whose focus, key, mouse and editing events go to its TObjectTree.
class TObjectTreeView : public QTreeWidget {
public:
  explicit TObjectTreeView(QWidget* parent);

protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
  void commitData(QWidget* editor) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
  friend class TObjectTree;

  TObjectTree* tree_ = nullptr;
  QPersistentModelIndex edited_;
  bool doubleClickPending_ = false;  // a double click waits for its release
};

struct TObjectTreeParts {
  IEditorHost& Host;
  TCanvasInteraction& Interaction;  // records the rename
  TEditorActions& Actions;          // the show command, and Properties for a double click
  TObjectTreeView& TreeView;
  QSplitter& Splitter;              // the tree is its first pane
  QWidget& Window;                  // the keys the tree passes on go here
};

class TObjectTree : public QObject {
public:
  static constexpr int MaxExpandedMembers = 4000;
  static constexpr int ShownWidth = 130;
  static constexpr int Indent = 19;

  // Attaches the show command and takes over the tree view's events.
  explicit TObjectTree(const TObjectTreeParts& parts);
  // The view's events go nowhere from now on.
  ~TObjectTree() override;

  // The show command is checked.
  bool Shown() const;
  // Rebuilds the nodes for the active layer when the tree is shown; the node of the active object, or else
  // of the object whose node was selected, is selected again.
  void RefreshObjectTree();
  // Removes every node.
  void RemoveNodes();
  // The active object changed: its node becomes the selected one; none clears the selection, except while
  // the tree itself has just chosen a group member.
  void SelectObjectNode(const TBaseObject* object);

  // The object of the selected node, when that object is still in the active layer; else none.
  TBaseObject* SelectedObject() const;
  // The groups that hold SelectedObject(), the innermost first; empty for a top-level object.
  std::vector<TGroupObject*> EnclosingGroups() const;
  // A node's name is being edited.
  bool Editing() const { return editing_; }
  int NodeCount() const { return nodes_.size(); }
  TObjectTreeView& View() const { return parts_.TreeView; }

private:
  friend class TObjectTreeView;

  void ShowTreeActionExecute();
  void SplitterMoved();
  // The nodes of the objects of list, the topmost first, with the members of its groups below them.
  QList<QTreeWidgetItem*> BuildNodes(TBaseObjectList& list);
  void NodeSelected();
  void NodeRenamed(QTreeWidgetItem& node, const QString& name);
  void EditingChanged(bool editing);
  void TreeEnter();
  void TreeExit();
  bool PassKeyToWindow(QKeyEvent& event);
  void RightButtonPressed(QTreeWidgetItem* node);
  void ShowProperties();
  TBaseObject* ObjectOf(const QTreeWidgetItem* node) const;
  void SelectNode(QTreeWidgetItem* node);

  TObjectTreeParts parts_;
  QSet<const void*> nodes_;                // every node the tree holds now
  TDiagramLayer* builtFor_ = nullptr;      // the layer the nodes show
  // The object of the node the tree would select by itself on receiving the focus (when nothing is active);
  // that selection is taken back, since it is none of the user's.
  const TBaseObject* treeFocusObject_ = nullptr;
  bool selecting_ = false;                 // the program, not the user, changes the selection
  bool choosingMember_ = false;            // a group member's node was just chosen
  bool editing_ = false;
};

} // namespace vt
