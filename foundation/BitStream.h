// Bit packing over a byte stream, least significant bit first (RFC 1951, section 3.1.1).
//
// The write side collects bits in a 64-bit accumulator and hands whole bytes to an output buffer that
// goes to the wrapped stream in large pieces; Flush writes the partly filled last byte, which is also the
// byte alignment that stored DEFLATE blocks need.
//
// The read side takes bytes from the wrapped stream only when the bits it holds are not enough for the
// field being read, one field at a time. It therefore never reads a byte beyond the last one the data
// uses, so a container that keeps more data after a compressed stream (the Adler-32 trailer of a zlib
// stream inside PNG chunks) can read on from the same source. Between fields fewer than 8 bits are held,
// so a stored block's bytes can be read straight from the source after dropping them. A user that may
// seek its source can also hand the reader a lookahead of bytes read ahead (TBitReader::Next, End); it
// then owes the source the bytes it did not use.
#pragma once

#include "foundation/Streams.h"

#include <cstdint>
#include <cstring>
#include <memory>

namespace vt {

// The read side's bits: fetched from the source and not yet consumed, Count of them, the next one lowest.
// Bytes come from the lookahead [Next, End) while it holds any, else from the source one at a time, and
// only when a field needs more bits than are held. Hot loops copy the reader into a local, so that it
// lives in registers, and store it back when they are done.
struct TBitReader {
  uint64_t Bits = 0;
  int Count = 0;
  const uint8_t* Next = nullptr;
  const uint8_t* End = nullptr;
  TBaseStream* Source = nullptr; // the bit stream's source, given at construction

  // Fetches one more byte; a source that has none raises "Read less than expected" (a strict source
  // raises its own short-read error first).
  void Fetch()
  {
    Bits |= uint64_t(Next != End ? *Next++ : FetchByte(Source)) << Count;
    Count += 8;
  }
  // The next count bits (count <= 32), fetched as needed, not consumed.
  uint32_t Peek(int count)
  {
    while (Count < count) Fetch();
    return static_cast<uint32_t>(Bits) & static_cast<uint32_t>((uint64_t(1) << count) - 1);
  }
  void Drop(int count)
  {
    Bits >>= count;
    Count -= count;
  }
  uint32_t Take(int count)
  {
    uint32_t value = Peek(count);
    Drop(count);
    return value;
  }
  // Drops the bits left of the current byte.
  void Align() { Drop(Count % 8); }
  // With at least 8 bytes of lookahead: tops the bits up to 56 or more with one load. The bits above Count
  // are then the low bits of the byte at Next, which a later Fetch ORs in again unchanged.
  void Refill()
  {
    uint64_t word;
    std::memcpy(&word, Next, 8);
    Bits |= word << Count;
    Next += (63 - Count) >> 3;
    Count |= 56;
  }

  static uint8_t FetchByte(TBaseStream* source);
};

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
  // WriteBits for a value that has no bits at or above count (a Huffman code, extra bits within range): no
  // masking, and the complete bytes go to the output buffer inline while it has room.
  void WriteFittingBits(uint32_t value, int count)
  {
    BitBuffer |= uint64_t(value) << BitCount;
    BitCount += count;
    if (BitCount < 32) return;
    if (OutBuffer && OutFill + 4 <= OutBufferSize) {
      const uint32_t word = static_cast<uint32_t>(BitBuffer);
      std::memcpy(OutBuffer.get() + OutFill, &word, 4);
      OutFill += 4;
      BitBuffer >>= 32;
      BitCount -= 32;
    } else {
      MoveBitsToOutput();
    }
  }
  // Reads count bits into consecutive bytes of buffer, 8 bits a byte, low bits first. Returns the bits read,
  // fewer when the wrapped stream delivers no further byte.
  int ReadBits(void* buffer, int count);
  // Reads one bit; a source that has no further byte raises "Read less than expected".
  bool ReadBit() { return Reader.Take(1) != 0; }

  // Source's Available plus the bits still waiting here, so that the last bits of the data keep
  // EndOfStream false until they are used.
  int64_t Available() override;
  // Write side: writes every complete byte and the partly filled last one to the source. Read side: drops
  // the bits left of the current byte. Both sides start again on a byte boundary.
  void Flush() override;
  const char* ClassName() const override { return "TBitStream"; }

protected:
  // Write side: pads the partly filled byte with zero bits, so that the next bits start a new byte.
  void AlignOutput();
  // Writes count bytes straight to the output after the bits written so far, which must end on a byte
  // boundary (AlignOutput).
  void WriteAlignedBytes(const void* data, int64_t count);
  // Hands the complete bytes collected so far to the source.
  void FlushOutput();

  // Write side: bits not yet moved to OutBuffer, BitCount of them.
  uint64_t BitBuffer = 0;
  int BitCount = 0;
  TBitReader Reader;

private:
  void MoveBitsToOutput();

  static constexpr int OutBufferSize = 32768;
  std::unique_ptr<uint8_t[]> OutBuffer;
  int OutFill = 0;
};

} // namespace vt
