// The decompressing side of TDeflateStream: block headers, stored data and Huffman-coded data.
//
// Besides the errors a tree walk would meet (an undefined code, block type 3, a literal/length symbol
// above 285, a bad stored length pair) the decoder rejects, as corrupt data, everything a conforming
// decoder must not accept: distance symbols 30 and 31, a distance that reaches before the first decoded
// byte, over-subscribed codes, HLIT above 286 or HDIST above 30, and code-length repeats that have no
// previous length or run past the lengths announced.
#include "foundation/Deflate.h"

#include "foundation/DeflateFormat.h"
#include "foundation/InflateTables.h"
#include "foundation/Errors.h"
#include "foundation/TextFormat.h"

#include <algorithm>
#include <cstring>

namespace vt {

using namespace deflate;

namespace {

// The tables of the fixed codes (RFC 1951, section 3.2.6), made once.
struct TFixedDecoders {
  TInflateTable LitLenTable;
  TInflateTable DistTable;
  TFixedDecoders()
  {
    THuffmanTable table;
    uint8_t lengths[MaxSymbols];
    FixedLitLenCodes(table);
    for (int s = 0; s < table.Count; ++s) lengths[s] = static_cast<uint8_t>(table.Codes[s].Length);
    LitLenTable.BuildLitLen(lengths, table.Count);
    FixedCodes(table, 5);
    for (int s = 0; s < table.Count; ++s) lengths[s] = static_cast<uint8_t>(table.Codes[s].Length);
    DistTable.BuildDistance(lengths, table.Count);
  }
};

const TFixedDecoders& FixedDecoders()
{
  static const TFixedDecoders decoders;
  return decoders;
}

inline uint64_t Load64(const uint8_t* p)
{
  uint64_t word;
  std::memcpy(&word, p, 8);
  return word;
}

inline void Store64(uint8_t* p, uint64_t word)
{
  std::memcpy(p, &word, 8);
}

// Copies a match of length bytes from distance back to out, in 8-byte words; may write up to 15 bytes past
// the match (plus the period for short distances), which the output buffer's slack takes.
inline void CopyMatch(uint8_t* out, uint32_t length, uint32_t distance)
{
  const uint8_t* from = out - distance;
  uint8_t* const end = out + length;
  if (distance >= 8) {
    // A source that overlaps the destination is at least 8 bytes behind, so every word is complete
    // before it is read. Most matches are short: two words without a test.
    Store64(out, Load64(from));
    Store64(out + 8, Load64(from + 8));
    out += 16;
    from += 16;
    while (out < end) {
      Store64(out, Load64(from));
      out += 8;
      from += 8;
    }
  } else if (distance == 1) {
    const uint64_t repeated = 0x0101010101010101ull * *from;
    do {
      Store64(out, repeated);
      out += 8;
    } while (out < end);
  } else {
    // Short periods (3 for 24-bit pixels): each word repeats the pattern, and each step completes the next
    // period's bytes of it.
    do {
      Store64(out, Load64(from));
      out += distance;
      from += distance;
    } while (out < end);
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
      const int64_t piece = std::min<int64_t>(count - delivered, Pending);
      std::memcpy(out + delivered, Window.get() + WinMark, piece);
      delivered += piece;
      WinMark += static_cast<uint32_t>(piece);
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
    LitLenTable = &FixedDecoders().LitLenTable;
    DistTable = &FixedDecoders().DistTable;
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
  TreeFromLengths(*CodeLengthDecoder, codeLengthLengths, CodeLengthSymbols, MaxCodeLengthBits);

  uint8_t lengths[MaxHLit + MaxHDist];
  const int total = hlit + hdist;
  for (int i = 0; i < total;) {
    const int symbol = DecodeSymbol(*CodeLengthDecoder);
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
  DynamicLitLenTable->BuildLitLen(lengths, hlit);
  DynamicDistTable->BuildDistance(lengths + hlit, hdist);
  LitLenTable = DynamicLitLenTable.get();
  DistTable = DynamicDistTable.get();
}

// Keeps at least needed places free behind the output: once the buffer holds too little room, the last
// ReadHistory bytes (all that distances may refer to) move to its front. Everything decoded has been
// handed out when this is called.
void TDeflateStream::MakeRoomForOutput(int32_t needed)
{
  if (ReadBufferSize - static_cast<int32_t>(WinPos) >= needed) return;
  const uint32_t kept = std::min<uint32_t>(WinPos, ReadHistory);
  std::memmove(Window.get(), Window.get() + WinPos - kept, kept);
  WinPos = WinMark = kept;
}

void TDeflateStream::ReadStoredData(int64_t wanted)
{
  // Straight from the source: the header left the bit reader aligned, and without lookahead it holds no
  // whole byte.
  ReleaseLookahead();
  MakeRoomForOutput(MaxMatch);
  const int piece = static_cast<int>(
    std::min<int64_t>({wanted, StoredRemaining, ReadBufferSize - static_cast<int32_t>(WinPos)}));
  if (Source->Read(Window.get() + WinPos, piece) != piece) throw EInOutError(LookupString("Read less than expected"));
  WinMark = WinPos;
  WinPos += static_cast<uint32_t>(piece);
  Pending = piece;
  StoredRemaining -= piece;
  if (StoredRemaining == 0) ReadState = TReadState::BlockHeader;
}

// Decodes symbols into the output buffer until wanted bytes are ready (a match may end up to 257 bytes
// beyond), the end of the block comes, or the buffer is full. The bit reader and the output position live
// in locals here; an exception leaves the stream unusable anyway.
//
// Two loops share the work. The fast one runs while the lookahead holds at least FastInput bytes: one
// load refills the bit buffer to 56 bits or more, which cover up to three literals, or a length code with
// its extra bits; a distance may need one more refill. The careful one decodes a symbol at a time and
// fetches only the bytes its code needs, so that it neither reads past the end of the data nor reports a
// truncation that the data does not have; it also serves sources read a byte at a time.
void TDeflateStream::DecodeHuffmanData(int64_t wanted)
{
  MakeRoomForOutput(MaxMatch + 1);
  const int32_t room = ReadBufferSize - static_cast<int32_t>(WinPos);
  const int32_t target = static_cast<int32_t>(std::min<int64_t>(wanted, room));
  const TInflateTable& litLenTable = *LitLenTable;
  const TInflateTable& distTable = *DistTable;
  uint8_t* const start = Window.get() + WinPos;
  uint8_t* out = start;
  uint8_t* const wantedEnd = start + target;
  // A distance may reach back to the first byte decoded. Until 32 KiB have been decoded the buffer holds
  // all of them from its start; later it holds at least 32 KiB before out, the farthest any distance goes.
  const uint8_t* const firstDecoded = Window.get();
  const bool historyFull = start - firstDecoded >= MaxDistance;
  const auto checkDistance = [&](uint32_t distance) {
    if (!historyFull && distance > static_cast<uint64_t>(out - firstDecoded)) RaiseCorruptData();
  };
  TBitReader in = Reader;
  WinMark = WinPos;
  // Worth it for larger reads only: each Read ends with a seek back.
  const bool readAhead = SeekableSource && target >= 256;
  // 8 bytes for a refill, 8 more for the second refill before a distance.
  constexpr int FastInput = 16;
  const uint32_t litLenMask = (1u << litLenTable.RootBits) - 1;
  const uint32_t distMask = (1u << distTable.RootBits) - 1;
  while (out < wantedEnd) {
    if (readAhead && in.End - in.Next < FastInput) {
      const int64_t kept = in.End - in.Next;
      if (kept > 0) std::memmove(Lookahead.get(), in.Next, kept);
      in.Next = Lookahead.get();
      in.End = in.Next + kept + ReadAhead(Lookahead.get() + kept, LookaheadSize - kept);
    }
    // A fast step writes up to three literals without a test; the careful loop ends the output.
    if (in.End - in.Next >= FastInput && wantedEnd - out > 3) {
      // The fast loop, while FastInput bytes remain. Each step starts with a refill to 56 bits or more;
      // the bits above those counted are the next bytes' own, so the next entry can be looked up before
      // the step that needs it (a step consumes at most 48 of the 64 bits).
      const uint8_t* const fastEnd = in.End - FastInput;
      const auto entryAt = [](const TInflateTable& table, uint32_t mask, uint64_t bits) {
        return table.Entries[static_cast<uint32_t>(bits) & mask];
      };
      const auto consume = [&in](uint32_t entry) {
        in.Bits >>= entry & 63;  // the shift takes the low six bits only: the consumed field
        in.Count -= static_cast<int>(TInflateTable::Consumed(entry));
      };
      in.Refill();
      uint32_t entry = entryAt(litLenTable, litLenMask, in.Bits);
      do {
        in.Refill();
        if (entry & TInflateTable::LiteralFlag) {
          // Up to three literals from one refill (3 x 15 bits).
          for (int k = 0; k < 3 && (entry & TInflateTable::LiteralFlag); ++k) {
            consume(entry);
            *out++ = static_cast<uint8_t>(TInflateTable::Value(entry));
            entry = entryAt(litLenTable, litLenMask, in.Bits);
          }
          continue;
        }
        if (entry & TInflateTable::LinkFlag) {
          consume(entry);
          const uint32_t subMask = (1u << TInflateTable::CodeBits(entry)) - 1;
          entry = litLenTable.Entries[TInflateTable::Value(entry) + (static_cast<uint32_t>(in.Bits) & subMask)];
          if (entry & TInflateTable::LiteralFlag) {
            consume(entry);
            *out++ = static_cast<uint8_t>(TInflateTable::Value(entry));
            entry = entryAt(litLenTable, litLenMask, in.Bits);
            continue;
          }
        }
        if (entry & TInflateTable::ExceptionFlag) {
          if (entry & TInflateTable::CorruptFlag) RaiseCorruptData();
          consume(entry);
          ReadState = TReadState::BlockHeader;
          break;
        }
        // A length: code and extra bits take at most 20 of the 56 or more bits.
        const uint32_t length = TInflateTable::Decoded(entry, in.Bits);
        consume(entry);
        // A distance takes up to 28 bits (15 + 13).
        if (in.Count < 28) in.Refill();
        entry = entryAt(distTable, distMask, in.Bits);
        if (entry & TInflateTable::LinkFlag) {
          consume(entry);
          const uint32_t subMask = (1u << TInflateTable::CodeBits(entry)) - 1;
          entry = distTable.Entries[TInflateTable::Value(entry) + (static_cast<uint32_t>(in.Bits) & subMask)];
        }
        if (entry & TInflateTable::ExceptionFlag) RaiseCorruptData();
        const uint32_t distance = TInflateTable::Decoded(entry, in.Bits);
        consume(entry);
        entry = entryAt(litLenTable, litLenMask, in.Bits);
        checkDistance(distance);
        CopyMatch(out, length, distance);
        out += length;
      } while (in.Next <= fastEnd && wantedEnd - out > 3);
      if (ReadState == TReadState::BlockHeader) break;
      continue;
    }
    // The careful loop, one symbol at a time.
    const uint32_t entry = DecodeEntry(in, litLenTable);
    if (entry & TInflateTable::LiteralFlag) {
      *out++ = static_cast<uint8_t>(TInflateTable::Value(entry));
      continue;
    }
    if (entry & TInflateTable::ExceptionFlag) {  // the end of the block; corrupt codes raised already
      ReadState = TReadState::BlockHeader;
      break;
    }
    const uint32_t length = TInflateTable::Value(entry) + in.Take(static_cast<int>(TInflateTable::ExtraBits(entry)));
    const uint32_t distEntry = DecodeEntry(in, distTable);
    const uint32_t distance =
      TInflateTable::Value(distEntry) + in.Take(static_cast<int>(TInflateTable::ExtraBits(distEntry)));
    checkDistance(distance);
    CopyMatch(out, length, distance);
    out += length;
  }
  Reader = in;
  const int32_t produced = static_cast<int32_t>(out - start);
  WinPos += static_cast<uint32_t>(produced);
  Pending = produced;
}

} // namespace vt
