// The command table: names and shortcuts, plain captions and the completed hints, and the rules that enable
// commands for a state of the editor.
#include "editor/ActionTable.h"
#include "editor/Actions.h"
#include "editor/CommandStates.h"
#include "objects/TextObject.h"
#include "platform/GuiSession.h"

#include <QKeySequence>
#include <QSet>

#include <gtest/gtest.h>

namespace vt {
namespace {

TEST(ActionTableTest, NamesAreUniqueAndNoKeyStartsTwoCommands)
{
  QSet<QString> names;
  QSet<QString> keys;
  for (const TActionRow& row : ActionTable()) {
    EXPECT_FALSE(names.contains(row.Name)) << row.Name;
    names.insert(row.Name);
    // Secondary can hold several keys separated by semicolons; an empty string gives no entries.
    QStringList shortcuts = QString(row.Secondary).split(';', Qt::SkipEmptyParts);
    if (*row.Shortcut) shortcuts.prepend(row.Shortcut);
    for (const QString& key : shortcuts) {
      const QKeySequence sequence(key, QKeySequence::PortableText);
      EXPECT_FALSE(sequence.isEmpty()) << row.Name << " " << key.toStdString();
      // Keys are compared in Qt's normal spelling, so the same key written in two ways still
      // counts as used twice.
      const QString normal = sequence.toString(QKeySequence::PortableText);
      EXPECT_FALSE(keys.contains(normal)) << row.Name << " " << normal.toStdString();
      keys.insert(normal);
    }
  }
}

TEST(ActionTableTest, PlainCaptionsDropAccessKeysAndEllipsis)
{
  // A doubled "&" stands for one real "&", and a single one is dropped even with nothing after it.
  // The dots go only from the end of a caption.
  const std::pair<const char*, const char*> cases[] = {
      {"&New...", "New"}, {"Open &in new window...", "Open in new window"}, {"Layer &1", "Layer 1"},
      {"Tom && Jerry", "Tom & Jerry"}, {"Zoom", "Zoom"}, {"", ""}, {"&", ""}};
  for (const auto& [caption, plain] : cases) EXPECT_EQ(PlainCaption(caption), plain) << caption;
}

TEST(ActionTableTest, HintsAreCompletedInOrder)
{
  QHash<QString, QString> hints, captions;
  for (const TActionRow& row : ActionTable()) {
    // Both tables use the action's name as their key. The hints go in as the table has them and
    // are completed in place, while the captions still carry their access keys and dots.
    hints.insert(row.Name, row.Hint);
    captions.insert(row.Name, QString::fromUtf8(row.Caption));
  }
  CompleteActionHints(hints, captions);
  EXPECT_EQ(hints["AlignBottomAction"], "Align single object to page or multiple objects to group");
  EXPECT_EQ(hints["Rotate180Action"], hints["RotateAction"]);
  EXPECT_EQ(hints["OpenAction"], "Open");
  EXPECT_EQ(hints["NewAction"], "New diagram");
  EXPECT_EQ(hints["DrawCurveAction"], "Draw curve (Left+right click to add point)");
  EXPECT_EQ(hints["LineEndAction"], "Line end (Turn mouse wheel to change)");
  EXPECT_EQ(hints["LineColorAction"], "Line color");
}

TEST(CommandStatesTest, TheRulesFollowTheEditorState)
{
  EnsureGuiApplication();
  // An untouched context has no file, no object and nothing to undo, so each command checked here
  // has to be off.
  TCommandContext context;
  TCommandStates states = EvaluateCommandStates(context);
  EXPECT_FALSE(states.Allowed["ReloadAction"]);
  EXPECT_FALSE(states.SaveButtonEnabled);
  for (const char* name : {"CutAction", "EditTextAction", "PropertiesAction", "UngroupAction", "UndoAction"}) {
    EXPECT_FALSE(states.Allowed[name]) << name;
  }

  // The contexts below keep only a pointer to this object, so it has to live until the last
  // evaluation.
  TTextObject text("note");
  context.HasFileName = true;
  context.ModifiedCount = -1;  // undone past the saved state: still modified
  context.ActiveObject = &text;
  context.UndoCount = 1;
  states = EvaluateCommandStates(context);
  EXPECT_TRUE(states.Allowed["ReloadAction"]);
  EXPECT_TRUE(states.SaveButtonEnabled);
  for (const char* name : {"CutAction", "EditTextAction", "PropertiesAction", "AlignPageAction", "UndoAction"}) {
    EXPECT_TRUE(states.Allowed[name]) << name;
  }
  // Each of these lacks its own condition: the active object is a text and not a group, and only
  // the undo count was raised, not a count for redo.
  EXPECT_FALSE(states.Allowed["UngroupAction"]);
  EXPECT_FALSE(states.Allowed["MakePolygonAction"]);
  EXPECT_FALSE(states.Allowed["RedoAction"]);
  // While a name is edited in the object tree, Del belongs to the edit.
  context.TreeEditing = true;
  EXPECT_FALSE(EvaluateCommandStates(context).Allowed["DeleteAction"]);
  // Editing in the tree takes away Delete but not Cut, though both act on the same active object.
  EXPECT_TRUE(EvaluateCommandStates(context).Allowed["CutAction"]);

  // A selected tree node alone allows the commands that can work on it.
  TCommandContext tree;
  tree.TreeNodeSelected = true;
  tree.TreeNodeObject = &text;
  states = EvaluateCommandStates(tree);
  EXPECT_TRUE(states.Allowed["PropertiesAction"]);
  EXPECT_TRUE(states.Allowed["EditTextAction"]);
  // Cut needs an active object; a node selected in the tree is not enough, even when it stands for
  // an object.
  EXPECT_FALSE(states.Allowed["CutAction"]);
}

} // namespace
} // namespace vt
