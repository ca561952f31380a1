/*
 * Runs the undo commands against a small diagram layer and compares the layer's saved bytes before
 * and after each step. The fixture is also the host: the commands read the active layer, history
 * depth, modified count and drag state from it, and report texts, tree refreshes and active-object
 * changes back to it. A test can therefore steer them by setting a plain field. Each change has to
 * be made first and recorded afterwards, on top of the starting snapshot taken by RestartHistory.
 */
#include "CanvasToolsTestHost.h"

#include "editor/UndoHistory.h"
#include "foundation/Errors.h"
#include "model/DiagramLayer.h"
#include "objects/AxisLineObject.h"
#include "objects/RectangleObject.h"

#include <gtest/gtest.h>

#include <vector>

namespace vt {
namespace {

// A layer with a box and a connector glued to it, and a host that counts what the commands ask of it.
class UndoTest : public testing::Test, protected IUndoHost {
protected:
  // The history restarts last, so its first snapshot already holds both objects and the glue
  // between them. Undoing the first move then returns to this state.
  UndoTest()
  {
    auto box = TRectangleObject().CreateFrom(nullptr);
    box->Bounds = {0, 0, 10000, 5000};
    layer_.AddObject(std::move(box));
    auto line = TConnectorObject().CreateFrom(nullptr);
    line->Bounds = {20000, 20000, 30000, 30000};
    // The raw pointer is taken before the move empties line; the object itself stays at the same
    // address once the layer owns it.
    auto* connector = static_cast<TBaseConnectorObject*>(line.get());
    layer_.AddObject(std::move(line));
    connector->Connect(ceEnd, Box(), 0);
    commands_.RestartHistory();
  }

  // Moves the box by one step and records it.
  void MoveBox()
  {
    // The objects are replaced by every undo and redo, so they are looked up afresh.
    TPoint delta;
    Box().MoveHandle(1000, 0, delta, 0, {1, 1}, hdPlainMove);
    commands_.RecordUndoStep(QStringLiteral("move"), false);
  }

  TBaseObject& Box() { return *layer_[0]; }
  // Box and Line rely on the order of adding in the constructor: the box is object 0 and the
  // connector object 1.
  TBaseConnectorObject& Line() { return *AsConnector(layer_[1]); }

  TDiagramLayer* ActiveLayer() override { return &layer_; }
  int UndoDepth() const override { return depth_; }
  int ModifiedCount() const override { return modified_; }
  void SetModifiedCount(int count) override { modified_ = count; }
  // Counts only calls that pass null, by adding the comparison as 0 or 1.
  void SetActiveObject(TBaseObject* object) override { activeCleared_ += object == nullptr; }
  void InvalidateCanvas() override {}
  void MarkUiStateDirty() override {}
  void RefreshObjectTree() override { ++treeRefreshes_; }
  void SetUndoRedoTexts(const QString& undoText, const QString& redoText) override
  {
    undoText_ = undoText;
    redoText_ = redoText;
  }
  bool DragInProgress() const override { return dragging_; }

  TDiagramLayer layer_;
  int depth_ = 5;
  int modified_ = 0;
  int activeCleared_ = 0;
  int treeRefreshes_ = 0;
  bool dragging_ = false;
  QString undoText_, redoText_;
  // Declared last, so the layer and counters it reaches through the host are constructed before it
  // and destroyed after it.
  TUndoCommands commands_{*this};
};

TEST_F(UndoTest, UndoAndRedoRestoreTheExactBytesOfTheLayerWithItsGlue)
{
  const std::vector<uint8_t> before = test::SavedBytes(layer_);
  MoveBox();
  const std::vector<uint8_t> after = test::SavedBytes(layer_);
  ASSERT_NE(before, after);

  commands_.Undo();
  EXPECT_EQ(test::SavedBytes(layer_), before);
  // The restored connector holds its restored target, not the object that was replaced.
  EXPECT_EQ(Line().EndGlue.Object, &Box());
  ASSERT_EQ(Box().LinkedObjects().size(), 1u);
  EXPECT_EQ(Box().LinkedObjects()[0], &Line());
  EXPECT_EQ(layer_[0]->Owner, &layer_);

  commands_.Redo();
  EXPECT_EQ(test::SavedBytes(layer_), after);
  // One clearing for the undo and one for the redo; further ones are allowed.
  EXPECT_GE(activeCleared_, 2);
}

TEST_F(UndoTest, OnlyTheLastStepsUpToTheDepthCanBeUndone)
{
  std::vector<std::vector<uint8_t>> states{test::SavedBytes(layer_)};
  for (int i = 0; i < 7; ++i) {
    MoveBox();
    states.push_back(test::SavedBytes(layer_));
  }
  // Seven moves at depth 5 leave five steps. Those need six snapshots, one for each step plus the
  // state before the oldest, so states[7] can go back only to states[2].
  EXPECT_EQ(commands_.History().UndoCount(), 5);
  EXPECT_EQ(commands_.History().SnapshotCount(), 6);
  for (int i = 0; i < 5; ++i) commands_.Undo();
  EXPECT_EQ(test::SavedBytes(layer_), states[2]);
  EXPECT_FALSE(commands_.History().CanUndo());
  // A sixth undo has no step left and must leave the layer as it is.
  commands_.Undo();
  EXPECT_EQ(test::SavedBytes(layer_), states[2]);
  for (int i = 0; i < 5; ++i) commands_.Redo();
  EXPECT_EQ(test::SavedBytes(layer_), states[7]);
  EXPECT_FALSE(commands_.History().CanRedo());
}

TEST_F(UndoTest, TheModifiedCounterFollowsUndoAndRedoBackToTheSavedState)
{
  MoveBox();
  EXPECT_EQ(modified_, 1);
  modified_ = 0;  // saved
  commands_.Undo();
  EXPECT_EQ(modified_, -1);
  commands_.Redo();
  EXPECT_EQ(modified_, 0);

  // Undo past the saved state and change something else: the saved state is gone for good.
  commands_.Undo();
  // The counter stands at -1 here, so simply adding one would give 0 and report the changed layer
  // as saved.
  MoveBox();
  EXPECT_NE(modified_, 0);
  commands_.Undo();
  EXPECT_NE(modified_, 0);
}

TEST_F(UndoTest, TheCommandTextsNameTheStepsTheyWouldTake)
{
  MoveBox();
  EXPECT_EQ(undoText_, QStringLiteral("Undo move"));
  EXPECT_EQ(redoText_, QStringLiteral("Redo"));
  Box().Name = "renamed";
  commands_.RecordUndoStep(QStringLiteral("edit properties..."), true);
  EXPECT_EQ(undoText_, QStringLiteral("Undo edit properties"));
  // Only the second step passed true, so only that one refreshed the tree.
  EXPECT_EQ(treeRefreshes_, 1);
  commands_.Undo();
  EXPECT_EQ(undoText_, QStringLiteral("Undo move"));
  EXPECT_EQ(redoText_, QStringLiteral("Redo edit properties"));
  commands_.Undo();
  EXPECT_EQ(undoText_, QStringLiteral("Undo"));
  EXPECT_EQ(redoText_, QStringLiteral("Redo move"));
}

TEST_F(UndoTest, ANewStepDropsTheRedoBranch)
{
  MoveBox();
  MoveBox();
  commands_.Undo();
  ASSERT_TRUE(commands_.History().CanRedo());
  MoveBox();
  EXPECT_FALSE(commands_.History().CanRedo());
  // Two moves less one undo leave one step; the new move makes two, with three snapshots around
  // them.
  EXPECT_EQ(commands_.History().UndoCount(), 2);
  EXPECT_EQ(commands_.History().SnapshotCount(), 3);
}

TEST_F(UndoTest, WithoutHistoryChangesStillCountAndUndoStaysOff)
{
  depth_ = 0;
  commands_.RestartHistory();
  MoveBox();
  EXPECT_EQ(modified_, 1);
  EXPECT_FALSE(commands_.History().CanUndo());
  EXPECT_EQ(commands_.History().SnapshotCount(), 0);
}

TEST_F(UndoTest, SwitchingTheHistoryOffDropsStepsThatWouldSkipTheNextChange)
{
  MoveBox();
  // The depth drops without a restart, so recording the next move has to notice it and discard the
  // step already held.
  depth_ = 0;
  MoveBox();
  // An undo now would go back past the unrecorded change, and a redo could not bring it back.
  EXPECT_FALSE(commands_.History().CanUndo());
}

TEST_F(UndoTest, RestartingTheHistoryLeavesNoSteps)
{
  MoveBox();
  commands_.RestartHistory();
  EXPECT_FALSE(commands_.History().CanUndo());
  // The one snapshot left is the new starting state, which the next recorded step will need.
  EXPECT_EQ(commands_.History().SnapshotCount(), 1);
}

TEST_F(UndoTest, UndoAndRedoWaitWhileADragIsUnderWay)
{
  MoveBox();
  const std::vector<uint8_t> moved = test::SavedBytes(layer_);
  dragging_ = true;
  commands_.Undo();
  EXPECT_EQ(test::SavedBytes(layer_), moved);
  // The active object is not cleared either, so the undo stops before it touches anything.
  EXPECT_EQ(activeCleared_, 0);
}

TEST_F(UndoTest, AChangeWhoseSnapshotFailsStillCountsAndLeavesNoStepsThatSkipIt)
{
  MoveBox();
  // A list beyond the stored count limit cannot be written, so its snapshot fails.
  for (int i = 0; i <= TBaseObjectList::MaxStoredCount; ++i) layer_.AddObject(std::make_unique<TTextObject>());
  EXPECT_THROW(commands_.RecordUndoStep(QStringLiteral("Paste"), true), Exception);
  // One count comes from the move and one from the paste: counting and the tree refresh both
  // happen even though the call throws.
  EXPECT_EQ(modified_, 2);
  EXPECT_FALSE(commands_.History().CanUndo());
  EXPECT_EQ(treeRefreshes_, 1);
}

} // namespace
} // namespace vt
