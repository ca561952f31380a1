// Slicing by 8: eight tables, each advancing the register over one more byte position, let the loop take
// eight input bytes per step with eight independent lookups instead of a chain of eight dependent ones.
#include "foundation/CRC32Stream.h"

#include <array>
#include <cstring>

namespace vt {

namespace {

constexpr uint32_t Polynomial = 0xEDB88320;

constexpr auto Tables = [] {
  std::array<std::array<uint32_t, 256>, 8> tables{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? Polynomial ^ (c >> 1) : c >> 1;
    tables[0][n] = c;
  }
  for (uint32_t n = 0; n < 256; ++n)
    for (int t = 1; t < 8; ++t) tables[t][n] = (tables[t - 1][n] >> 8) ^ tables[0][tables[t - 1][n] & 0xFF];
  return tables;
}();

} // namespace

uint32_t CRC32Update(uint32_t crc, const void* data, size_t size)
{
  const auto* p = static_cast<const uint8_t*>(data);
  while (size >= 8) {
    uint32_t low, high;
    std::memcpy(&low, p, 4);
    std::memcpy(&high, p + 4, 4);
    low ^= crc; // little-endian: the register meets the first four bytes
    crc = Tables[7][low & 0xFF] ^ Tables[6][(low >> 8) & 0xFF] ^ Tables[5][(low >> 16) & 0xFF] ^
          Tables[4][low >> 24] ^ Tables[3][high & 0xFF] ^ Tables[2][(high >> 8) & 0xFF] ^
          Tables[1][(high >> 16) & 0xFF] ^ Tables[0][high >> 24];
    p += 8;
    size -= 8;
  }
  while (size-- > 0) crc = Tables[0][(crc ^ *p++) & 0xFF] ^ (crc >> 8);
  return crc;
}

TCRC32Stream::TCRC32Stream(TBaseStream* source) : TFilterStream(source)
{
  CanRead = source->CanRead;
  CanWrite = source->CanWrite;
}

int64_t TCRC32Stream::Write(const void* buffer, int64_t count)
{
  if (count > 0) CRC = CRC32Update(CRC, buffer, static_cast<size_t>(count));
  return Source->Write(buffer, count);
}

int64_t TCRC32Stream::Read(void* buffer, int64_t count)
{
  const int64_t delivered = Source->Read(buffer, count);
  if (delivered > 0) CRC = CRC32Update(CRC, buffer, static_cast<size_t>(delivered));
  return delivered;
}

} // namespace vt
