// A string kept in the small-block pool, for the texts that documents make and free by the ten thousand
// together with their objects. It converts to std::string_view, and a std::string can be assigned to it.
#pragma once

#include "foundation/SmallBlockPool.h"

#include <string>

namespace vt {

using TPooledString = std::basic_string<char, std::char_traits<char>, TSmallBlockAllocator<char>>;

} // namespace vt
