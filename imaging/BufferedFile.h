// TBufferedFile, the forward byte reader of the picture decoders: a window of at least 64 KiB over a stream,
// addressed by file offsets counted from the stream position at creation. Decoders read header fields at
// their offsets and pixel data in increasing order; the window only moves forward.
#pragma once

#include "foundation/Errors.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vt {

class TBaseStream;

// The file ends before the data it announces; an input/output error like a short read of a strict stream.
class ETruncated : public EInOutError {
public:
  ETruncated() : EInOutError("Read less than expected") {}
};

class TBufferedFile {
public:
  static constexpr size_t MinimumBuffer = 65536;

  explicit TBufferedFile(TBaseStream& stream);

  // The count bytes at offset. Offsets before the window (which has moved on) and data past the end of the
  // stream raise ETruncated.
  const uint8_t* Get(int64_t offset, size_t count)
  {
    if (offset < base_ || offset + int64_t(count) > base_ + int64_t(fill_)) Load(offset, count);
    return buffer_.data() + (offset - base_);
  }

  uint8_t Byte(int64_t offset)
  {
    if (offset >= base_ && offset < base_ + int64_t(fill_)) return buffer_[size_t(offset - base_)];
    return *Get(offset, 1);
  }

  // The offset at which the stream ends.
  int64_t End();

  // Grows the window so that count bytes fit at once.
  void Reserve(size_t count);

private:
  void Load(int64_t offset, size_t count);

  TBaseStream& stream_;
  std::vector<uint8_t> buffer_;
  int64_t base_ = 0;  // offset of buffer_[0]
  size_t fill_ = 0;
};

} // namespace vt
