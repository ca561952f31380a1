// TBufferedStream, a filter that gathers small reads and writes of its source into large transfers.
//
// A read buffer reads ahead, so it may reach the end of the source before the caller does; it therefore
// switches a strict source to non-strict for its lifetime and applies the strictness itself. The bytes read
// ahead and not yet delivered are the stream's read window (see Streams.h).
//
// Written bytes may sit in the write buffer until Flush() or destruction. The destructor flushes, but a
// destructor cannot report a failure, so a writer calls Flush() itself before it counts the data as written
// (saving a document does); after an explicit Flush the destructor has nothing left to write.
#pragma once

#include "foundation/Streams.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace vt {

// The buffer size chosen by a size of -1; initially 65536.
int64_t DefaultBufferSize();
void SetDefaultBufferSize(int64_t size);

class TBufferedStream final : public TFilterStream {
public:
  // readBufferSize and writeBufferSize: -1 the default size, 0 no buffer (that direction forwards to source),
  // otherwise at least 2 (smaller sizes raise EStreamCreate "Invalid buffer size").
  TBufferedStream(TBaseStream* source, int64_t readBufferSize = -1, int64_t writeBufferSize = -1);
  ~TBufferedStream() override;

  // While this stream reads ahead, its source stays non-strict and only this stream's own flag changes.
  void SetStrict(bool value) override;
  int64_t Write(const void* buffer, int64_t count) override;
  int64_t Read(void* buffer, int64_t count) override;
  int64_t Available() override;
  // What the read buffer holds has been delivered by the source already; the rest is the source's to judge.
  void ExpectToRead(int64_t count) override;
  // Writes the pending bytes to the source; it does not flush the source itself.
  void Flush() override;
  const char* ClassName() const override { return "TBufferedStream"; }

private:
  bool RestoreStrict = false;  // the source's Strict was switched off here and comes back at destruction

  std::unique_ptr<std::byte[]> ReadBuffer;  // the read window lies inside it
  int64_t ReadBufferSize = 0;

  std::unique_ptr<std::byte[]> WriteBuffer;
  int64_t WriteFill = 0;
  int64_t WriteBufferSize = 0;
};

} // namespace vt
