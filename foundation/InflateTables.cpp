/*
 * Turns code lengths into lookup tables whose entries already hold what the inflate loop does
 * next. Each build prepares one word per symbol, and BuildDecodingTable places it through
 * TInflateEncoding, which adds the code's length. Each table stores the other's root bits, so both
 * sizes are computed before either build.
 */
#include "foundation/InflateTables.h"

#include "foundation/DecodingTable.h"
#include "foundation/DeflateFormat.h"

#include <algorithm>

namespace vt {

using namespace deflate;

// Starts lie below 2048 + 288 x 16 = 6656, clear of the flags from bit 29 up.
static_assert(THuffmanDecoder::TableSize < 8192, "subtable starts must fit 13 bits");
static_assert(MaxCodeLength + 13 < 64, "a code and its extra bits must fit the consumed field");
static_assert(THuffmanDecoder::RootBitsLimit < 16, "root bits and their flags must leave bits 12..15 clear");

namespace {

// Entries as TInflateTable describes them; rewritten holds each symbol's flags, value, next root bits
// and extra bits (in the consumed field), which the code's bits are added to.
struct TInflateEncoding {
  const uint32_t* rewritten;
  // The code length goes in twice: symbol 265 with a 7-bit code and 1 extra bit gets 8 in the low
  // byte and 7 in bits 24..27, so ExtraValue shifts 7 of the 8 bits away.
  uint32_t Symbol(int symbol, int bits) const { return rewritten[symbol] + uint32_t(bits) + (uint32_t(bits) << 24); }
  static uint32_t Invalid(int bits)
  {
    // With the index bits in both fields, DecodeEntry fetches that many before it reports corrupt
    // data.
    return TInflateTable::ExceptionFlag | TInflateTable::CorruptFlag | uint32_t(bits) | (uint32_t(bits) << 24);
  }
  static uint32_t Link(uint32_t start, int indexBits, int rootBits)
  {
    return (start << 16) | (uint32_t(indexBits) << 8) | TInflateTable::LinkFlag | uint32_t(rootBits);
  }
  static uint32_t SubtableStart(uint32_t link) { return TInflateTable::SubtableStart(link); }
};

} // namespace

int TInflateTable::LitLenRootBits(const uint8_t* lengths, int count)
{
  return DecodingTableRootBits(lengths, count, THuffmanDecoder::RootBitsLimit);
}

int TInflateTable::DistRootBits(const uint8_t* lengths, int count)
{
  return DecodingTableRootBits(lengths, count, THuffmanDecoder::DistanceRootBits);
}

void TInflateTable::BuildLitLen(const uint8_t* lengths, int count, int distRootBits)
{
  // Literals lead back to this same table, so its root size is needed before the build sets
  // RootBits.
  const uint32_t litLenRoot = uint32_t(LitLenRootBits(lengths, count)) << 8;
  uint32_t rewritten[MaxSymbols];
  for (uint32_t symbol = 0; symbol < MaxSymbols; ++symbol) {
    if (symbol < EndOfBlock) {
      rewritten[symbol] = LiteralFlag | (symbol << 16) | litLenRoot;
    } else if (symbol == EndOfBlock) {
      rewritten[symbol] = ExceptionFlag;
    } else if (symbol > LastLengthSymbol) {
      rewritten[symbol] = ExceptionFlag | CorruptFlag;
    } else {
      const uint32_t index = symbol - FirstLengthSymbol;
      rewritten[symbol] = (index << 16) | (uint32_t(distRootBits) << 8) | LengthExtra[index];
    }
  }
  RootBits = BuildDecodingTable(Entries.data(), lengths, count, MaxCodeLength, THuffmanDecoder::RootBitsLimit,
                                TInflateEncoding{rewritten});
}

void TInflateTable::BuildDistance(const uint8_t* lengths, int count, int litLenRootBits)
{
  // Indexed by symbol during the build, so count must not exceed DistSymbols.
  uint32_t rewritten[DistSymbols];
  for (uint32_t symbol = 0; symbol < DistSymbols; ++symbol)
    rewritten[symbol] = symbol >= MaxHDist ? ExceptionFlag | CorruptFlag
                                           : (symbol << 16) | (uint32_t(litLenRootBits) << 8) | DistExtra[symbol];
  RootBits = BuildDecodingTable(Entries.data(), lengths, count, MaxCodeLength, THuffmanDecoder::DistanceRootBits,
                                TInflateEncoding{rewritten});
}

} // namespace vt
