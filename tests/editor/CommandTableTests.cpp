/*
 * Checks the rules behind the editor's commands without opening a main window: the table of
 * actions, the captions and hints derived from it, zoom texts, which commands are allowed, the
 * update address and the document state. Most tests feed plain values to a function and compare
 * its result. The command states are computed afresh from a context that the test fills in, so
 * each evaluation depends only on the fields set before it.
 */
#include "editor/ActionTable.h"
#include "editor/Actions.h"
#include "editor/CommandStates.h"
#include "editor/DocumentState.h"
#include "editor/HelpCommands.h"
#include "editor/ZoomText.h"
#include "expr/ExpressionError.h"
#include "foundation/Errors.h"
#include "objects/TextObject.h"
#include "platform/GuiSession.h"

#include <QKeySequence>
#include <QSet>
#include <QUrlQuery>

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
    // Secondary holds further keys separated by semicolons. The main shortcut joins the same list,
    // so a clash is found whichever of the two columns a key comes from.
    QStringList shortcuts = QString(row.Secondary).split(';', Qt::SkipEmptyParts);
    if (*row.Shortcut) shortcuts.prepend(row.Shortcut);
    for (const QString& key : shortcuts) {
      const QKeySequence sequence(key, QKeySequence::PortableText);
      EXPECT_FALSE(sequence.isEmpty()) << row.Name << " " << key.toStdString();
      // Writing the parsed sequence out again gives each key one spelling, so "Shift+Ctrl+A" and
      // "Ctrl+Shift+A" count as the same key and cannot slip past the set as two.
      const QString normal = sequence.toString(QKeySequence::PortableText);
      EXPECT_FALSE(keys.contains(normal)) << row.Name << " " << normal.toStdString();
      keys.insert(normal);
    }
  }
}

TEST(ActionTableTest, PlainCaptionsDropAccessKeysAndEllipsis)
{
  // A doubled ampersand stands for a real one and leaves a single "&", while a lone one only marks
  // the access key and disappears, even at the very end of the caption.
  const std::pair<const char*, const char*> cases[] = {
      {"&New...", "New"}, {"Open &in new window...", "Open in new window"}, {"Layer &1", "Layer 1"},
      {"Tom && Jerry", "Tom & Jerry"}, {"Zoom", "Zoom"}, {"", ""}, {"&", ""}};
  for (const auto& [caption, plain] : cases) EXPECT_EQ(PlainCaption(caption), plain) << caption;
}

TEST(ActionTableTest, HintsAreCompletedInOrder)
{
  // Both maps are keyed by action name and filled from the whole table first, because the
  // completion changes the hints in place and one action's hint can match another's, as with
  // Rotate180Action and RotateAction.
  QHash<QString, QString> hints, captions;
  for (const TActionRow& row : ActionTable()) {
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

TEST(ZoomTextTest, TheTextBeforeThePercentSignIsEvaluated)
{
  // The number is a percentage and may be an expression: 2*100 gives 200, which is a factor of
  // 2.0. Whatever follows the percent sign is ignored.
  EXPECT_DOUBLE_EQ(ZoomFactorFromText("150%"), 1.5);
  EXPECT_DOUBLE_EQ(ZoomFactorFromText(" 2*100 "), 2.0);
  EXPECT_DOUBLE_EQ(ZoomFactorFromText("50% of the page"), 0.5);
  // These texts can be evaluated but give percentages outside the accepted range. "huge" below
  // fails earlier, in the expression itself, and so raises a different error.
  for (const char* invalid : {"0", "-100", "10001", "0.001"}) {
    EXPECT_THROW(ZoomFactorFromText(invalid), Exception) << invalid;
  }
  EXPECT_THROW(ZoomFactorFromText("huge"), EExpressionError);

  // The sign is added only where it is missing, after trimming. A text that already has one keeps
  // its inner space.
  EXPECT_EQ(NormalizedZoomText(" 120 "), "120%");
  EXPECT_EQ(NormalizedZoomText("75 %"), "75 %");
  EXPECT_EQ(ZoomPercentText(0.0625), "6%");  // 6.25 rounds to the even neighbour
  EXPECT_EQ(ZoomPercentText(16), "1600%");
}

TEST(CommandStatesTest, TheRulesFollowTheEditorState)
{
  EnsureGuiApplication();
  TCommandContext context;
  // An untouched context stands for a new, unmodified document with no file name, no object and
  // nothing to undo.
  TCommandStates states = EvaluateCommandStates(context);
  EXPECT_FALSE(states.Allowed["ReloadAction"]);
  EXPECT_FALSE(states.SaveButtonEnabled);
  for (const char* name : {"CutAction", "EditTextAction", "PropertiesAction", "UngroupAction", "UndoAction"}) {
    EXPECT_FALSE(states.Allowed[name]) << name;
  }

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
  // A text is not a group, so Ungroup stays off although an object is active, and Redo stays off
  // because only the undo count was set.
  EXPECT_FALSE(states.Allowed["UngroupAction"]);
  EXPECT_FALSE(states.Allowed["MakePolygonAction"]);
  EXPECT_FALSE(states.Allowed["RedoAction"]);

  // A selected tree node alone allows the commands that can work on it.
  TCommandContext tree;
  tree.TreeNodeSelected = true;
  tree.TreeNodeObject = &text;
  states = EvaluateCommandStates(tree);
  EXPECT_TRUE(states.Allowed["PropertiesAction"]);
  EXPECT_TRUE(states.Allowed["EditTextAction"]);
  // Cut needs an active object, and the object of the selected tree node does not take its place.
  EXPECT_FALSE(states.Allowed["CutAction"]);
}

TEST(HelpCommandsTest, TheUpdateCheckNamesMajorMinorAndBuild)
{
  // Each part is padded to three digits and the third number, 7, is left out: 1, 21 and 1 become
  // 001, 021 and 001. The query the address already had is kept.
  const QUrl address = UpdateCheckAddress(QUrl("https://example.org/update?lang=en"), {1, 21, 7, 1});
  EXPECT_EQ(QUrlQuery(address).queryItemValue("Version"), "001021001");
  EXPECT_EQ(QUrlQuery(address).queryItemValue("lang"), "en");
}

TEST(DocumentStateTest, CaptionsAndTheLayerAPageOpensOn)
{
  // "[*]" marks where the window shows the modified state; one in the name itself is escaped by doubling.
  EXPECT_EQ(WindowCaption("", "Vantrel"), "Vantrel[*]");
  EXPECT_EQ(WindowCaption("/d/plan.v2.vtl", "Vantrel"), "plan.v2[*] - Vantrel");
  EXPECT_EQ(WindowCaption("/d/a[*]b.vtl", "Vantrel"), "a[*][*]b[*] - Vantrel");

  TDiagramPage page;
  // Without layers there is no index to give, so the result is -1. With three empty layers it is
  // the first, and once the second layer holds an object it is that one.
  EXPECT_EQ(InitialLayerIndex(page), -1);
  for (int i = 0; i < 3; ++i) page.Add(new TDiagramLayer);
  EXPECT_EQ(InitialLayerIndex(page), 0);
  page[1]->AddObject(std::make_unique<TTextObject>("a"));
  EXPECT_EQ(InitialLayerIndex(page), 1);

  TDocumentState state;
  EXPECT_EQ(state.ActivePage(), nullptr);
  state.Document().New();
  state.ActivePageIndex = 0;
  // A new page has no layer at index 5, and the lookup answers null instead of reading past the
  // end. The stencil index below is a special value that leads to the document's own global layer,
  // not to one of the page.
  state.ActiveLayerIndex = 5;
  EXPECT_EQ(state.ActiveLayer(), nullptr);
  state.ActiveLayerIndex = GlobalStencilLayerIndex;
  EXPECT_EQ(state.ActiveLayer(), state.Document().GlobalLayer.get());
}

} // namespace
} // namespace vt
