#include "editor/ObjectTree.h"

#include "editor/Actions.h"
#include "editor/canvas/CanvasInteraction.h"
#include "editor/EditorHost.h"
#include "model/DiagramContainer.h"
#include "objects/GroupObject.h"
#include "services/StoredText.h"
#include "services/UiText.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QSplitter>

#include <utility>

namespace vt {

namespace {

// Where a node keeps its object.
constexpr int ObjectRole = Qt::UserRole;

// Whether object is in list or, at any depth, in one of its groups. On the way the groups that hold it
// are collected, the outermost first, when groups is given.
bool FindObject(const TBaseObjectList& list, const TBaseObject* object, std::vector<TGroupObject*>* groups)
{
  for (TBaseObject* item : list) {
    if (item == object) return true;
    auto* group = dynamic_cast<TGroupObject*>(item);
    if (!group) continue;
    if (groups) groups->push_back(group);
    if (FindObject(group->Members, object, groups)) return true;
    if (groups) groups->pop_back();
  }
  return false;
}

// Every node reference among the objects of list that points at one of nodes is cleared.
void ClearNodeReferences(const TBaseObjectList& list, const QSet<const void*>& nodes)
{
  for (TBaseObject* item : list) {
    if (nodes.contains(item->TreeNode)) item->TreeNode = nullptr;
    if (auto* group = dynamic_cast<TGroupObject*>(item)) ClearNodeReferences(group->Members, nodes);
  }
}

void ClearAllNodeReferences(const TBaseObjectList& list)
{
  for (TBaseObject* item : list) {
    item->TreeNode = nullptr;
    if (auto* group = dynamic_cast<TGroupObject*>(item)) ClearAllNodeReferences(group->Members);
  }
}

// Whether layer still belongs to document (a page or the global stencil may have gone since).
bool InDocument(const TDiagramContainer& document, const TDiagramLayer* layer)
{
  if (document.GlobalLayer.get() == layer) return true;
  for (const TDiagramPage* page : document)
    for (const TDiagramLayer* pageLayer : *page)
      if (pageLayer == layer) return true;
  return false;
}

bool IsDigitKey(int key) { return key >= Qt::Key_0 && key <= Qt::Key_9; }

} // namespace

void SetFirstPaneWidth(QSplitter& splitter, int width)
{
  QList<int> sizes = splitter.sizes();
  if (sizes.size() < 2) return;
  const int total = sizes[0] + sizes[1];
  sizes[0] = width;
  sizes[1] = std::max(1, total - width);
  splitter.setSizes(sizes);
}

TObjectTreeView::TObjectTreeView(QWidget* parent) : QTreeWidget(parent)
{
  setIndentation(TObjectTree::Indent);
  setSelectionMode(QAbstractItemView::SingleSelection);
  // A double click opens the properties, so it neither edits nor folds; a click on the selected node or
  // F2 edits its name.
  setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
  setExpandsOnDoubleClick(false);
}

void TObjectTreeView::focusInEvent(QFocusEvent* event)
{
  if (tree_) tree_->TreeEnter();
  QTreeWidget::focusInEvent(event);
  // What the view did on receiving the focus has been taken back; the next choice is the user's.
  if (tree_) tree_->treeFocusObject_ = nullptr;
}

void TObjectTreeView::focusOutEvent(QFocusEvent* event)
{
  QTreeWidget::focusOutEvent(event);
  if (tree_) tree_->TreeExit();
}

void TObjectTreeView::keyPressEvent(QKeyEvent* event)
{
  if (tree_ && tree_->PassKeyToWindow(*event)) return;
  QTreeWidget::keyPressEvent(event);
}

void TObjectTreeView::mousePressEvent(QMouseEvent* event)
{
  if (tree_ && event->button() == Qt::RightButton) tree_->RightButtonPressed(itemAt(event->position().toPoint()));
  QTreeWidget::mousePressEvent(event);
}

void TObjectTreeView::mouseDoubleClickEvent(QMouseEvent* event)
{
  doubleClickPending_ = event->button() == Qt::LeftButton && itemAt(event->position().toPoint());
  QTreeWidget::mouseDoubleClickEvent(event);
}

void TObjectTreeView::mouseReleaseEvent(QMouseEvent* event)
{
  QTreeWidget::mouseReleaseEvent(event);
  // The properties dialog takes the mouse away from the view; it opens once the view has seen the release.
  if (std::exchange(doubleClickPending_, false) && event->button() == Qt::LeftButton && tree_) tree_->ShowProperties();
}

bool TObjectTreeView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
  const bool started = QTreeWidget::edit(index, trigger, event);
  if (started && state() == EditingState) {
    edited_ = index;
    if (tree_) tree_->EditingChanged(true);
  }
  return started;
}

void TObjectTreeView::commitData(QWidget* editor)
{
  // The name goes to the object, and from there to the node; the view's own write into the node is left out.
  auto* line = qobject_cast<QLineEdit*>(editor);
  QTreeWidgetItem* node = edited_.isValid() ? itemFromIndex(edited_) : nullptr;
  if (line && node && tree_) tree_->NodeRenamed(*node, line->text());
}

void TObjectTreeView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
  QTreeWidget::closeEditor(editor, hint);
  edited_ = QPersistentModelIndex();
  if (tree_) tree_->EditingChanged(false);
}

TObjectTree::TObjectTree(const TObjectTreeParts& parts) : parts_(parts)
{
  parts_.TreeView.tree_ = this;
  connect(&parts_.TreeView, &QTreeWidget::itemSelectionChanged, this, [this] { NodeSelected(); });
  connect(&parts_.Splitter, &QSplitter::splitterMoved, this, [this] { SplitterMoved(); });
  parts_.Actions.SetHandler(QStringLiteral("ShowTreeAction"), [this] { ShowTreeActionExecute(); });
}

TObjectTree::~TObjectTree() { parts_.TreeView.tree_ = nullptr; }

bool TObjectTree::Shown() const { return parts_.Actions[QStringLiteral("ShowTreeAction")]->isChecked(); }

void TObjectTree::ShowTreeActionExecute()
{
  // The command has already changed its own check mark.
  if (Shown()) {
    SetFirstPaneWidth(parts_.Splitter, ShownWidth);
    RefreshObjectTree();
  } else {
    SetFirstPaneWidth(parts_.Splitter, 1);
    RemoveNodes();
  }
}

void TObjectTree::SplitterMoved()
{
  const bool shown = parts_.Splitter.sizes().value(0) > 1;
  parts_.Actions[QStringLiteral("ShowTreeAction")]->setChecked(shown);
  if (!shown) {
    RemoveNodes();
  } else if (nodes_.isEmpty()) {
    RefreshObjectTree();
  }
}

void TObjectTree::RefreshObjectTree()
{
  if (!Shown()) return;
  const TBaseObject* reselect = parts_.Host.ActiveObject();
  if (!reselect) reselect = SelectedObject();
  TObjectTreeView& view = parts_.TreeView;
  view.setUpdatesEnabled(false);
  RemoveNodes();
  if (TDiagramLayer* layer = parts_.Host.ActiveLayer()) {
    builtFor_ = layer;
    view.addTopLevelItems(BuildNodes(*layer));
  }
  view.setUpdatesEnabled(true);
  if (reselect && nodes_.contains(reselect->TreeNode)) {
    SelectNode(static_cast<QTreeWidgetItem*>(const_cast<void*>(reselect->TreeNode)));
  }
}

void TObjectTree::RemoveNodes()
{
  const QSignalBlocker blocker(parts_.TreeView);
  if (builtFor_ && InDocument(parts_.Host.Document(), builtFor_)) ClearNodeReferences(*builtFor_, nodes_);
  builtFor_ = nullptr;
  nodes_.clear();
  treeFocusObject_ = nullptr;
  parts_.TreeView.clear();
  // Removing the nodes closes an open edit without the view saying so.
  if (editing_) EditingChanged(false);
}

QList<QTreeWidgetItem*> TObjectTree::BuildNodes(TBaseObjectList& list)
{
  // The nodes are made apart from the view and handed to it at once, which is much quicker for long layers
  // than adding them one by one.
  QList<QTreeWidgetItem*> nodes;
  nodes.reserve(list.Count());
  for (int i = list.Count() - 1; i >= 0; --i) {
    TBaseObject& object = *list[i];
    auto* node = new QTreeWidgetItem(QStringList{FromStoredText(object.Name)});
    node->setData(0, ObjectRole, QVariant::fromValue(static_cast<void*>(&object)));
    node->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable);
    nodes_.insert(node);
    object.TreeNode = node;
    nodes.append(node);
    auto* group = dynamic_cast<TGroupObject*>(&object);
    if (!group) continue;
    if (group->Members.Count() > MaxExpandedMembers) {
      ClearAllNodeReferences(group->Members);
    } else {
      node->addChildren(BuildNodes(group->Members));
    }
  }
  return nodes;
}

TBaseObject* TObjectTree::ObjectOf(const QTreeWidgetItem* node) const
{
  if (!node || !nodes_.contains(node)) return nullptr;
  auto* object = static_cast<TBaseObject*>(node->data(0, ObjectRole).value<void*>());
  const TDiagramLayer* layer = parts_.Host.ActiveLayer();
  // Only an object found in the layer may be looked at; the node may have outlived the one it showed.
  if (!layer || !FindObject(*layer, object, nullptr) || object->TreeNode != node) return nullptr;
  return object;
}

TBaseObject* TObjectTree::SelectedObject() const
{
  const QList<QTreeWidgetItem*> selected = parts_.TreeView.selectedItems();
  return selected.isEmpty() ? nullptr : ObjectOf(selected.front());
}

std::vector<TGroupObject*> TObjectTree::EnclosingGroups() const
{
  std::vector<TGroupObject*> groups;
  const TBaseObject* object = SelectedObject();
  if (TDiagramLayer* layer = parts_.Host.ActiveLayer(); object && layer) FindObject(*layer, object, &groups);
  return {groups.rbegin(), groups.rend()};
}

void TObjectTree::SelectNode(QTreeWidgetItem* node)
{
  const QScopedValueRollback<bool> programmatic(selecting_, true);
  TObjectTreeView& view = parts_.TreeView;
  if (!node) {
    view.clearSelection();
    return;
  }
  view.setCurrentItem(node);
  view.scrollToItem(node);
}

void TObjectTree::SelectObjectNode(const TBaseObject* object)
{
  if (nodes_.isEmpty() || (!object && choosingMember_)) return;
  if (object && nodes_.contains(object->TreeNode)) {
    auto* node = static_cast<QTreeWidgetItem*>(const_cast<void*>(object->TreeNode));
    // The reference may be a stale one of an object on another layer; the node must show this object.
    if (ObjectOf(node) == object) {
      SelectNode(node);
      return;
    }
  }
  SelectNode(nullptr);
}

void TObjectTree::NodeSelected()
{
  if (selecting_) return;
  const QList<QTreeWidgetItem*> selected = parts_.TreeView.selectedItems();
  const TBaseObject* focusObject = std::exchange(treeFocusObject_, nullptr);
  if (selected.isEmpty()) return;
  QTreeWidgetItem* node = selected.front();
  TBaseObject* object = ObjectOf(node);
  if (!object || object == parts_.Host.ActiveObject()) return;
  if (object == focusObject) {
    SelectNode(nullptr);
    return;
  }
  TDiagramLayer* layer = parts_.Host.ActiveLayer();
  layer->DeselectAll();
  if (node->parent()) {
    // A member of a group: nothing on the canvas is active, and the commands that take a tree node work on
    // the member.
    const QScopedValueRollback<bool> member(choosingMember_, true);
    parts_.Host.SetActiveObject(nullptr);
    parts_.Host.InvalidateCanvas();
    parts_.Host.MarkUiStateDirty();
  } else {
    parts_.Host.SetActiveObject(object);
  }
}

void TObjectTree::NodeRenamed(QTreeWidgetItem& node, const QString& name)
{
  TBaseObject* object = ObjectOf(&node);
  if (!object) return;
  const std::string stored = ToStoredText(name);
  // The node shows the name as stored, with what the stored character set lacks replaced.
  node.setText(0, FromStoredText(stored));
  // Leaving a name as it was changes nothing, so it is no step to undo and no reason to save.
  if (stored == object->Name) return;
  object->Name = stored;
  parts_.Host.MarkUiStateDirty();
  parts_.Interaction.RecordUndoStep(UiText("rename"), false);
}

void TObjectTree::EditingChanged(bool editing)
{
  if (editing_ == editing) return;
  editing_ = editing;
  // Del edits the name while the edit is open; the command states follow at once.
  parts_.Host.UpdateUiState();
}

void TObjectTree::TreeEnter()
{
  if (!parts_.Host.ActiveObject() && parts_.TreeView.topLevelItemCount() > 0) {
    treeFocusObject_ = ObjectOf(parts_.TreeView.topLevelItem(0));
  }
}

void TObjectTree::TreeExit() { parts_.Host.MarkUiStateDirty(); }

bool TObjectTree::PassKeyToWindow(QKeyEvent& event)
{
  const int key = event.key();
  const bool commandKey = event.modifiers() & (Qt::ControlModifier | Qt::AltModifier);
  if (key == Qt::Key_Escape) {
    parts_.Host.TakeFocusFromControls();
  } else if (!(key == Qt::Key_F10 || (IsDigitKey(key) && !commandKey))) {
    return false;
  }
  QCoreApplication::sendEvent(&parts_.Window, &event);
  return true;
}

void TObjectTree::RightButtonPressed(QTreeWidgetItem* node)
{
  if (!node) return;
  parts_.TreeView.setCurrentItem(node);
  // The canvas menu opens next and must show the commands for this node.
  parts_.Host.UpdateUiState();
}

void TObjectTree::ShowProperties()
{
  const QString properties = QStringLiteral("PropertiesAction");
  if (!parts_.Actions.HasHandler(properties)) return;
  // A disabled command ignores the trigger; the states must be those of the node just chosen.
  parts_.Host.UpdateUiState();
  parts_.Actions[properties]->trigger();
}

} // namespace vt
