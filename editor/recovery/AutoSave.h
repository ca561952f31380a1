// The recovery copies of one window's document: written every "AutoSaveMinutes" minutes while the document
// has unsaved changes, removed as soon as it has none (saved, reverted by undo, replaced or closed).
//
// The timer starts with the first change after the document was last unmodified and reads the setting
// anew each time it starts, so a changed interval applies from the next copy on; a document that has not
// changed since its last copy is not written again. The main thread only takes the uncompressed body; the
// worker (TRecoveryWriter) compresses and writes it. While one copy is still being written the next tick
// waits for the one after, so a slow disk never piles up copies.
//
// The window holds its lock in the recovery folder from its start to its end. A recovered document is
// adopted together with the lock of the copy it came from, so that copy keeps protecting it until the
// next copy or the next save replaces it.
#pragma once

#include "editor/recovery/RecoveryFolder.h"
#include "editor/recovery/RecoveryWriter.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <memory>

class QLockFile;

namespace vt {

class TDocumentState;
class TProgramSetup;

// The interval of the setting in milliseconds; 0 when the copies are off. Values beyond a day are taken
// as a day.
int AutoSaveIntervalMs(TProgramSetup& settings);

class TAutoSave : public QObject {
  Q_OBJECT
public:
  TAutoSave(TDocumentState& state, TProgramSetup& settings, TRecoveryFolder folder, QObject* parent = nullptr);
  ~TAutoSave() override;

  // The document was changed (every change of the change counter counts).
  void DocumentChanged();
  // The modified state may have changed: without unsaved changes the copy goes and the timer stops; with
  // them the timer runs.
  void FollowModifiedState();
  // The document was closed by the user, who was asked about its changes: its copy goes.
  void DocumentClosed();
  // Takes over a recovered copy that now is the open document; the copy stays on disk under its own name.
  void Adopt(TRecoveryOrphan orphan);

  // Writes a copy now when the document has changes that no copy holds yet (the timer's work).
  void WriteNow();
  // Returns once every queued write and removal is done.
  void WaitUntilWritten();

  const TRecoveryFolder& Folder() const { return folder_; }
  // This window's name in the folder; empty when no lock could be had (and no copies are written).
  const QString& Id() const { return id_; }
  bool IsTimerRunning() const { return timer_.isActive(); }

Q_SIGNALS:
  // A copy could not be written; the document itself is untouched.
  void WriteFailed(const QString& message);

private:
  void StartTimer();
  void RemoveCopy();

  TDocumentState& state_;
  TProgramSetup& settings_;
  TRecoveryFolder folder_;
  QTimer timer_;
  QString id_;
  QString lockError_;
  std::unique_ptr<QLockFile> lock_;
  std::uint64_t changes_ = 0;      // changes so far
  std::uint64_t copiedChanges_ = 0;  // the changes the copy on disk holds
  bool copyOnDisk_ = false;        // a copy was written (or queued) and not removed since
  int writesPending_ = 0;
  // Last: destroyed first, so that its queue is done before the lock goes.
  std::unique_ptr<TRecoveryWriter> writer_;
};

} // namespace vt
