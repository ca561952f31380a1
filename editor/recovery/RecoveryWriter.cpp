#include "editor/recovery/RecoveryWriter.h"

#include "model/DiagramContainer.h"
#include "model/DocumentFile.h"
#include "model/SafeFileSave.h"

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
  // A std::function must be copyable, so the body travels in a shared pointer that only the job holds.
  std::shared_ptr<TMemStream> owned = std::move(body);
  Post([this, copyPath = std::move(copyPath), entryPath = std::move(entryPath), owned, entryText = std::move(entryText)] {
    std::string error;
    try {
      owned->Seek(0);
      SaveFileSafely(copyPath, [&](TBaseStream& file) {
        WriteCompressedFile(file, DocumentSignature, [&](TBaseStream& compressed) { compressed.CopyFrom(*owned); });
      });
      SaveFileSafely(entryPath, [&](TBaseStream& file) {
        file.Write(entryText.data(), static_cast<int64_t>(entryText.size()));
      });
    } catch (const std::exception& failure) {
      error = failure.what();
      if (error.empty()) error = "?";
    }
    if (written_) written_(error);
  });
}

void TRecoveryWriter::Remove(std::string copyPath, std::string entryPath)
{
  Post([copyPath = std::move(copyPath), entryPath = std::move(entryPath)] {
    // The copy first: an entry left without its copy is cleared away later, a copy is never lost silently.
    std::remove(copyPath.c_str());
    std::remove(entryPath.c_str());
  });
}

void TRecoveryWriter::WaitUntilIdle()
{
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void TRecoveryWriter::Post(std::function<void()> job)
{
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void TRecoveryWriter::Run()
{
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    if (jobs_.empty()) return;  // stopping, and nothing left to write
    std::function<void()> job = std::move(jobs_.front());
    jobs_.pop_front();
    busy_ = true;
    lock.unlock();
    job();
    job = nullptr;  // the body goes here, outside the lock
    lock.lock();
    busy_ = false;
    if (jobs_.empty()) idle_.notify_all();
  }
}

} // namespace vt
