// TDecodedLimitStream: the filter between a document's decompressor and its record readers that counts the
// decoded bytes and refuses to go past the document limit (InputLimits.h).
//
// DEFLATE expands up to about 1000 times, so the size of a compressed body says nothing about what reading
// it costs; counting what comes out bounds it. Reads are counted as they pass, and a reader that is about
// to allocate for a length it read (a long string, a picture's pixels) announces it with ExpectToRead, so
// that a length beyond the budget is refused before its memory is taken, not after a gigabyte has arrived.
#pragma once

#include "foundation/Streams.h"

namespace vt {

class TDecodedLimitStream final : public TFilterStream {
public:
  // Reads from source, at most limit bytes in all; the source is not owned.
  TDecodedLimitStream(TBaseStream* source, int64_t limit);

  // Past the limit: raises "Document too large (limit %s MB)".
  int64_t Read(void* buffer, int64_t count) override;
  void ExpectToRead(int64_t count) override;
  const char* ClassName() const override { return "TDecodedLimitStream"; }

  int64_t Delivered() const { return delivered; }

private:
  int64_t limit;
  int64_t delivered = 0;
};

} // namespace vt
