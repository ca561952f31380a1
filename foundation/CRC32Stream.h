// CRC-32 of ISO 3309 / ITU-T V.42, the checksum of PNG chunks and of zlib's crc32(): reflected polynomial
// EDB88320 hexadecimal, register preset to all ones, result complemented.
#pragma once

#include "foundation/Streams.h"

#include <cstddef>
#include <cstdint>

namespace vt {

// Adds size bytes to a CRC register (not complemented: start with 0xFFFFFFFF, complement at the end).
uint32_t CRC32Update(uint32_t crc, const void* data, size_t size);

// A filter that keeps the CRC-32 of every byte written through it or read through it.
class TCRC32Stream : public TFilterStream {
public:
  // Copies CanRead and CanWrite from source.
  explicit TCRC32Stream(TBaseStream* source);

  // Adds the bytes to the CRC, then forwards them.
  int64_t Write(const void* buffer, int64_t count) override;
  // Forwards, then adds the bytes delivered.
  int64_t Read(void* buffer, int64_t count) override;
  // Nothing to flush here; the source is flushed by its owner.
  void Flush() override {}
  const char* ClassName() const override { return "TCRC32Stream"; }

  void ResetCRC() { CRC = 0xFFFFFFFF; }
  uint32_t GetCRC() const { return ~CRC; }

  uint32_t CRC = 0xFFFFFFFF;
};

} // namespace vt
