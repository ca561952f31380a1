// The compressing side of TDeflateStream: input collection, the match finder, and the three block writers.
#include "foundation/Deflate.h"

#include "foundation/DeflateFormat.h"
#include "foundation/Errors.h"
#include "foundation/TextFormat.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace vt {

using namespace deflate;

namespace {

// Symbol index (0..28, add 257) of every match length 3..258.
constexpr auto LengthSymbols = [] {
  std::array<uint8_t, MaxMatch + 1> table{};
  for (int s = 0; s < 29; ++s)
    for (int length = LengthBase[s]; length <= MaxMatch && (s == 28 || length < LengthBase[s + 1]); ++length)
      table[length] = static_cast<uint8_t>(s);
  return table;
}();

// The tokens of every match length 3..258 in a dynamic block: the length symbol, then its extra bits
// when it has any (Count of the two are used).
struct TLengthTokens {
  int16_t Symbol, Extra, ExtraBits;
  int16_t Count;
};
constexpr auto LengthTokenTable = [] {
  std::array<TLengthTokens, MaxMatch + 1> table{};
  for (int length = MinMatch; length <= MaxMatch; ++length) {
    const int s = LengthSymbols[length];
    table[length] = {static_cast<int16_t>(FirstLengthSymbol + s), static_cast<int16_t>(length - LengthBase[s]),
                     static_cast<int16_t>(LengthExtra[s]), static_cast<int16_t>(LengthExtra[s] ? 2 : 1)};
  }
  return table;
}();

// Symbol of every distance: distances 1..256 directly, larger ones by (distance - 1) / 128.
constexpr auto DistSymbolTable = [] {
  std::array<uint8_t, 512> table{};
  for (int s = 0; s < 30; ++s) {
    int last = s == 29 ? MaxDistance : DistBase[s + 1] - 1;
    for (int distance = DistBase[s]; distance <= last; ++distance) {
      if (distance <= 256) table[distance - 1] = static_cast<uint8_t>(s);
      else table[256 + ((distance - 1) >> 7)] = static_cast<uint8_t>(s);
    }
  }
  return table;
}();

int DistSymbol(uint32_t distance)
{
  return distance <= 256 ? DistSymbolTable[distance - 1] : DistSymbolTable[256 + ((distance - 1) >> 7)];
}

// The number of equal leading bytes of a and b, at most limit; the first start bytes are known to agree.
int MatchLength(const uint8_t* a, const uint8_t* b, int limit, int start)
{
  int length = start;
  while (length + 8 <= limit) {
    uint64_t x, y;
    std::memcpy(&x, a + length, 8);
    std::memcpy(&y, b + length, 8);
    if (x != y) return length + std::countr_zero(x ^ y) / 8;
    length += 8;
  }
  while (length < limit && a[length] == b[length]) ++length;
  return length;
}

uint32_t Load32(const uint8_t* p)
{
  uint32_t word;
  std::memcpy(&word, p, 4);
  return word;
}

// The chain hashes of the three and of the four bytes that start with the low byte of word.
template <int Bits>
uint32_t HashOf3(uint32_t word)
{
  return ((word & 0xFFFFFF) * 0x9E3779B1u) >> (32 - Bits);
}

template <int Bits>
uint32_t HashOf4(uint32_t word)
{
  return (word * 0x9E3779B1u) >> (32 - Bits);
}

} // namespace

int64_t TDeflateStream::Write(const void* buffer, int64_t count)
{
  if (!CanWrite) throw EInOutError(LookupString("Stream not open for write"));
  const auto* input = static_cast<const uint8_t*>(buffer);
  int64_t left = count;
  // Up to 32767 bytes wait for Huffman coding, so that 32 KiB of history stay in the window behind them;
  // a stored block takes up to 65535.
  const int32_t limit = Mode == TDeflateMode::Stored ? 65535 : 32767;
  while (left > 0 || Finishing) {
    int64_t piece = std::min<int64_t>({left, std::max(0, limit - Pending), WindowSize - WinMark});
    AppendInput(input, static_cast<int>(piece));
    input += piece;
    left -= piece;
    if (Mode == TDeflateMode::Stored) {
      if (Pending == 65535 || Finishing) WriteStoredBlock();
    } else if (Pending > MaxMatch - 1 || Finishing) {
      Encode();
    }
    Finishing = false;
  }
  return count;
}

void TDeflateStream::AppendInput(const uint8_t* data, int count)
{
  if (count == 0) return;
  uint8_t* window = Window.get();
  std::memcpy(window + WinMark, data, count);
  if (WinMark < WindowSlack) {
    int mirrored = std::min(count, WindowSlack - static_cast<int>(WinMark));
    std::memcpy(window + WindowSize + WinMark, data, mirrored);
  }
  WinMark = static_cast<uint16_t>(WinMark + count);
  Pending += count;
}

// Advances by count bytes; the positions they complete a pair for are entered.
void TDeflateStream::ConsumeInput(int count)
{
  WinPos = (WinPos + static_cast<uint32_t>(count)) & (WindowSize - 1);
  TotalIn += count;
  Pending -= count;
  EnterPositions();
}

// Enters the positions whose pair has been consumed (all before the last byte consumed), as far as the
// four bytes from each are at hand: the pair's ordinal, and the two chains.
void TDeflateStream::EnterPositions()
{
  const int64_t upTo = std::min(TotalIn - 1, TotalIn + Pending - 3);
  if (HashedTo >= upTo) return;
  const uint8_t* window = Window.get();
  TMatchFinder& finder = *MatchFinder;
  constexpr int bits = TMatchFinder::HashBits;
  for (int64_t position = HashedTo; position < upTo; ++position) {
    const uint32_t at = static_cast<uint32_t>(position) & (WindowSize - 1);
    const uint32_t word = Load32(window + at);
    finder.Ordinals[at] = finder.PairCounts[word & 0xFFFF]++;
    const uint32_t entry = static_cast<uint32_t>(position) + TMatchFinder::ChainBias;
    uint32_t& head3 = finder.Head3[HashOf3<bits>(word)];
    finder.Previous3[at] = head3;
    head3 = entry;
    uint32_t& head4 = finder.Head4[HashOf4<bits>(word)];
    finder.Previous4[at] = head4;
    head4 = entry;
  }
  HashedTo = upTo;
}

// The longest match at WinPos among its candidates (see Deflate.h), most recent first; the first of equal
// lengths wins. Returns its length (2 when there is none of 3 or more) and sets distance.
//
// Every candidate that matches four bytes or more is on the chain of the four bytes here, in the same
// order; so when that chain holds one, the answer is among those. Otherwise no candidate matches more
// than three bytes, and the answer is the most recent that matches three, the first candidate on the
// chain of the three bytes. Along a chain, distances grow; so do the pair counts since the positions of
// this pair were entered, and the first position of this pair that is no candidate ends the walk.
int TDeflateStream::FindMatch(uint32_t& distance)
{
  const uint8_t* window = Window.get();
  const TMatchFinder& finder = *MatchFinder;
  const uint32_t pos = WinPos;
  const uint8_t* here = window + pos;
  const uint32_t word = Load32(here);
  const uint16_t pairCount = finder.PairCounts[word & 0xFFFF];
  const int limit = std::min(MaxMatch, Pending);
  // History still in the window: only less than 32 KiB after a stored-mode backlog of more than 32767.
  const uint32_t reach = std::min<uint32_t>(MaxDistance, WindowSize - Pending);
  // Positions are kept modulo 2^32; differences are taken in the same arithmetic, which is exact for
  // every real position within reach.
  const uint32_t now = static_cast<uint32_t>(TotalIn) + TMatchFinder::ChainBias;
  const auto isCandidate = [&](uint32_t entry) {
    return static_cast<uint16_t>(pairCount - finder.Ordinals[entry & (WindowSize - 1)]) <= TMatchFinder::Candidates;
  };
  constexpr int bits = TMatchFinder::HashBits;
  int best = 2;
  if (limit >= 4) {
    best = 3;
    for (uint32_t entry = finder.Head4[HashOf4<bits>(word)];;) {
      const uint32_t candidateDistance = now - entry;
      if (candidateDistance > reach) break;
      const uint8_t* there = window + ((pos - candidateDistance) & (WindowSize - 1));
      if (Load32(there) == word) {
        if (!isCandidate(entry)) break;
        if (there[best] == here[best]) {
          const int length = MatchLength(here, there, limit, 4);
          if (length > best) {
            best = length;
            distance = candidateDistance;
            if (best == limit) break;
          }
        }
      }
      entry = finder.Previous4[entry & (WindowSize - 1)];
    }
    if (best > 3) return best;
    best = 2;
  }
  for (uint32_t entry = finder.Head3[HashOf3<bits>(word)];;) {
    const uint32_t candidateDistance = now - entry;
    if (candidateDistance > reach) break;
    const uint8_t* there = window + ((pos - candidateDistance) & (WindowSize - 1));
    if (((Load32(there) ^ word) & 0xFFFFFF) == 0) {
      if (!isCandidate(entry)) break;
      distance = candidateDistance;
      return 3;
    }
    entry = finder.Previous3[entry & (WindowSize - 1)];
  }
  return best;
}

void TDeflateStream::Encode()
{
  if (!BlockOpen) {
    if (Mode == TDeflateMode::Fixed) StartFixedBlock();
    else {
      BlockOpen = true;
      TokenCount = 0;
    }
  }
  EncodeMatchesAndLiterals();
  if (!Finishing) return;
  if (Mode == TDeflateMode::Fixed) {
    WriteCode(LitLenCodes, EndOfBlock);
    BlockOpen = false;
  } else if (BlockOpen) {
    WriteDynamicBlock();
  }
}

// Greedy parsing: the longest match at each position, or a literal. The last bytes wait for more input
// (a match may still grow into it) unless the stream is finishing.
void TDeflateStream::EncodeMatchesAndLiterals()
{
  const uint8_t* window = Window.get();
  EnterPositions(); // the positions that waited for the bytes just written
  while (Pending > MaxMatch - 1 || (Finishing && Pending > 0)) {
    if (!BlockOpen) { // a full dynamic block was just written
      BlockOpen = true;
      TokenCount = 0;
    }
    uint32_t distance = 0;
    int length = Pending >= MinMatch ? FindMatch(distance) : 0;
    // The chain heads of the next search, fetched while this step is entered.
    const uint32_t nextPos = (WinPos + static_cast<uint32_t>(length >= MinMatch ? length : 1)) & (WindowSize - 1);
    const uint32_t nextWord = Load32(window + nextPos);
    __builtin_prefetch(&MatchFinder->Head4[HashOf4<TMatchFinder::HashBits>(nextWord)]);
    __builtin_prefetch(&MatchFinder->Head3[HashOf3<TMatchFinder::HashBits>(nextWord)]);
    if (length >= MinMatch) {
      EmitMatch(length, distance);
      ConsumeInput(length);
    } else {
      EmitLiteral(window[WinPos]);
      ConsumeInput(1);
    }
    if (TokenCount > TokenLimit) WriteDynamicBlock();
  }
}

void TDeflateStream::EmitLiteral(uint8_t byte)
{
  if (Mode == TDeflateMode::Fixed) {
    WriteCode(LitLenCodes, byte);
    return;
  }
  Tokens[TokenCount++] = {byte, -1};
}

void TDeflateStream::EmitMatch(int length, uint32_t distance)
{
  const int distSymbol = DistSymbol(distance);
  const int distExtra = DistExtra[distSymbol];
  const int distValue = static_cast<int>(distance) - DistBase[distSymbol];
  if (Mode == TDeflateMode::Fixed) {
    const int lengthSymbol = LengthSymbols[length];
    WriteCode(LitLenCodes, FirstLengthSymbol + lengthSymbol);
    WriteBits(length - LengthBase[lengthSymbol], LengthExtra[lengthSymbol]);
    WriteCode(DistCodes, distSymbol);
    WriteBits(distValue, distExtra);
    return;
  }
  // The extra bits' tokens are written in any case and kept only when there are extra bits; the buffer has
  // room for them (a step starts at most at TokenLimit).
  const TLengthTokens& lengthTokens = LengthTokenTable[length];
  TToken* token = Tokens.get() + TokenCount;
  token[0] = {lengthTokens.Symbol, -1};
  token[1] = {lengthTokens.Extra, lengthTokens.ExtraBits};
  token += lengthTokens.Count;
  token[0] = {static_cast<int16_t>(distSymbol), -2};
  token[1] = {static_cast<int16_t>(distValue), static_cast<int16_t>(distExtra)};
  token += 1 + (distExtra != 0);
  TokenCount = static_cast<int32_t>(token - Tokens.get());
}

void TDeflateStream::StartFixedBlock()
{
  WriteBits(FinalBlock ? 1 : 0, 1);
  WriteBits(FixedBlock, 2);
  FinalBlock = false;
  FixedLitLenCodes(LitLenCodes);
  FixedCodes(DistCodes, 5);
  BlockOpen = true;
}

namespace {

// One symbol of the run-length coded code lengths of a dynamic header (RFC 1951, section 3.2.7).
struct TCodeLengthSymbol {
  uint8_t Symbol;
  uint8_t Extra; // the repeat count's extra bits for symbols 16..18
};

constexpr int RepeatExtraBits(int symbol)
{
  return symbol == RepeatPrevious ? 2 : symbol == RepeatZeroShort ? 3 : 7;
}

// Runs of equal lengths: a non-zero length goes once and then in repeats of 3..6; zeros go in repeats of
// 11..138 while more than 10 remain, else 3..10; one or two left over go as themselves.
int RunLengthCode(const uint8_t* lengths, int count, TCodeLengthSymbol* out)
{
  int produced = 0;
  for (int i = 0; i < count;) {
    const uint8_t length = lengths[i];
    int run = 1;
    while (i + run < count && lengths[i + run] == length) ++run;
    i += run;
    int remaining = run;
    if (length != 0) {
      out[produced++] = {length, 0};
      --remaining;
      while (remaining > 2) {
        int repeat = std::min(remaining, 6);
        out[produced++] = {RepeatPrevious, static_cast<uint8_t>(repeat - 3)};
        remaining -= repeat;
      }
    } else {
      while (remaining > 2) {
        if (remaining > 10) {
          int repeat = std::min(remaining, 138);
          out[produced++] = {RepeatZeroLong, static_cast<uint8_t>(repeat - 11)};
          remaining -= repeat;
        } else {
          out[produced++] = {RepeatZeroShort, static_cast<uint8_t>(remaining - 3)};
          remaining = 0;
        }
      }
    }
    while (remaining-- > 0) out[produced++] = {length, 0};
  }
  return produced;
}

} // namespace

void TDeflateStream::WriteDynamicBlock()
{
  const bool final = Pending == 0 && FinalBlock;
  if (final) FinalBlock = false;
  WriteBits(final ? 1 : 0, 1);
  WriteBits(DynamicBlock, 2);
  Tokens[TokenCount++] = {EndOfBlock, -1};

  uint32_t litLenFrequencies[LitLenSymbols] = {};
  uint32_t distFrequencies[DistSymbols] = {};
  for (int i = 0; i < TokenCount; ++i) {
    if (Tokens[i].Kind == -1) ++litLenFrequencies[Tokens[i].Value];
    else if (Tokens[i].Kind == -2) ++distFrequencies[Tokens[i].Value];
  }
  SetSymbolCount(LitLenCodes, LitLenSymbols);
  BuildLimitedCodes(LitLenCodes, litLenFrequencies, MaxCodeLength);
  SetSymbolCount(DistCodes, DistSymbols);
  BuildLimitedCodes(DistCodes, distFrequencies, MaxCodeLength);

  int hlit = LitLenSymbols;
  while (hlit > FirstLengthSymbol && LitLenCodes.Codes[hlit - 1].Length == 0) --hlit;
  int hdist = MaxHDist;
  while (hdist > 1 && DistCodes.Codes[hdist - 1].Length == 0) --hdist;

  // Both code length sequences are run-length coded as one.
  uint8_t lengths[MaxHLit + MaxHDist];
  for (int s = 0; s < hlit; ++s) lengths[s] = static_cast<uint8_t>(LitLenCodes.Codes[s].Length);
  for (int s = 0; s < hdist; ++s) lengths[hlit + s] = static_cast<uint8_t>(DistCodes.Codes[s].Length);
  TCodeLengthSymbol coded[MaxHLit + MaxHDist];
  const int codedCount = RunLengthCode(lengths, hlit + hdist, coded);

  uint32_t codeLengthFrequencies[CodeLengthSymbols] = {};
  for (int i = 0; i < codedCount; ++i) ++codeLengthFrequencies[coded[i].Symbol];
  THuffmanTable codeLengthCodes;
  SetSymbolCount(codeLengthCodes, CodeLengthSymbols);
  BuildLimitedCodes(codeLengthCodes, codeLengthFrequencies, MaxCodeLengthBits);
  int hclen = CodeLengthSymbols;
  while (hclen > 4 && codeLengthCodes.Codes[CodeLengthOrder[hclen - 1]].Length == 0) --hclen;

  WriteBits(hlit - FirstLengthSymbol, 5);
  WriteBits(hdist - 1, 5);
  WriteBits(hclen - 4, 4);
  for (int i = 0; i < hclen; ++i) WriteBits(codeLengthCodes.Codes[CodeLengthOrder[i]].Length, 3);
  for (int i = 0; i < codedCount; ++i) {
    WriteCode(codeLengthCodes, coded[i].Symbol);
    if (coded[i].Symbol >= RepeatPrevious) WriteBits(coded[i].Extra, RepeatExtraBits(coded[i].Symbol));
  }

  for (int i = 0; i < TokenCount; ++i) {
    const TToken token = Tokens[i];
    if (token.Kind >= 0) {
      WriteFittingBits(static_cast<uint16_t>(token.Value), token.Kind);
    } else {
      const THuffmanCode& code = (token.Kind == -1 ? LitLenCodes : DistCodes).Codes[token.Value];
      WriteFittingBits(static_cast<uint32_t>(code.Code), code.Length);
    }
  }
  TokenCount = 0;
  BlockOpen = false;
}

void TDeflateStream::WriteStoredBlock()
{
  WriteBits(FinalBlock ? 1 : 0, 1);
  WriteBits(StoredBlock, 2);
  FinalBlock = false;
  AlignOutput();
  WriteBits(static_cast<uint32_t>(Pending), 16);
  WriteBits(~static_cast<uint32_t>(Pending) & 0xFFFF, 16);
  const int first = std::min<int>(Pending, WindowSize - WinPos);
  WriteAlignedBytes(Window.get() + WinPos, first);
  if (Pending > first) WriteAlignedBytes(Window.get(), Pending - first);
  ConsumeInput(Pending);
}

} // namespace vt
