#include "editor/UndoHistory.h"

#include "model/DiagramLayer.h"
#include "model/FileVersions.h"
#include "services/UiText.h"

#include <algorithm>
#include <exception>

namespace vt {

namespace {

QString WithoutTrailingDots(QString caption)
{
  if (caption.endsWith(QStringLiteral("..."))) caption.chop(3);
  return caption;
}

QString CommandText(std::string_view command, const QString& caption)
{
  return caption.isEmpty() ? UiText(command) : UiText(command) + QLatin1Char(' ') + caption;
}

// Moves every object of from to the end of to. The objects stay where they are in memory, so the glue
// between them, which refers to objects and not to list places, survives the move.
void TakeObjects(TDiagramLayer& to, TDiagramLayer& from)
{
  while (from.Count() > 0) to.AddObject(from.Extract(0));
}

} // namespace

void TUndoHistory::Clear()
{
  entries_.clear();
  undoCount_ = 0;
  redoCount_ = 0;
}

void TUndoHistory::TakeSnapshot(TDiagramLayer& layer, int depth)
{
  if (depth <= 0) return;
  auto snapshot = std::make_unique<TMemStream>();
  layer.SaveToStream(*snapshot);
  entries_.push_back({QString(), std::move(snapshot)});
}

void TUndoHistory::RecordStep(TDiagramLayer& layer, const QString& caption, int depth)
{
  if (redoCount_ != 0) {
    entries_.resize(entries_.size() - std::min<size_t>(redoCount_, entries_.size()));
    redoCount_ = 0;
  }
  if (depth <= 0) {
    // Without new snapshots the steps still kept would lead back to a state before this change and skip
    // it; a redo from there could not bring the change back.
    Clear();
    return;
  }
  if (entries_.empty()) {
    // The history was off until now: this state is its beginning.
    TakeSnapshot(layer, depth);
    return;
  }
  ++undoCount_;
  while (undoCount_ > depth) {
    --undoCount_;
    entries_.pop_front();
  }
  entries_.back().Caption = WithoutTrailingDots(caption);
  try {
    TakeSnapshot(layer, depth);
  } catch (...) {
    // The change is done but its snapshot is missing: the kept entries would lead back past it, so the
    // history starts over.
    Clear();
    throw;
  }
}

bool TUndoHistory::Undo(TDiagramLayer& layer) { return undoCount_ > 0 && Step(layer, -1); }

bool TUndoHistory::Redo(TDiagramLayer& layer) { return redoCount_ > 0 && Step(layer, +1); }

bool TUndoHistory::Step(TDiagramLayer& layer, int direction)
{
  const int target = undoCount_ + direction;
  if (target < 0 || target >= SnapshotCount()) return false;
  TMemStream& snapshot = *entries_[target].Snapshot;
  snapshot.Seek(0);
  // Read into a layer of its own first, so that a failure leaves the edited layer untouched.
  TDiagramLayer restored;
  restored.LoadVersioned(snapshot, CurrentFileVersion);
  layer.Clear();
  layer.LayerAttribute = restored.LayerAttribute;
  TakeObjects(layer, restored);
  undoCount_ = target;
  redoCount_ -= direction;
  return true;
}

QString TUndoHistory::UndoStepCaption() const
{
  return undoCount_ > 0 && undoCount_ - 1 < SnapshotCount() ? entries_[undoCount_ - 1].Caption : QString();
}

QString TUndoHistory::RedoStepCaption() const
{
  return redoCount_ > 0 && undoCount_ < SnapshotCount() ? entries_[undoCount_].Caption : QString();
}

int TUndoHistory::ModifiedAfterStep(int modifiedCount) const
{
  const int next = modifiedCount + 1;
  return next <= 0 ? undoCount_ + 1 : next;
}

int TUndoHistory::ModifiedAfterOutsideChange(int modifiedCount) const
{
  return std::max(modifiedCount + 1, undoCount_ + 1);
}

void TUndoCommands::RecordUndoStep(const QString& caption, bool refreshTree)
{
  // The change has happened whether or not its snapshot can be taken: it is counted in any case, so that
  // the document is still offered for saving, and the error is reported afterwards.
  std::exception_ptr failure;
  try {
    if (TDiagramLayer* layer = host_.ActiveLayer()) history_.RecordStep(*layer, caption, host_.UndoDepth());
  } catch (...) {
    failure = std::current_exception();
  }
  ShowTexts();
  host_.SetModifiedCount(history_.ModifiedAfterStep(host_.ModifiedCount()));
  host_.MarkUiStateDirty();
  host_.InvalidateCanvas();
  if (refreshTree) host_.RefreshObjectTree();
  if (failure) std::rethrow_exception(failure);
}

void TUndoCommands::RestartHistory()
{
  ClearUndoHistory();
  TakeUndoSnapshot();
}

void TUndoCommands::ClearUndoHistory()
{
  history_.Clear();
  ShowTexts();
  host_.MarkUiStateDirty();
}

void TUndoCommands::TakeUndoSnapshot()
{
  if (TDiagramLayer* layer = host_.ActiveLayer()) history_.TakeSnapshot(*layer, host_.UndoDepth());
}

void TUndoCommands::CountChangeOutsideHistory()
{
  host_.SetModifiedCount(history_.ModifiedAfterOutsideChange(host_.ModifiedCount()));
  host_.MarkUiStateDirty();
}

void TUndoCommands::UndoRedo(int direction)
{
  if (host_.DragInProgress()) return;
  host_.SetActiveObject(nullptr);
  TDiagramLayer* layer = host_.ActiveLayer();
  if (!layer) return;
  const bool stepped = direction < 0 ? history_.Undo(*layer) : history_.Redo(*layer);
  if (!stepped) return;
  host_.SetModifiedCount(host_.ModifiedCount() + direction);
  ShowTexts();
  host_.InvalidateCanvas();
  host_.MarkUiStateDirty();
  host_.RefreshObjectTree();
}

void TUndoCommands::ShowTexts()
{
  host_.SetUndoRedoTexts(CommandText(Translatable("Undo"), history_.UndoStepCaption()),
                         CommandText(Translatable("Redo"), history_.RedoStepCaption()));
}

} // namespace vt
