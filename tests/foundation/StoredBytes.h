// The bytes that tests compare stored forms by: everything a memory stream holds, and what an object's
// record, a layer or a whole document writes when saved.
#pragma once

#include "foundation/MemStream.h"
#include "foundation/StreamUtils.h"

#include <cstdint>
#include <vector>

namespace vt::test {

// Leaves the stream positioned at its end.
inline std::vector<uint8_t> StoredBytes(TMemStream& stream)
{
  std::vector<uint8_t> bytes(static_cast<size_t>(stream.GetSize()));
  stream.Seek(0);
  if (!bytes.empty()) stream.Read(bytes.data(), static_cast<int64_t>(bytes.size()));
  return bytes;
}

inline std::vector<uint8_t> SavedBytes(TStreamClass& saved)
{
  TMemStream stream;
  saved.SaveToStream(stream);
  return StoredBytes(stream);
}

} // namespace vt::test
