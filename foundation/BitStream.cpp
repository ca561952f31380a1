/*
 * Moves bits between a 64-bit accumulator and a byte stream. Written bits leave the accumulator as
 * 32-bit words, gather in a lazily allocated buffer and reach the source when it fills or is
 * flushed. Reading keeps separate state and fetches a byte when a field needs it.
 */
#include "foundation/BitStream.h"

#include "foundation/Errors.h"
#include "foundation/TextFormat.h"

#include <cstring>

namespace vt {

TBitStream::TBitStream(TBaseStream* source) : TFilterStream(source)
{
  Reader.Source = source;
}

TBitStream::~TBitStream() = default;

void TBitStream::MoveBitsToOutput()
{
  if (!OutBuffer) OutBuffer = std::make_unique<uint8_t[]>(OutBufferSize);
  if (OutFill + 4 > OutBufferSize) FlushOutput();
  // The oldest bits are the lowest. With 20 bits held and 20 more added, 32 of the 40 go out here
  // and 8 stay.
  uint32_t word = static_cast<uint32_t>(BitBuffer);
  std::memcpy(OutBuffer.get() + OutFill, &word, 4); // the bit order is little-endian, as is the machine's
  OutFill += 4;
  BitBuffer >>= 32;
  BitCount -= 32;
}

void TBitStream::FlushOutput()
{
  if (OutFill == 0) return;
  int fill = OutFill;
  // Reset before the write, so if the source throws, a later flush does not send these bytes
  // again.
  OutFill = 0;
  Source->Write(OutBuffer.get(), fill);
}

void TBitStream::WriteAlignedBytes(const void* data, int64_t count)
{
  // Buffered bytes must go first, since the write below bypasses the buffer.
  FlushOutput();
  Source->Write(data, count);
}

void TBitStream::AlignOutput()
{
  // Whole bytes first, then the partial one padded with zero bits.
  while (BitCount > 0) {
    if (!OutBuffer) OutBuffer = std::make_unique<uint8_t[]>(OutBufferSize);
    if (OutFill == OutBufferSize) FlushOutput();
    OutBuffer[OutFill++] = static_cast<uint8_t>(BitBuffer);
    BitBuffer >>= 8;
    // With 11 bits held, two bytes go out: 8 bits, then 3 bits padded with five zeros, and the
    // count stops at 0.
    BitCount = BitCount > 8 ? BitCount - 8 : 0;
  }
  BitBuffer = 0;
}

void TBitStream::Flush()
{
  AlignOutput();
  FlushOutput();
  Reader.Align();
}

int64_t TBitStream::Available()
{
  return Source->Available() + Reader.Count;
}

uint8_t TBitReader::FetchByte(TBaseStream* source)
{
  uint8_t byte;
  if (source->Read(&byte, 1) != 1) throw EInOutError(LookupString("Read less than expected"));
  return byte;
}

int TBitStream::ReadBits(void* buffer, int count)
{
  auto* out = static_cast<uint8_t*>(buffer);
  int done = 0;
  while (done < count) {
    const int piece = count - done < 8 ? count - done : 8;
    // A piece is at most 8 bits, so a single fetched byte is enough.
    if (Reader.Count < piece) {
      uint8_t byte;
      if (Source->Read(&byte, 1) != 1) break;
      Reader.Bits |= uint64_t(byte) << Reader.Count;
      Reader.Count += 8;
    }
    out[done / 8] = static_cast<uint8_t>(Reader.Take(piece));
    done += piece;
  }
  return done;
}

} // namespace vt
