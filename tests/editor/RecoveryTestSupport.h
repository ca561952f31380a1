// What other instances leave in the recovery folder, for the recovery tests: a copy with its entry under a
// lock whose owner has ended (killed with unsaved changes), or under the lock of an owner that still runs.
#pragma once

#include "editor/recovery/RecoveryFolder.h"

#include <QString>

#include <sys/types.h>

namespace vt {
class TDiagramContainer;
}

namespace vt::test {

// A document of `objects` text objects on `pages` pages, named "object 0", "object 1", ...
void FillDocument(TDiagramContainer& document, int objects, int pages = 1);
int ObjectCount(const TDiagramContainer& document);

// An instance, started as a child process, that holds a lock in folder and has written a copy of document
// with entry. It runs until Kill().
class TOtherInstance {
public:
  TOtherInstance(const TRecoveryFolder& folder, TDiagramContainer& document, const TRecoveryEntry& entry);
  ~TOtherInstance();
  TOtherInstance(const TOtherInstance&) = delete;
  TOtherInstance& operator=(const TOtherInstance&) = delete;

  const QString& Id() const { return id_; }
  // Ends the instance the way a crash or a power cut does: nothing of it is cleaned up.
  void Kill();

private:
  pid_t pid_ = -1;
  int holdOpen_ = -1;  // the child waits until this end closes
  QString id_;
};

// A copy left by an instance that has already ended; returns its id.
QString LeaveOrphan(const TRecoveryFolder& folder, TDiagramContainer& document, const TRecoveryEntry& entry);

} // namespace vt::test
