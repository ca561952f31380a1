// Little-endian numbers read from bytes in memory, as the bitmap, PCX and icon headers store them.
#pragma once

#include <cstdint>

namespace vt {

inline uint16_t LoadLittleEndian16(const uint8_t* p)
{
  return uint16_t(p[0] | p[1] << 8);
}

inline uint32_t LoadLittleEndian32(const uint8_t* p)
{
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

} // namespace vt
