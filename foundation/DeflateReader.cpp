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
    THuffmanTable litLen, dist;
    uint8_t litLenLengths[MaxSymbols], distLengths[MaxSymbols];
    FixedLitLenCodes(litLen);
    for (int s = 0; s < litLen.Count; ++s) litLenLengths[s] = static_cast<uint8_t>(litLen.Codes[s].Length);
    FixedCodes(dist, 5);
    for (int s = 0; s < dist.Count; ++s) distLengths[s] = static_cast<uint8_t>(dist.Codes[s].Length);
    LitLenTable.BuildLitLen(litLenLengths, litLen.Count, TInflateTable::DistRootBits(distLengths, dist.Count));
    DistTable.BuildDistance(distLengths, dist.Count, LitLenTable.RootBits);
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

inline void Copy16(uint8_t* to, const uint8_t* from)
{
  std::memcpy(to, from, 16);
}

// Copies a match of length bytes from distance back to out, in words of 16 or 8 bytes; may write up to 29
// bytes past the match (plus the period for short distances), which the output buffer's slack takes.
inline void CopyMatch(uint8_t* out, uint32_t length, uint32_t distance)
{
  const uint8_t* from = out - distance;
  uint8_t* const end = out + length;
  if (distance >= 16) {
    // As below, with 16-byte words; most matches take one or two, written without a test.
    Copy16(out, from);
    Copy16(out + 16, from + 16);
    out += 32;
    from += 32;
    while (out < end) {
      Copy16(out, from);
      out += 16;
      from += 16;
    }
  } else if (distance >= 8) {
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

// The input the fast loop needs at hand for a step: one refill of 8 bytes (a step consumes at most 48
// bits, which one refill to 56 covers).
constexpr int FastInput = 8;

// How the fast loop finds the index of its next lookup from the bits before an entry is consumed: by a
// shift and the next table's mask, or, where the processor extracts a bit field in one instruction, by
// that extraction with the entry itself as its control (start: the bits consumed; length: the next table's
// root bits). The second keeps a shift off the chain from one lookup to the next.
struct TShiftAndMask {
  static uint32_t NextIndex(uint64_t bits, uint32_t entry, uint32_t mask)
  {
    return static_cast<uint32_t>(bits >> (entry & 63)) & mask;
  }
};

#if defined(__x86_64__) && defined(__GNUC__)
#define VT_INFLATE_FIELD_EXTRACT 1
// BEXTR (BMI1), written out: its builtin is declared only where the whole unit is compiled for BMI1. The
// control's bits above 15 are ignored.
struct TFieldExtract {
  static uint32_t NextIndex(uint64_t bits, uint32_t entry, uint32_t)
  {
    uint64_t index;
    asm("bextrq %2, %1, %0" : "=r"(index) : "r"(bits), "r"(uint64_t(entry)) : "cc");
    return static_cast<uint32_t>(index);
  }
};
#endif

// The fast loop: decodes symbols while at least FastInput bytes of lookahead remain and more than three
// bytes are wanted, and answers whether the block ended. Each step starts with a refill to 56 bits or
// more; the bits above those counted are the next bytes' own, so the next entry can be looked up before
// the step that needs it. The bit count is kept in the low byte of a word from which whole entries are
// subtracted (the entry layout allows it); the rest of that word is of no meaning.
template <class TIndex>
[[gnu::always_inline]] inline bool DecodeFast(TBitReader& in, uint8_t*& outRef, const uint8_t* wantedEnd,
                                              const TInflateTable& litLenTable, const TInflateTable& distTable,
                                              const uint8_t* firstDecoded)
{
  uint64_t bits = in.Bits;
  uint32_t count = static_cast<uint32_t>(in.Count);
  const uint8_t* next = in.Next;
  const uint8_t* const fastEnd = in.End - FastInput;
  uint8_t* out = outRef;
  const uint8_t* const outEnd = wantedEnd - 3;
  const uint32_t* const litLen = litLenTable.Entries.data();
  const uint32_t* const dist = distTable.Entries.data();
  const uint32_t litLenMask = (1u << litLenTable.RootBits) - 1;
  const uint32_t distMask = (1u << distTable.RootBits) - 1;
  const auto refill = [&] {
    bits |= Load64(next) << (count & 63);
    next += 7 - ((count >> 3) & 7);
    count |= 56;
    return true;
  };
  const auto consume = [&](uint32_t entry) {
    bits >>= entry & 63;
    count -= entry;
  };
  // The entry the link leads to, with the root bits consumed.
  const auto follow = [&](const uint32_t* table, uint32_t link) {
    const uint32_t subMask = (1u << TInflateTable::SubtableBits(link)) - 1;
    consume(link);
    return table[TInflateTable::SubtableStart(link) + (static_cast<uint32_t>(bits) & subMask)];
  };
  // Writes the literal of entry and looks up the next entry.
  const auto writeLiteral = [&](uint32_t& entry) {
    const uint32_t index = TIndex::NextIndex(bits, entry, litLenMask);
    consume(entry);
    *out++ = TInflateTable::Literal(entry);
    entry = litLen[index];
  };
  bool blockEnded = false;
  refill();
  uint32_t entry = litLen[bits & litLenMask];
  do {
    if (TInflateTable::IsLiteral(entry)) {
      // Up to three literals from one refill (3 x 15 bits).
      writeLiteral(entry);
      if (TInflateTable::IsLiteral(entry)) {
        writeLiteral(entry);
        if (TInflateTable::IsLiteral(entry)) writeLiteral(entry);
      }
      continue;
    }
    if (entry & (TInflateTable::LinkFlag | TInflateTable::ExceptionFlag)) {
      if (TInflateTable::IsLink(entry)) {
        entry = follow(litLen, entry);
        if (TInflateTable::IsLiteral(entry)) {
          writeLiteral(entry);
          continue;
        }
      }
      if (TInflateTable::IsException(entry)) {
        if (TInflateTable::IsCorrupt(entry)) RaiseCorruptData();
        consume(entry);
        blockEnded = true;
        break;
      }
    }
    // A length: code and extra bits take at most 20 of the 56 or more bits, a distance 28 more.
    const uint32_t length = LengthBase[TInflateTable::Symbol(entry)] + TInflateTable::ExtraValue(entry, bits);
    uint32_t index = TIndex::NextIndex(bits, entry, distMask);
    consume(entry);
    entry = dist[index];
    if (entry & (TInflateTable::LinkFlag | TInflateTable::ExceptionFlag)) {
      if (TInflateTable::IsLink(entry)) entry = follow(dist, entry);
      if (TInflateTable::IsException(entry)) RaiseCorruptData();
    }
    const uint32_t distance = DistBase[TInflateTable::Symbol(entry)] + TInflateTable::ExtraValue(entry, bits);
    index = TIndex::NextIndex(bits, entry, litLenMask);
    consume(entry);
    entry = litLen[index];
    if (distance > static_cast<uint64_t>(out - firstDecoded)) RaiseCorruptData();
    CopyMatch(out, length, distance);
    out += length;
  } while (next <= fastEnd && out < outEnd && refill());  // the refill is the next step's
  in.Bits = bits;
  in.Count = static_cast<int>(count & 0xFF);
  in.Next = next;
  outRef = out;
  return blockEnded;
}

// One run of the decoding loops: the bit reader and output position go in and come back.
struct TSymbolRun {
  TBitReader In;
  uint8_t* Out;
  const uint8_t* WantedEnd;
  const uint8_t* FirstDecoded;
  const TInflateTable* LitLenTable;
  const TInflateTable* DistTable;
  uint8_t* Lookahead;  // none: the source is read a byte at a time
  int64_t LookaheadSize;
  TBaseStream* Source;
  bool BlockEnded = false;
};

// Moves the unused lookahead to the front of its buffer and fills the rest from the source, as far as the
// source has bytes. A source that holds its next bytes in memory (its read window) lends them where they
// lie instead, when they follow on from the lookahead left or none is left; they are given back like the
// rest (ReleaseLookahead).
void RefillLookahead(TSymbolRun& run)
{
  TBitReader& in = run.In;
  const int64_t kept = in.End - in.Next;
  if (const size_t lent = run.Source->WindowSize(); lent > 0) {
    const uint8_t* next = reinterpret_cast<const uint8_t*>(run.Source->TakeFromWindow(0));
    if (kept == 0 || next == in.End) {
      run.Source->TakeFromWindow(lent);
      if (kept == 0) in.Next = next;
      in.End = next + lent;
      return;
    }
  }
  if (kept > 0) std::memmove(run.Lookahead, in.Next, kept);
  in.Next = run.Lookahead;
  in.End = in.Next + kept;
  const int64_t piece = std::min(run.LookaheadSize - kept, run.Source->Available());
  if (piece > 0) in.End += run.Source->Read(run.Lookahead + kept, piece);
}

// Decodes symbols until the wanted bytes are out (a match may end up to 257 bytes beyond) or the block
// ends: the fast loop while the lookahead holds enough input and more than three bytes are wanted, the
// careful loop one symbol at a time otherwise.
template <class TIndex>
[[gnu::always_inline]] inline void DecodeSymbols(TSymbolRun& run)
{
  TBitReader in = run.In;
  uint8_t* out = run.Out;
  const uint8_t* const wantedEnd = run.WantedEnd;
  const uint8_t* const firstDecoded = run.FirstDecoded;
  const TInflateTable& litLenTable = *run.LitLenTable;
  const TInflateTable& distTable = *run.DistTable;
  while (out < wantedEnd) {
    if (run.Lookahead && in.End - in.Next < FastInput) {
      run.In = in;
      RefillLookahead(run);
      in = run.In;
    }
    if (in.End - in.Next >= FastInput && wantedEnd - out > 3) {
      if (DecodeFast<TIndex>(in, out, wantedEnd, litLenTable, distTable, firstDecoded)) {
        run.BlockEnded = true;
        break;
      }
      continue;
    }
    const uint32_t entry = DecodeEntry(in, litLenTable);
    if (TInflateTable::IsLiteral(entry)) {
      *out++ = TInflateTable::Literal(entry);
      continue;
    }
    if (TInflateTable::IsException(entry)) {  // the end of the block; corrupt codes raised already
      run.BlockEnded = true;
      break;
    }
    const uint32_t length =
      LengthBase[TInflateTable::Symbol(entry)] + in.Take(static_cast<int>(TInflateTable::ExtraBits(entry)));
    const uint32_t distEntry = DecodeEntry(in, distTable);
    const uint32_t distance =
      DistBase[TInflateTable::Symbol(distEntry)] + in.Take(static_cast<int>(TInflateTable::ExtraBits(distEntry)));
    if (distance > static_cast<uint64_t>(out - firstDecoded)) RaiseCorruptData();
    CopyMatch(out, length, distance);
    out += length;
  }
  run.In = in;
  run.Out = out;
}

// The loops are compiled twice: for every x86-64 processor, and with the bit manipulation instructions of
// BMI1 and BMI2 (field extraction, shifts by any register, masks in one instruction), which shorten the
// chain of work from one lookup to the next and take instructions off. The second runs where the
// processor has them.
void DecodeSymbolsPortable(TSymbolRun& run)
{
  DecodeSymbols<TShiftAndMask>(run);
}

#ifdef VT_INFLATE_FIELD_EXTRACT
[[gnu::target("bmi,bmi2")]] void DecodeSymbolsBmi(TSymbolRun& run)
{
  DecodeSymbols<TFieldExtract>(run);
}

void (*const DecodeSymbolsHere)(TSymbolRun&) = [] {
  __builtin_cpu_init();
  return __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2") ? DecodeSymbolsBmi : DecodeSymbolsPortable;
}();
#else
void (*const DecodeSymbolsHere)(TSymbolRun&) = DecodeSymbolsPortable;
#endif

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
  DynamicLitLenTable->BuildLitLen(lengths, hlit, TInflateTable::DistRootBits(lengths + hlit, hdist));
  DynamicDistTable->BuildDistance(lengths + hlit, hdist, DynamicLitLenTable->RootBits);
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
// in locals of the loops; an exception leaves the stream unusable anyway.
//
// Two loops share the work (DecodeSymbols). The fast one runs while the lookahead holds at least FastInput
// bytes. The careful one decodes a symbol at a time and fetches only the bytes its code needs, so that it
// neither reads past the end of the data nor reports a truncation that the data does not have; it also
// serves sources read a byte at a time.
void TDeflateStream::DecodeHuffmanData(int64_t wanted)
{
  MakeRoomForOutput(MaxMatch + 1);
  const int32_t room = ReadBufferSize - static_cast<int32_t>(WinPos);
  const int32_t target = static_cast<int32_t>(std::min<int64_t>(wanted, room));
  uint8_t* const start = Window.get() + WinPos;
  uint8_t* const wantedEnd = start + target;
  // A distance may reach back to the first byte decoded. Until 32 KiB have been decoded the buffer holds
  // all of them from its start; later it holds at least 32 KiB before out, the farthest any distance goes,
  // so that one comparison with the buffer's start serves both.
  const uint8_t* const firstDecoded = Window.get();
  WinMark = WinPos;
  // Worth it for larger reads only: each Read ends with a seek back.
  const bool readAhead = SeekableSource && target >= 256;
  TSymbolRun run{Reader, start, wantedEnd, firstDecoded, LitLenTable, DistTable,
                 readAhead ? Lookahead.get() : nullptr, LookaheadSize, Source};
  DecodeSymbolsHere(run);
  if (run.BlockEnded) ReadState = TReadState::BlockHeader;
  Reader = run.In;
  const int32_t produced = static_cast<int32_t>(run.Out - start);
  WinPos += static_cast<uint32_t>(produced);
  Pending = produced;
}

} // namespace vt
