// 32-bit pixels read as words, in memory order blue, green, red, fourth byte.
#pragma once

#include <cstdint>
#include <cstring>

namespace vt {

// The colour bytes of a pixel word. The fourth byte carries no colour, and the platform fills it as it
// likes, so it is never compared.
constexpr uint32_t ColorBits = 0x00FFFFFF;

inline uint32_t PixelAt(const uint8_t* row, int32_t x)
{
  uint32_t word;
  std::memcpy(&word, row + 4 * x, 4);
  return word;
}

} // namespace vt
