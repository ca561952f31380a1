// Adler-32 of RFC 1950, the checksum that ends a zlib stream: two sums modulo 65521 over the data.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vt {

class TAdler32 {
public:
  // A = 1, B = 0: the checksum of no data.
  TAdler32() = default;

  // Per byte: A = A + byte, B = B + A, both modulo 65521.
  void Update(const void* data, size_t size);
  void UpdateByte(uint8_t byte);

  // B << 16 | A, the number RFC 1950 defines (and zlib's adler32() returns).
  uint32_t Value() const { return B << 16 | A; }
  // Value with its four bytes reversed: written as a little-endian value it gives the big-endian trailer
  // of a zlib stream.
  uint32_t AdlerValue() const;

  uint32_t A = 1;
  uint32_t B = 0;
};

} // namespace vt
