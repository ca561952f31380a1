#include "foundation/Adler32.h"

namespace vt {

namespace {

constexpr uint32_t Modulus = 65521; // the largest prime below 2^16
// The most bytes after which B is sure not to overflow 32 bits before the sums are reduced
// (255 n (n + 1) / 2 + (n + 1) (Modulus - 1) < 2^32).
constexpr size_t LongestRun = 5552;

} // namespace

void TAdler32::Update(const void* data, size_t size)
{
  const auto* p = static_cast<const uint8_t*>(data);
  while (size > 0) {
    size_t run = size < LongestRun ? size : LongestRun;
    size -= run;
    while (run-- > 0) {
      A += *p++;
      B += A;
    }
    A %= Modulus;
    B %= Modulus;
  }
}

void TAdler32::UpdateByte(uint8_t byte)
{
  A += byte;
  if (A >= Modulus) A -= Modulus;
  B += A;
  if (B >= Modulus) B -= Modulus;
}

uint32_t TAdler32::AdlerValue() const
{
  const uint32_t v = Value();
  return (v >> 24) | ((v >> 8) & 0xFF00) | ((v << 8) & 0xFF0000) | (v << 24);
}

} // namespace vt
