// The object tree in the main window: its nodes, the selection in both directions, renaming in place, the
// show command, the keys it passes on, and nodes that the layer has changed under.
#include "MainWindowFixture.h"

#include "editor/Actions.h"
#include "editor/canvas/CanvasInteraction.h"
#include "editor/CommandSearch.h"
#include "editor/ObjectTree.h"
#include "model/DiagramContainer.h"
#include "objects/GroupObject.h"
#include "objects/RectangleObject.h"
#include "objects/TextObject.h"
#include "tests/support/WidgetTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTest>

#include <gtest/gtest.h>

namespace vt::test {
namespace {

std::unique_ptr<TBaseObject> Named(std::unique_ptr<TBaseObject> object, const std::string& name)
{
  object->Name = name;
  object->Bounds = {10000, 10000, 60000, 40000};
  return object;
}

std::unique_ptr<TBaseObject> Box(const std::string& name) { return Named(TRectangleObject().CreateFrom(nullptr), name); }

// The active layer holds, bottom to top: "bottom", a group of "member 1" (a text) and "member 2", and "top".
class ObjectTreeTest : public MainWindowTest {
protected:
  void SetUp() override
  {
    MainWindowTest::SetUp();
    ASSERT_NE(Start(), nullptr);
    ASSERT_TRUE(Tree().Shown()) << "the tree is shown at the design width";
    TDiagramLayer& layer = Layer();
    layer.AddObject(Box("bottom"));
    auto group = std::make_unique<TGroupObject>();
    group->Members.AddObject(Named(std::make_unique<TTextObject>("text"), "member 1"));
    group->Members.AddObject(Box("member 2"));
    layer.AddObject(Named(std::move(group), "group"));
    layer.AddObject(Named(std::make_unique<TTextObject>("top"), "top"));
    Window().Interaction().ActiveLayerChanged();
    Window().RefreshObjectTree();
  }

  TObjectTree& Tree() { return Window().ObjectTree(); }
  TObjectTreeView& View() { return Tree().View(); }
  TDiagramLayer& Layer() { return *Window().ActiveLayer(); }
  TBaseObject& Object(int index) { return *Layer()[index]; }
  QAction* Action(const char* name) { return Window().Actions()[QString::fromLatin1(name)]; }
  // Runs a command as the user would, with the command states of the moment.
  void Trigger(const char* name)
  {
    Window().UpdateUiState();
    Action(name)->trigger();
  }

  static QStringList Texts(const QList<const QTreeWidgetItem*>& nodes)
  {
    QStringList texts;
    for (const QTreeWidgetItem* node : nodes) texts.append(node->text(0));
    return texts;
  }
  QStringList TopTexts()
  {
    QList<const QTreeWidgetItem*> nodes;
    for (int i = 0; i < View().topLevelItemCount(); ++i) nodes.append(View().topLevelItem(i));
    return Texts(nodes);
  }
  QTreeWidgetItem* Node(const QString& text)
  {
    const QList<QTreeWidgetItem*> found = View().findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.front();
  }
  QString SelectedText()
  {
    const QList<QTreeWidgetItem*> selected = View().selectedItems();
    return selected.isEmpty() ? QString() : selected.front()->text(0);
  }
  // A click as the user makes it, on the node shown with text.
  void Click(const QString& text, Qt::MouseButton button = Qt::LeftButton)
  {
    QTreeWidgetItem* node = Node(text);
    ASSERT_NE(node, nullptr) << text.toStdString();
    View().scrollToItem(node);
    QTest::mouseClick(View().viewport(), button, {}, View().visualItemRect(node).center());
  }
};

TEST_F(ObjectTreeTest, ShowsTheActiveLayerTopmostFirstWithTheMembersOfGroups)
{
  EXPECT_EQ(TopTexts(), (QStringList{"top", "group", "bottom"}));
  const QTreeWidgetItem* group = Node("group");
  ASSERT_EQ(group->childCount(), 2);
  EXPECT_EQ(Texts({group->child(0), group->child(1)}), (QStringList{"member 2", "member 1"}));
  EXPECT_EQ(View().indentation(), TObjectTree::Indent);
}

TEST_F(ObjectTreeTest, GroupsOfMoreThan4000MembersAreNotExpanded)
{
  for (const int members : {TObjectTree::MaxExpandedMembers, TObjectTree::MaxExpandedMembers + 1}) {
    SCOPED_TRACE(members);
    auto group = std::make_unique<TGroupObject>();
    for (int i = 0; i < members; ++i) group->Members.AddObject(Box("m"));
    TGroupObject& big = *group;
    Layer().AddObject(Named(std::move(group), "big"));
    Window().RefreshObjectTree();
    const bool expanded = members <= TObjectTree::MaxExpandedMembers;
    EXPECT_EQ(Node("big")->childCount(), expanded ? members : 0);
    EXPECT_EQ(big.Members[0]->TreeNode != nullptr, expanded);
    Layer().Delete(Layer().Count() - 1);
    Window().RefreshObjectTree();
  }
}

TEST_F(ObjectTreeTest, TheSelectionFollowsTheCanvasAndTheCanvasTheTree)
{
  Window().SetActiveObject(&Object(2));
  EXPECT_EQ(SelectedText(), "top");

  Click("bottom");
  EXPECT_EQ(Window().ActiveObject(), &Object(0));
  EXPECT_TRUE(Object(0).Selected);
  EXPECT_FALSE(Object(2).Selected);

  // A member: nothing on the canvas is active, and the commands that take a node work on the member.
  Node("group")->setExpanded(true);
  Click("member 1");
  EXPECT_EQ(Window().ActiveObject(), nullptr);
  EXPECT_EQ(Layer().SelectedCount(), 0);
  EXPECT_EQ(SelectedText(), "member 1");
  EXPECT_EQ(Tree().SelectedObject(), static_cast<TGroupObject&>(Object(1)).Members[0]);
  EXPECT_EQ(Tree().EnclosingGroups(), std::vector<TGroupObject*>{static_cast<TGroupObject*>(&Object(1))});
  Window().UpdateUiState();
  EXPECT_TRUE(Action("EditTextAction")->isEnabled());

  // Clearing the canvas selection clears the tree's.
  Window().SetActiveObject(&Object(0));
  Window().SetActiveObject(nullptr);
  EXPECT_EQ(SelectedText(), QString());

  // The right button chooses the node under it before the menu asks for the command states.
  Window().UpdateUiState();
  ASSERT_FALSE(Action("EditTextAction")->isEnabled());
  Click("top", Qt::RightButton);
  EXPECT_EQ(Window().ActiveObject(), &Object(2));
  EXPECT_TRUE(Action("EditTextAction")->isEnabled()) << "without waiting for idle time";
}

TEST_F(ObjectTreeTest, EditTextOnAMemberChangesThatMemberAlone)
{
  auto& member = static_cast<TTextObject&>(*static_cast<TGroupObject&>(Object(1)).Members[0]);
  Object(2).Selected = true;  // left over on the canvas: not to be changed
  Node("group")->setExpanded(true);
  Click("member 1");
  AnswerNextModal([](QWidget& editor) {
    auto* edit = editor.findChild<QPlainTextEdit*>();
    edit->selectAll();
    edit->insertPlainText(QStringLiteral("new text"));
    FindByText<QPushButton>(editor, QStringLiteral("OK"))->click();
  });
  Trigger("EditTextAction");
  EXPECT_EQ(std::string(member.Text), "new text");
  EXPECT_EQ(std::string(static_cast<TTextObject&>(Object(2)).Text), "top");
  EXPECT_EQ(Window().Interaction().Undo().History().UndoStepCaption(), QStringLiteral("Edit text"));
}

TEST_F(ObjectTreeTest, AMemberChosenInTheTreeMovesWithinItsGroupAndOpensItsProperties)
{
  auto& group = static_cast<TGroupObject&>(Object(1));
  TBaseObject* first = group.Members[0];
  Node("group")->setExpanded(true);
  Click("member 1");
  Trigger("BringToFrontAction");
  EXPECT_EQ(group.Members[1], first);
  EXPECT_EQ(Window().Interaction().Undo().History().UndoStepCaption(), QStringLiteral("Bring to front"));
  EXPECT_EQ(SelectedText(), "member 1") << "the rebuilt tree keeps the member chosen";
  Trigger("SendToBackAction");
  EXPECT_EQ(group.Members[0], first);
  EXPECT_EQ(Layer().SelectedCount(), 0) << "the canvas selection stays out of it";

  // A double click opens the properties of the member, as one inside a group.
  QString edited;
  AnswerNextModal([&edited](QWidget& editor) {
    edited = editor.findChild<QLineEdit*>(QStringLiteral("NameEdit"))->text();
    editor.findChild<QPushButton*>(QStringLiteral("CancelButton"))->click();
  });
  const QPoint at = View().visualItemRect(Node("member 1")).center();
  // The window system's order: a click, then the second press as a double click, then its release.
  QTest::mouseClick(View().viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(View().viewport(), Qt::LeftButton, {}, at);
  EXPECT_EQ(edited, QString()) << "the dialog waits for the release";
  QTest::mouseRelease(View().viewport(), Qt::LeftButton, {}, at);
  ProcessEvents();
  EXPECT_EQ(edited, QStringLiteral("member 1"));
}

TEST_F(ObjectTreeTest, RenamingANodeRenamesItsObjectAsAnUndoStep)
{
  Click("top");
  QTreeWidgetItem* node = Node("top");
  View().editItem(node);
  EXPECT_TRUE(Tree().Editing());
  auto* edit = View().findChild<QLineEdit*>();
  ASSERT_NE(edit, nullptr);
  edit->selectAll();
  QTest::keyClicks(edit, QString::fromUtf8("Stra\u00DFe"));
  QTest::keyClick(edit, Qt::Key_Return);
  ProcessEvents();
  EXPECT_FALSE(Tree().Editing());
  EXPECT_EQ(Object(2).Name, "Stra\xDF" "e");
  EXPECT_EQ(Window().Interaction().Undo().History().UndoStepCaption(), QStringLiteral("rename"));
  EXPECT_EQ(Window().ModifiedCount(), 1);

  Trigger("UndoAction");
  EXPECT_EQ(Object(2).Name, "top");
  EXPECT_EQ(TopTexts().front(), "top");

  // Leaving the name as it is records nothing.
  Click("top");
  View().editItem(Node("top"));
  QTest::keyClick(View().findChild<QLineEdit*>(), Qt::Key_Return);
  ProcessEvents();
  EXPECT_FALSE(Window().Interaction().Undo().History().CanUndo());
}

TEST_F(ObjectTreeTest, NodesOfObjectsThatWentAreNeverUsed)
{
  // A change the tree is not told about: the object of a node is destroyed.
  QTreeWidgetItem* stale = Node("bottom");
  Layer().Delete(0);
  Click("bottom");
  EXPECT_EQ(Window().ActiveObject(), nullptr);
  EXPECT_EQ(Tree().SelectedObject(), nullptr);
  Window().UpdateUiState();
  EXPECT_FALSE(Action("EditTextAction")->isEnabled());
  ASSERT_EQ(Node("bottom"), stale);

  // Undo and redo replace every object; the tree is built again.
  Window().Interaction().RecordUndoStep(QStringLiteral("Delete"), true);
  Click("top");
  Trigger("UndoAction");
  EXPECT_EQ(TopTexts(), (QStringList{"top", "group", "bottom"}));
  EXPECT_EQ(SelectedText(), QString()) << "the object that was chosen is gone";
  Click("bottom");
  EXPECT_EQ(Window().ActiveObject(), &Object(0));
  Trigger("RedoAction");
  EXPECT_EQ(TopTexts(), (QStringList{"top", "group"}));
  Click("top");
  EXPECT_EQ(Window().ActiveObject(), &Object(1));

  // The Delete command takes the node with its object.
  Trigger("DeleteAction");
  EXPECT_EQ(TopTexts(), QStringList{"group"});
  EXPECT_EQ(Tree().SelectedObject(), nullptr);
}

TEST_F(ObjectTreeTest, HidingTheTreeRemovesItsNodesAndShowingItBuildsThemAgain)
{
  QSplitter& splitter = *Window().findChild<QSplitter*>(QStringLiteral("Splitter1"));
  Trigger("ShowTreeAction");
  EXPECT_FALSE(Tree().Shown());
  EXPECT_EQ(Tree().NodeCount(), 0);
  EXPECT_EQ(splitter.sizes().front(), 1);
  EXPECT_EQ(Object(2).TreeNode, nullptr) << "no object refers to a removed node";
  Window().SetActiveObject(&Object(2));
  Window().RefreshObjectTree();
  EXPECT_EQ(Tree().NodeCount(), 0) << "a hidden tree is not rebuilt";

  Trigger("ShowTreeAction");
  EXPECT_EQ(splitter.sizes().front(), TObjectTree::ShownWidth);
  EXPECT_EQ(TopTexts(), (QStringList{"top", "group", "bottom"}));
  EXPECT_EQ(SelectedText(), "top");

  // Dragging the splitter to the edge hides the tree as the command does; dragging it out shows it.
  SetFirstPaneWidth(splitter, 1);
  Q_EMIT splitter.splitterMoved(1, 1);
  EXPECT_FALSE(Action("ShowTreeAction")->isChecked());
  EXPECT_EQ(Tree().NodeCount(), 0);
  SetFirstPaneWidth(splitter, 80);
  Q_EMIT splitter.splitterMoved(80, 1);
  EXPECT_TRUE(Action("ShowTreeAction")->isChecked());
  EXPECT_EQ(Tree().NodeCount(), 5);
}

TEST_F(ObjectTreeTest, AnotherPageShowsItsOwnObjects)
{
  ASSERT_TRUE(Files().OpenFile(WriteDocument("two.vtl", 2)));
  EXPECT_EQ(TopTexts(), QStringList{"hello"});
  Window().SetActivePage(1);
  EXPECT_EQ(Tree().NodeCount(), 0);
}

TEST_F(ObjectTreeTest, EscAndTheCommandSearchKeysGoOnToTheWindow)
{
  Click("top");
  ASSERT_EQ(Window().ActiveObject(), &Object(2));
  Window().activateWindow();
  View().setFocus();
  ASSERT_TRUE(View().hasFocus());
  QTest::keyClick(&View(), Qt::Key_Escape);
  EXPECT_FALSE(View().hasFocus());
  EXPECT_EQ(Window().ActiveObject(), nullptr) << "Esc in edit mode clears the selection";
  QTest::keyClick(&View(), Qt::Key_4);
  ASSERT_NE(Window().CommandSearch(), nullptr);
  EXPECT_TRUE(Window().CommandSearch()->isVisible());
}

} // namespace
} // namespace vt::test
