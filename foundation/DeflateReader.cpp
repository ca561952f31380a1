// The decompressing side of TDeflateStream: block headers, stored data and Huffman-coded data.
//
// Besides the errors a tree walk would meet (an undefined code, block type 3, a literal/length symbol
// above 285, a bad stored length pair) the decoder rejects, as corrupt data, everything a conforming
// decoder must not accept: distance symbols 30 and 31, a distance that reaches before the first decoded
// byte, over-subscribed codes, HLIT above 286 or HDIST above 30, and code-length repeats that have no
// previous length or run past the lengths announced.
#include "foundation/Deflate.h"

#include "foundation/DeflateFormat.h"
#include "foundation/Errors.h"
#include "foundation/TextFormat.h"

#include <algorithm>
#include <cstring>

namespace vt {

using namespace deflate;

namespace {

struct TFixedDecoders {
  THuffmanDecoder LitLen;
  THuffmanDecoder Dist;
  TFixedDecoders()
  {
    THuffmanTable table;
    FixedLitLenCodes(table);
    BuildTree(LitLen, table);
    FixedCodes(table, 5);
    BuildTree(Dist, table);
  }
};

const TFixedDecoders& FixedDecoders()
{
  static const TFixedDecoders decoders;
  return decoders;
}

// Copies a match inside the 64 KiB ring window.
void CopyMatch(uint8_t* window, uint32_t to, int length, uint32_t distance)
{
  const uint32_t from = (to - distance) & 0xFFFF;
  if (to + length + 8 > 65536 || from + length + 8 > 65536) { // runs over the end of the ring
    for (int i = 0; i < length; ++i) window[(to + i) & 0xFFFF] = window[(from + i) & 0xFFFF];
    return;
  }
  uint8_t* out = window + to;
  const uint8_t* in = window + from;
  if (distance >= 8) {
    // 8 bytes at a time; a source that overlaps the destination is at least 8 bytes behind, so every
    // piece is complete before it is read. The few bytes written past the end are free places.
    for (int i = 0; i < length; i += 8) std::memcpy(out + i, in + i, 8);
  } else if (distance == 1) {
    std::memset(out, *in, length);
  } else {
    // Short periods (3 for 24-bit pixels) repeat the pattern byte by byte.
    for (int i = 0; i < length; ++i) out[i] = in[i];
  }
}

} // namespace

int64_t TDeflateStream::Read(void* buffer, int64_t count)
{
  if (!CanRead) throw EInOutError(LookupString("Stream not open for read"));
  CanWrite = false;
  auto* out = static_cast<uint8_t*>(buffer);
  int64_t delivered = 0;
  while (delivered < count) {
    if (Pending > 0) {
      int64_t piece = std::min<int64_t>({count - delivered, Pending, WindowSize - WinMark});
      std::memcpy(out + delivered, Window.get() + WinMark, piece);
      delivered += piece;
      WinMark = static_cast<uint16_t>(WinMark + piece);
      Pending -= static_cast<int32_t>(piece);
      continue;
    }
    switch (ReadState) {
    case TReadState::BlockHeader:
      if (FinalBlock) {
        ReleaseLookahead();
        if (Strict) throw EInOutError(LookupString("Read less than expected"));
        return delivered;
      }
      ReadBlockHeader();
      break;
    case TReadState::StoredData:
      ReadStoredData(count - delivered);
      break;
    case TReadState::HuffmanData:
      DecodeHuffmanData(count - delivered);
      break;
    }
  }
  ReleaseLookahead();
  return delivered;
}

int64_t TDeflateStream::ReadAhead(uint8_t* into, int64_t room)
{
  const int64_t piece = std::min(room, Source->Available());
  return piece > 0 ? Source->Read(into, piece) : 0;
}

void TDeflateStream::ReleaseLookahead()
{
  if (!Reader.Next) return;
  // Whole bytes held as bits go back too; only the rest of the current byte stays.
  const int64_t unused = (Reader.End - Reader.Next) + Reader.Count / 8;
  Reader.Count %= 8;
  Reader.Bits &= (uint64_t(1) << Reader.Count) - 1;
  Reader.Next = Reader.End = nullptr;
  if (unused > 0) SeekableSource->Seek(SeekableSource->GetPosition() - unused);
}

void TDeflateStream::ReadBlockHeader()
{
  FinalBlock = Reader.Take(1) != 0;
  switch (Reader.Take(2)) {
  case StoredBlock: {
    Reader.Align();
    const uint32_t length = Reader.Take(16);
    const uint32_t lengthComplement = Reader.Take(16);
    if ((length ^ 0xFFFF) != lengthComplement) RaiseCorruptData();
    StoredRemaining = static_cast<int32_t>(length);
    ReadState = length > 0 ? TReadState::StoredData : TReadState::BlockHeader;
    break;
  }
  case FixedBlock:
    LitLenTree = &FixedDecoders().LitLen;
    DistTree = &FixedDecoders().Dist;
    ReadState = TReadState::HuffmanData;
    break;
  case DynamicBlock:
    ReadDynamicCodes();
    ReadState = TReadState::HuffmanData;
    break;
  default:
    RaiseCorruptData();
  }
}

void TDeflateStream::ReadDynamicCodes()
{
  const int hlit = static_cast<int>(Reader.Take(5)) + FirstLengthSymbol;
  const int hdist = static_cast<int>(Reader.Take(5)) + 1;
  const int hclen = static_cast<int>(Reader.Take(4)) + 4;
  if (hlit > MaxHLit || hdist > MaxHDist) RaiseCorruptData();

  uint8_t codeLengthLengths[CodeLengthSymbols] = {};
  for (int i = 0; i < hclen; ++i) codeLengthLengths[CodeLengthOrder[i]] = static_cast<uint8_t>(Reader.Take(3));
  // The literal/length decoder serves for the code-length code until the real one is built.
  TreeFromLengths(*DynamicLitLen, codeLengthLengths, CodeLengthSymbols, MaxCodeLengthBits);

  uint8_t lengths[MaxHLit + MaxHDist];
  const int total = hlit + hdist;
  for (int i = 0; i < total;) {
    const int symbol = DecodeSymbol(*DynamicLitLen);
    if (symbol < RepeatPrevious) {
      lengths[i++] = static_cast<uint8_t>(symbol);
      continue;
    }
    uint8_t value = 0;
    int repeat;
    if (symbol == RepeatPrevious) {
      if (i == 0) RaiseCorruptData();
      value = lengths[i - 1];
      repeat = 3 + static_cast<int>(Reader.Take(2));
    } else if (symbol == RepeatZeroShort) {
      repeat = 3 + static_cast<int>(Reader.Take(3));
    } else {
      repeat = 11 + static_cast<int>(Reader.Take(7));
    }
    if (repeat > total - i) RaiseCorruptData();
    std::fill(lengths + i, lengths + i + repeat, value);
    i += repeat;
  }
  TreeFromLengths(*DynamicLitLen, lengths, hlit, MaxCodeLength);
  TreeFromLengths(*DynamicDist, lengths + hlit, hdist, MaxCodeLength);
  LitLenTree = DynamicLitLen.get();
  DistTree = DynamicDist.get();
}

void TDeflateStream::ReadStoredData(int64_t wanted)
{
  // Straight from the source: the header left the bit reader aligned, and without lookahead it holds no
  // whole byte.
  ReleaseLookahead();
  const int piece = static_cast<int>(std::min<int64_t>({wanted, StoredRemaining, WindowSize - WinPos}));
  if (Source->Read(Window.get() + WinPos, piece) != piece) throw EInOutError(LookupString("Read less than expected"));
  WinMark = WinPos;
  WinPos = static_cast<uint16_t>(WinPos + piece);
  Pending = piece;
  TotalOut += piece;
  StoredRemaining -= piece;
  if (StoredRemaining == 0) ReadState = TReadState::BlockHeader;
}

// Decodes symbols into the window until wanted bytes are ready, the end of the block comes, or the
// window has no room left for a longest match behind the bytes still to hand out. The bit reader and the
// window position live in locals here; an exception leaves the stream unusable anyway.
void TDeflateStream::DecodeHuffmanData(int64_t wanted)
{
  constexpr int32_t roomLimit = WindowSize - MaxMatch - 8; // 8: CopyMatch writes in 8-byte steps
  const int32_t target = static_cast<int32_t>(std::min<int64_t>(wanted, roomLimit));
  const THuffmanDecoder& litLen = *LitLenTree;
  const THuffmanDecoder& dist = *DistTree;
  uint8_t* window = Window.get();
  TBitReader in = Reader;
  uint32_t pos = WinPos;
  int32_t produced = 0;
  WinMark = WinPos;
  // Worth it for larger reads only: each Read ends with a seek back.
  const bool readAhead = SeekableSource && target >= 256;
  while (produced < target) {
    // 48 bits cover the longest symbol with its extra bits: 15 + 5 + 15 + 13. Refilling tops up to 56 or
    // more, so literals often come two or three to a refill.
    if (readAhead && in.Count < 48) {
      if (in.End - in.Next < 8) {
        const int64_t kept = in.End - in.Next;
        if (kept > 0) std::memmove(Lookahead.get(), in.Next, kept);
        in.Next = Lookahead.get();
        in.End = in.Next + kept + ReadAhead(Lookahead.get() + kept, LookaheadSize - kept);
      }
      if (in.End - in.Next >= 8) in.Refill();
    }
    const int symbol = vt::DecodeSymbol(in, litLen);
    if (symbol < EndOfBlock) {
      window[pos] = static_cast<uint8_t>(symbol);
      pos = (pos + 1) & 0xFFFF;
      ++produced;
      continue;
    }
    if (symbol == EndOfBlock) {
      ReadState = TReadState::BlockHeader;
      break;
    }
    if (symbol > LastLengthSymbol) RaiseCorruptData();
    const int lengthIndex = symbol - FirstLengthSymbol;
    const int length = LengthBase[lengthIndex] + static_cast<int>(in.Take(LengthExtra[lengthIndex]));
    const int distSymbol = vt::DecodeSymbol(in, dist);
    if (distSymbol >= MaxHDist) RaiseCorruptData();
    const uint32_t distance = DistBase[distSymbol] + in.Take(DistExtra[distSymbol]);
    if (distance > TotalOut + produced) RaiseCorruptData();
    CopyMatch(window, pos, length, distance);
    pos = (pos + length) & 0xFFFF;
    produced += length;
  }
  Reader = in;
  WinPos = static_cast<uint16_t>(pos);
  Pending = produced;
  TotalOut += produced;
}

} // namespace vt
