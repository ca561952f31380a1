// The recovery side of the main window: the autosave of its document, the offer at start of what earlier
// instances left unsaved, and the previous version that a save keeps.
#include "editor/MainWindow.h"

#include "editor/recovery/AutoSave.h"
#include "editor/recovery/RecoveryWindow.h"
#include "editor/StatusBar.h"
#include "services/CrashNote.h"
#include "services/ErrorReport.h"
#include "services/SettingsKeys.h"

namespace vt {

void TMainForm::ConnectRecovery()
{
  autoSave_ = new TAutoSave(state_, settings_, TRecoveryFolder(), this);
  connect(autoSave_, &TAutoSave::WriteFailed, this,
          [this](const QString& message) { statusBar_->SetPanelText(TEditorStatusBar::HintPanel, message); });
}

void TMainForm::OfferRecovery()
{
  std::vector<TRecoveryOrphan> orphans = autoSave_->Folder().ClaimOrphans();
  const std::string crashNote = TakeCrashNote(CrashNotePath());
  if (orphans.empty()) {
    if (!crashNote.empty()) OfferCrashReport(crashNote);
    return;
  }
  TRecoveryWindow window(orphans, autoSave_->Folder(),
                         [this](TRecoveryOrphan& orphan) { return RecoverDocument(orphan); }, crashNote, this);
  window.exec();
  // What is left is released here and offered again at the next start.
}

bool TMainForm::KeepsBackup()
{
  return settings_.ReadBoolDefault(SettingKey::KeepBackup, SettingDefault::KeepBackup);
}

bool TMainForm::RecoverDocument(TRecoveryOrphan& orphan)
{
  if (!files_.CloseQuery()) return false;
  if (!files_.OpenRecovered(orphan.CopyPath, orphan.Entry.FilePath, orphan.Entry.PageIndex)) return false;
  autoSave_->Adopt(std::move(orphan));
  return true;
}

} // namespace vt
