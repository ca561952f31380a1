// A memory stream's contents as one contiguous block, for code that builds a record or a file in a
// TMemStream (whose chunks are not contiguous) and then hands it on whole: a packed DIB, the expected bytes
// of a test, the input of a benchmark.
#pragma once

#include "foundation/MemStream.h"

#include <cstdint>
#include <vector>

namespace vt {

// Reads the stream from its start and leaves it positioned at its end.
inline std::vector<uint8_t> MemStreamBytes(TMemStream& stream)
{
  std::vector<uint8_t> bytes(static_cast<size_t>(stream.GetSize()));
  stream.Seek(0);
  if (!bytes.empty()) stream.Read(bytes.data(), static_cast<int64_t>(bytes.size()));
  return bytes;
}

} // namespace vt
