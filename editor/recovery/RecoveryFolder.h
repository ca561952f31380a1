// The folder of recovery copies ("$XDG_STATE_HOME/Kelmaro/Vantrel/recovery") and who owns what in it.
//
// Each window writes under a name of its own, ID: the copy ID.vtl (an ordinary document file), its index
// entry ID.entry (RecoveryEntry.h) and the lock ID.lock. The lock is a QLockFile holding the owner's process
// id, taken when the window is made and held until it goes; a lock that can be taken belongs to nobody, so
// the copies under it were left by an instance that ended without closing its document: a crash, a kill,
// a power cut. Those are the orphans offered at the next start. Whoever claims an orphan holds its lock
// from then on, so two instances starting at once never offer the same copy.
//
// A copy counts even without its entry (it is offered with what the file itself tells); an entry or a
// hidden temporary file without a copy holds no document and is cleared away when its owner is gone.
#pragma once

#include "editor/recovery/RecoveryEntry.h"

#include <QDateTime>
#include <QString>

#include <memory>
#include <vector>

class QLockFile;

namespace vt {

// A recovery copy whose owner has ended, claimed by this instance until it is recovered, discarded or
// released (destroying it releases the claim and leaves the copy for a later start).
struct TRecoveryOrphan {
  TRecoveryOrphan();
  TRecoveryOrphan(TRecoveryOrphan&&) noexcept;
  TRecoveryOrphan& operator=(TRecoveryOrphan&&) noexcept;
  ~TRecoveryOrphan();

  QString Id;
  QString CopyPath;
  TRecoveryEntry Entry;  // from the index entry; when there is none, the copy's own time and no file name
  std::unique_ptr<QLockFile> Lock;
};

class TRecoveryFolder {
public:
  // The folder of the program's state home; read anew on every call.
  static QString DefaultPath();

  explicit TRecoveryFolder(QString path = DefaultPath());

  const QString& Path() const { return path_; }
  QString CopyPath(const QString& id) const;
  QString EntryPath(const QString& id) const;
  QString LockPath(const QString& id) const;

  // A new name for this instance, its lock taken; the folder is made (private to the user) when missing.
  // Raises EInOutError when the folder or the lock cannot be made.
  std::unique_ptr<QLockFile> CreateOwnLock(QString& id) const;

  // Claims every copy whose owner has ended, the most recent first, and clears away what such owners left without
  // a copy. Copies of running instances are not touched.
  std::vector<TRecoveryOrphan> ClaimOrphans() const;

  // Deletes the copy and its entry, then releases the claim.
  void Discard(TRecoveryOrphan orphan) const;

private:
  QString path_;
};

} // namespace vt
