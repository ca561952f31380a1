#include "foundation/BitStream.h"

#include "foundation/Errors.h"
#include "foundation/TextFormat.h"

#include <cstring>

namespace vt {

TBitStream::TBitStream(TBaseStream* source) : TFilterStream(source) {}

TBitStream::~TBitStream() = default;

void TBitStream::MoveBitsToOutput()
{
  if (!OutBuffer) OutBuffer = std::make_unique<uint8_t[]>(OutBufferSize);
  if (OutFill + 4 > OutBufferSize) FlushOutput();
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
  OutFill = 0;
  Source->Write(OutBuffer.get(), fill);
}

void TBitStream::WriteAlignedBytes(const void* data, int64_t count)
{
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
    BitCount = BitCount > 8 ? BitCount - 8 : 0;
  }
  BitBuffer = 0;
}

void TBitStream::Flush()
{
  AlignOutput();
  FlushOutput();
  AlignInput();
}

int64_t TBitStream::Available()
{
  return Source->Available() + ReadBitCount;
}

void TBitStream::FetchByte()
{
  uint8_t byte;
  if (Source->Read(&byte, 1) != 1) throw EInOutError(LookupString("Read less than expected"));
  ReadBitBuffer |= uint64_t(byte) << ReadBitCount;
  ReadBitCount += 8;
}

void TBitStream::FetchBits(int count)
{
  // Exactly the bytes the field needs: the data may end right after it.
  int bytes = (count - ReadBitCount + 7) / 8;
  uint8_t fetched[8];
  if (Source->Read(fetched, bytes) != bytes) throw EInOutError(LookupString("Read less than expected"));
  for (int i = 0; i < bytes; ++i) {
    ReadBitBuffer |= uint64_t(fetched[i]) << ReadBitCount;
    ReadBitCount += 8;
  }
}

bool TBitStream::ReadBit()
{
  return TakeBits(1) != 0;
}

int TBitStream::ReadBits(void* buffer, int count)
{
  auto* out = static_cast<uint8_t*>(buffer);
  int done = 0;
  while (done < count) {
    int piece = count - done < 8 ? count - done : 8;
    if (ReadBitCount < piece) {
      uint8_t byte;
      if (Source->Read(&byte, 1) != 1) break;
      ReadBitBuffer |= uint64_t(byte) << ReadBitCount;
      ReadBitCount += 8;
    }
    out[done / 8] = static_cast<uint8_t>(TakeBits(piece));
    done += piece;
  }
  return done;
}

} // namespace vt
