// The bytes that tests compare stored forms by: what an object's record, a layer or a whole document
// writes when saved.
#pragma once

#include "foundation/MemStreamBytes.h"
#include "foundation/StreamUtils.h"

#include <cstdint>
#include <vector>

namespace vt::test {

inline std::vector<uint8_t> SavedBytes(TStreamClass& saved)
{
  TMemStream stream;
  saved.SaveToStream(stream);
  return MemStreamBytes(stream);
}

} // namespace vt::test
