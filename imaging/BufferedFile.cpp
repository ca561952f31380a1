/*
 * Serves bytes by file offset from a sliding window over a stream: a request outside the buffered
 * span drops or shifts the old bytes, then reads until the requested ones are present.
 */
#include "imaging/BufferedFile.h"

#include "foundation/Streams.h"

#include <algorithm>
#include <cstring>

namespace vt {

TBufferedFile::TBufferedFile(TBaseStream& stream) : stream_(stream), buffer_(MinimumBuffer) {}

int64_t TBufferedFile::End()
{
  return base_ + int64_t(fill_) + stream_.Available();
}

void TBufferedFile::Reserve(size_t count)
{
  // Resizing can move the buffer, which invalidates pointers obtained earlier from Get.
  if (count > buffer_.size()) buffer_.resize(count);
}

void TBufferedFile::Load(int64_t offset, size_t count)
{
  if (offset < base_ || count > size_t(End() - offset)) throw ETruncated();
  Reserve(count);
  const int64_t windowEnd = base_ + int64_t(fill_);
  if (offset >= windowEnd) {
    const int64_t skip = offset - windowEnd;
    if (stream_.CopyTo(nullptr, skip) != skip) throw ETruncated();
    fill_ = 0;
  } else {
    // With base_ 0, fill_ 100 and offset 60, the last 40 bytes move to the front; memmove allows
    // the two ranges to overlap.
    fill_ = size_t(windowEnd - offset);
    std::memmove(buffer_.data(), buffer_.data() + (offset - base_), fill_);
  }
  base_ = offset;
  // Reading no more than the stream holds keeps strict streams from raising at their end.
  while (fill_ < count) {
    const int64_t wanted = std::min<int64_t>(int64_t(buffer_.size() - fill_), stream_.Available());
    const int64_t got = wanted > 0 ? stream_.Read(buffer_.data() + fill_, wanted) : 0;
    if (got <= 0) throw ETruncated();
    fill_ += size_t(got);
  }
}

} // namespace vt
