// Bit packing over a byte stream, least significant bit first (RFC 1951, section 3.1.1).
//
// The write side collects bits in a 64-bit accumulator and hands whole bytes to an output buffer that
// goes to the wrapped stream in large pieces; Flush writes the partly filled last byte, which is also the
// byte alignment that stored DEFLATE blocks need.
//
// The read side takes bytes from the wrapped stream only when the bits it holds are not enough for the
// field being read, one field at a time. It therefore never reads a byte beyond the last one the data
// uses, so a container that keeps more data after a compressed stream (the Adler-32 trailer of a zlib
// stream inside PNG chunks) can read on from the same source. Between fields fewer than 8 bits are held.
#pragma once

#include "foundation/Streams.h"

#include <cstdint>
#include <memory>

namespace vt {

class TBitStream : public TFilterStream {
public:
  explicit TBitStream(TBaseStream* source);
  // Frees the output buffer only; bits not yet flushed are dropped. Owners call Flush first.
  ~TBitStream() override;

  // Appends the count (0..32) low bits of value.
  void WriteBits(uint32_t value, int count)
  {
    BitBuffer |= uint64_t(value & uint32_t((uint64_t(1) << count) - 1)) << BitCount;
    BitCount += count;
    if (BitCount >= 32) MoveBitsToOutput();
  }
  // Reads count bits into consecutive bytes of buffer, 8 bits a byte, low bits first. Returns the bits read,
  // fewer when the wrapped stream delivers no further byte.
  int ReadBits(void* buffer, int count);
  // Reads one bit; a source that has no further byte raises "Read less than expected".
  bool ReadBit();
  // Source's Available plus the bits still waiting here, so that the last bits of the data keep
  // EndOfStream false until they are used.
  int64_t Available() override;
  // Write side: writes every complete byte and the partly filled last one to the source. Read side: drops
  // the bits left of the current byte. Both sides start again on a byte boundary.
  void Flush() override;
  const char* ClassName() const override { return "TBitStream"; }

protected:
  // Read side: the next count bits (count <= 32), fetched from the source as needed, not consumed.
  uint32_t PeekBits(int count)
  {
    if (ReadBitCount < count) FetchBits(count);
    return static_cast<uint32_t>(ReadBitBuffer) & ((uint32_t(1) << count) - 1);
  }
  void DropBits(int count)
  {
    ReadBitBuffer >>= count;
    ReadBitCount -= count;
  }
  uint32_t TakeBits(int count)
  {
    uint32_t value = PeekBits(count);
    DropBits(count);
    return value;
  }
  // Fetches whole bytes from the source until at least count bits are held; raises "Read less than
  // expected" when the source has none left (a strict source raises its own error first).
  void FetchBits(int count);
  // Fetches exactly one more byte, as above.
  void FetchByte();

  // Write side: pads the partly filled byte with zero bits, so that the next bits start a new byte.
  void AlignOutput();
  // Read side: drops the bits left of the current byte.
  void AlignInput() { DropBits(ReadBitCount); }
  // Writes count bytes straight to the output after the bits written so far, which must end on a byte
  // boundary (AlignOutput).
  void WriteAlignedBytes(const void* data, int64_t count);
  // Hands the complete bytes collected so far to the source.
  void FlushOutput();

  // Write side: bits not yet moved to OutBuffer, BitCount of them.
  uint64_t BitBuffer = 0;
  int BitCount = 0;
  // Read side: bits fetched and not yet consumed, ReadBitCount of them.
  uint64_t ReadBitBuffer = 0;
  int ReadBitCount = 0;

private:
  void MoveBitsToOutput();

  static constexpr int OutBufferSize = 32768;
  std::unique_ptr<uint8_t[]> OutBuffer;
  int OutFill = 0;
};

} // namespace vt
