// The "Recover documents" window: shown at start when earlier instances ended without closing documents
// that had unsaved changes. It lists each copy with the document's name, its file and when the copy was
// written, and offers Recover (the selected copy becomes the open document), Discard (the selected copy is
// deleted) and Later (everything stays for the next start; so does closing the window).
//
// When the last run ended in a crash, the crash note is offered here as well, so that the user meets one
// window about what happened rather than two.
#pragma once

#include "editor/recovery/RecoveryFolder.h"
#include "services/StyleForm.h"

#include <functional>
#include <string>
#include <vector>

class QPushButton;
class QTreeWidget;

namespace vt {

class TRecoveryWindow : public TStyleForm {
  Q_OBJECT
public:
  // Opens the orphan's copy as the document and takes it over; false when it could not be opened (the
  // reason has been told).
  using TRecover = std::function<bool(TRecoveryOrphan& orphan)>;

  // orphans: what may be recovered; those that are neither recovered nor discarded stay in it. crashNote:
  // the note of a crash in the last run, or empty.
  TRecoveryWindow(std::vector<TRecoveryOrphan>& orphans, const TRecoveryFolder& folder, TRecover recover,
                  const std::string& crashNote, QWidget* owner = nullptr);

  QTreeWidget* List() const { return list_; }

private:
  void Fill();
  void RecoverSelected();
  void DiscardSelected();
  int SelectedRow() const;

  std::vector<TRecoveryOrphan>& orphans_;
  const TRecoveryFolder& folder_;
  TRecover recover_;
  QTreeWidget* list_;
  QPushButton* recoverButton_;
  QPushButton* discardButton_;
};

// What the window shows of an orphan: its document's name, its file and when the copy was written.
QString RecoveryDocumentName(const TRecoveryEntry& entry);
QString RecoveryOriginalPath(const TRecoveryEntry& entry);

} // namespace vt
