// The undo history: whole snapshots of the active layer, one per completed change, and the step recorder
// that every command changing the active layer finishes with.
//
// There are no inverse operations. After each change the layer is written into a memory stream with its
// ordinary save; undo and redo put the neighbouring snapshot back. Entry i holds the layer after i steps
// (counted from the oldest entry kept) and, as its caption, the name of the step that leads from it to
// entry i + 1, so the last entry's caption is always empty. The depth option bounds the history to
// depth + 1 snapshots; a depth of 0 or less takes none at all and the history stays empty.
//
// The history belongs to one layer of one page: whoever switches the active layer or replaces the
// document clears it and takes a first snapshot of the new layer.
#pragma once

#include "foundation/MemStream.h"

#include <QString>

#include <deque>
#include <memory>

namespace vt {

class TBaseObject;
class TDiagramLayer;

class TUndoHistory {
public:
  // Empties the history.
  void Clear();
  // With depth > 0, appends a snapshot of layer with an empty caption. A failing write keeps the history
  // as it was and raises.
  void TakeSnapshot(TDiagramLayer& layer, int depth);
  // A change of layer is complete: drops the redo branch, names the step (a trailing "..." removed), keeps
  // at most depth steps and takes the snapshot of the new state. With depth <= 0 only the redo branch goes.
  void RecordStep(TDiagramLayer& layer, const QString& caption, int depth);

  bool CanUndo() const { return undoCount_ > 0; }
  bool CanRedo() const { return redoCount_ > 0; }
  // Replace layer's objects by the previous (next) snapshot; false when there is none. A snapshot that
  // cannot be read leaves the layer and the history as they were and raises.
  bool Undo(TDiagramLayer& layer);
  bool Redo(TDiagramLayer& layer);

  int UndoCount() const { return undoCount_; }
  int RedoCount() const { return redoCount_; }
  int SnapshotCount() const { return static_cast<int>(entries_.size()); }
  // The name of the step undo (redo) would take back (do again); empty when there is none.
  QString UndoStepCaption() const;
  QString RedoStepCaption() const;

  // The modification counter after a recorded step: one change more, except that a step recorded once
  // the saved state has been undone past (counter 0 or below) can never be undone back to it.
  int ModifiedAfterStep(int modifiedCount) const;
  // The counter after a change outside the history (another page, the document's settings): modified, and
  // more than the steps left to undo, so that no sequence of undos counts back to the saved state.
  int ModifiedAfterOutsideChange(int modifiedCount) const;

private:
  struct TEntry {
    QString Caption;
    std::unique_ptr<TMemStream> Snapshot;
  };

  bool Step(TDiagramLayer& layer, int direction);

  std::deque<TEntry> entries_;
  int undoCount_ = 0;
  int redoCount_ = 0;
};

// What recording, undoing and redoing need of the main window.
class IUndoHost {
public:
  virtual TDiagramLayer* ActiveLayer() = 0;
  virtual int UndoDepth() const = 0;  // the "UndoHistory" option
  virtual int ModifiedCount() const = 0;
  virtual void SetModifiedCount(int count) = 0;
  virtual void SetActiveObject(TBaseObject* object) = 0;
  virtual void InvalidateCanvas() = 0;
  virtual void MarkUiStateDirty() = 0;
  virtual void RefreshObjectTree() = 0;
  // The Undo and Redo commands show these texts as caption and hint ("Undo move", "Redo").
  virtual void SetUndoRedoTexts(const QString& undoText, const QString& redoText) = 0;
  // A mouse drag is under way; undo, redo and layer switches wait for it to end.
  virtual bool DragInProgress() const = 0;

protected:
  ~IUndoHost() = default;
};

// The history as the editor's commands use it: RecordUndoStep after each change of the active layer, the
// Undo and Redo commands, and clearing on layer switches.
class TUndoCommands {
public:
  explicit TUndoCommands(IUndoHost& host) : host_(host) {}

  TUndoHistory& History() { return history_; }
  const TUndoHistory& History() const { return history_; }

  // Called after every change of the active layer; also counts the change towards the modified state.
  void RecordUndoStep(const QString& caption, bool refreshTree);
  // A new history for the active layer: empty, then its first snapshot.
  void RestartHistory();
  void ClearUndoHistory();
  void TakeUndoSnapshot();
  // Counts a change the history does not hold (see TUndoHistory::ModifiedAfterOutsideChange).
  void CountChangeOutsideHistory();
  // The Undo and Redo commands. They clear the active object first (its object may be replaced); nothing
  // else happens while a drag is under way or when there is no step to take.
  void Undo() { UndoRedo(-1); }
  void Redo() { UndoRedo(+1); }

private:
  void UndoRedo(int direction);
  void ShowTexts();

  IUndoHost& host_;
  TUndoHistory history_;
};

} // namespace vt
