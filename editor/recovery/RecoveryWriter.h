// The worker that compresses recovery copies and writes them to disk, so that the editor never waits for
// DEFLATE or for the disk.
//
// The editor hands over a document's uncompressed body, taken on its own thread (TakeDocumentBody, a few
// milliseconds even for a large document); from then on the body belongs to the worker, and nothing the
// worker does touches the document. Jobs run one at a time in the order given, so a removal queued after a
// write always comes after it. Each file goes through the safe save (temporary file, flush, rename): a
// process killed at any moment leaves the previous copy or the new one, both complete.
#pragma once

#include "foundation/MemStream.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace vt {

class TDiagramContainer;

// The document's body as the document file holds it before compression.
std::unique_ptr<TMemStream> TakeDocumentBody(TDiagramContainer& document);

class TRecoveryWriter {
public:
  // Called on the worker thread after each write, with the error's text, or empty when it succeeded.
  using TWritten = std::function<void(const std::string& error)>;

  explicit TRecoveryWriter(TWritten written);
  // Finishes what is queued, then ends the worker.
  ~TRecoveryWriter();

  // Writes body as a document file at copyPath, then entryText at entryPath.
  void Write(std::string copyPath, std::string entryPath, std::unique_ptr<TMemStream> body, std::string entryText);
  // Deletes both files.
  void Remove(std::string copyPath, std::string entryPath);
  // Returns once everything queued before is done.
  void WaitUntilIdle();

private:
  struct TJob {
    std::string CopyPath;
    std::string EntryPath;
    std::unique_ptr<TMemStream> Body;  // none: remove the files
    std::string EntryText;
  };

  void Post(TJob job);
  void Run();
  // The worker's part; the error's text, or empty.
  static std::string Carry(TJob& job);

  TWritten written_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<TJob> jobs_;
  bool busy_ = false;
  bool stopping_ = false;
  std::thread thread_;  // last: it starts once everything it uses exists
};

} // namespace vt
