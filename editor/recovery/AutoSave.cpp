#include "editor/recovery/AutoSave.h"

#include "editor/DocumentState.h"
#include "foundation/Errors.h"
#include "services/FileNames.h"
#include "services/SettingsKeys.h"
#include "services/UiText.h"

#include <QCoreApplication>
#include <QLockFile>

#include <algorithm>

namespace vt {

namespace {

constexpr int MaxAutoSaveMinutes = 24 * 60;


} // namespace

int AutoSaveIntervalMs(TProgramSetup& settings)
{
  const int minutes = settings.ReadIntegerDefault(SettingKey::AutoSaveMinutes, SettingDefault::AutoSaveMinutes);
  if (minutes <= 0) return 0;
  return std::min(minutes, MaxAutoSaveMinutes) * 60 * 1000;
}

TAutoSave::TAutoSave(TDocumentState& state, TProgramSetup& settings, TRecoveryFolder folder, QObject* parent)
    : QObject(parent), state_(state), settings_(settings), folder_(std::move(folder))
{
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, [this] {
    WriteNow();
    StartTimer();
  });
  try {
    lock_ = folder_.CreateOwnLock(id_);
  } catch (const Exception& error) {
    lockError_ = QString::fromUtf8(error.what());
  }
  writer_ = std::make_unique<TRecoveryWriter>([this](const std::string& error) {
    // On the worker thread: the outcome is handled on the window's thread.
    QMetaObject::invokeMethod(
        this,
        [this, error] {
          --writesPending_;
          if (error.empty()) return;
          copiedChanges_ = 0;  // the next tick tries again
          Q_EMIT WriteFailed(UiTextFormat("The recovery copy could not be written: %s", QString::fromUtf8(error)));
        },
        Qt::QueuedConnection);
  });
}

TAutoSave::~TAutoSave()
{
  // The queue is finished while this object and its lock still exist.
  writer_.reset();
}

void TAutoSave::DocumentChanged()
{
  ++changes_;
  if (!timer_.isActive()) StartTimer();
}

void TAutoSave::FollowModifiedState()
{
  if (state_.IsModified()) {
    if (!timer_.isActive()) StartTimer();
    return;
  }
  timer_.stop();
  RemoveCopy();
}

void TAutoSave::DocumentClosed()
{
  timer_.stop();
  RemoveCopy();
}

void TAutoSave::Adopt(TRecoveryOrphan orphan)
{
  // The copy of the document that was open goes before its lock: no other instance may take it for an
  // orphan in between.
  RemoveCopy();
  writer_->WaitUntilIdle();
  id_ = orphan.Id;
  lock_ = std::move(orphan.Lock);
  lockError_.clear();
  copyOnDisk_ = true;
  copiedChanges_ = changes_;
}

void TAutoSave::WriteNow()
{
  if (!state_.IsModified() || (copyOnDisk_ && copiedChanges_ == changes_)) return;
  if (!lock_) {
    // Without a lock, other instances would take the copies for orphans; so none are written, and the
    // reason is told once.
    if (!lockError_.isEmpty()) Q_EMIT WriteFailed(UiTextFormat("The recovery copy could not be written: %s", lockError_));
    lockError_.clear();
    return;
  }
  if (writesPending_ > 0) return;
  std::unique_ptr<TMemStream> body;
  try {
    body = TakeDocumentBody(state_.Document());
  } catch (const Exception& error) {
    Q_EMIT WriteFailed(UiTextFormat("The recovery copy could not be written: %s", QString::fromUtf8(error.what())));
    return;
  }
  TRecoveryEntry entry;
  if (state_.HasFileName) entry.FilePath = state_.FileName;
  entry.Saved = QDateTime::currentDateTimeUtc();
  entry.PageIndex = std::max(0, state_.ActivePageIndex);
  ++writesPending_;
  writer_->Write(FileSystemName(folder_.CopyPath(id_)), FileSystemName(folder_.EntryPath(id_)), std::move(body),
                 FormatRecoveryEntry(entry));
  copyOnDisk_ = true;
  copiedChanges_ = changes_;
}

void TAutoSave::WaitUntilWritten()
{
  writer_->WaitUntilIdle();
  // The outcomes reported so far are taken in now, not at some later turn of the event loop.
  QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

void TAutoSave::StartTimer()
{
  if (!state_.IsModified()) return;
  if (const int interval = AutoSaveIntervalMs(settings_); interval > 0) timer_.start(interval);
}

void TAutoSave::RemoveCopy()
{
  if (!copyOnDisk_) return;
  writer_->Remove(FileSystemName(folder_.CopyPath(id_)), FileSystemName(folder_.EntryPath(id_)));
  copyOnDisk_ = false;
}

} // namespace vt
