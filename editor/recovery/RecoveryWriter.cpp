/*
 * Keeps recovery jobs in one queue under a mutex and works them off on a single thread. Write and
 * Remove both end in Post, where a job without a body means removal; Run takes the oldest job and
 * hands it to Carry. The destructor lets the queue run empty before it joins the thread.
 */
#include "editor/recovery/RecoveryWriter.h"

#include "model/DiagramContainer.h"
#include "model/DocumentFile.h"
#include "foundation/SafeFileSave.h"

#include <cstdio>
#include <exception>

namespace vt {

std::unique_ptr<TMemStream> TakeDocumentBody(TDiagramContainer& document)
{
  auto body = std::make_unique<TMemStream>();
  document.SaveBody(*body);
  return body;
}

TRecoveryWriter::TRecoveryWriter(TWritten written) : written_(std::move(written)), thread_([this] { Run(); }) {}

TRecoveryWriter::~TRecoveryWriter()
{
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void TRecoveryWriter::Write(std::string copyPath, std::string entryPath, std::unique_ptr<TMemStream> body,
                            std::string entryText)
{
  Post({std::move(copyPath), std::move(entryPath), std::move(body), std::move(entryText)});
}

void TRecoveryWriter::Remove(std::string copyPath, std::string entryPath)
{
  Post({std::move(copyPath), std::move(entryPath), nullptr, {}});
}

void TRecoveryWriter::WaitUntilIdle()
{
  std::unique_lock lock(mutex_);
  // A job being carried out has already left jobs_, so busy_ has to be checked as well.
  idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void TRecoveryWriter::Post(TJob job)
{
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

std::string TRecoveryWriter::Carry(TJob& job)
{
  if (!job.Body) {
    // The copy first: an entry left without its copy is cleared away later, a copy is never lost silently.
    std::remove(job.CopyPath.c_str());
    std::remove(job.EntryPath.c_str());
    return {};
  }
  try {
    job.Body->Seek(0);
    SaveFileSafely(job.CopyPath, [&](TBaseStream& file) {
      WriteCompressedFile(file, DocumentSignature, [&](TBaseStream& compressed) { compressed.CopyFrom(*job.Body); });
    });
    // Reached only when the copy was saved, so a failed copy leaves the previous entry in place.
    SaveFileSafely(job.EntryPath, [&](TBaseStream& file) {
      file.Write(job.EntryText.data(), static_cast<int64_t>(job.EntryText.size()));
    });
  } catch (const std::exception& failure) {
    // Empty text means success to the callback, so a failure without a message becomes "?".
    return *failure.what() ? failure.what() : "?";
  }
  return {};
}

void TRecoveryWriter::Run()
{
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    if (jobs_.empty()) return;  // stopping, and nothing left to write
    TJob job = std::move(jobs_.front());
    jobs_.pop_front();
    busy_ = true;
    // Carry and the callback run unlocked, so Post never waits for the disk; since busy_ falls
    // only afterwards, WaitUntilIdle also waits for the callback.
    lock.unlock();
    const std::string error = Carry(job);
    if (job.Body && written_) written_(error);
    job.Body.reset();  // outside the lock
    lock.lock();
    busy_ = false;
    if (jobs_.empty()) idle_.notify_all();
  }
}

} // namespace vt
