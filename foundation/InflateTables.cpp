#include "foundation/InflateTables.h"

#include "foundation/DecodingTable.h"
#include "foundation/DeflateFormat.h"

#include <algorithm>

namespace vt {

using namespace deflate;

static_assert(THuffmanDecoder::TableSize < 32768, "subtable starts must fit 15 bits");
static_assert(MaxCodeLength + 13 < 64, "a code and its extra bits must fit the consumed field");

namespace {

// Entries as TInflateTable describes them; rewritten holds each symbol's flags, value and extra bits (in
// the consumed field), which the code's bits are added to.
struct TInflateEncoding {
  const uint32_t* rewritten;
  uint32_t Symbol(int symbol, int bits) const
  {
    const uint32_t entry = rewritten[symbol];
    return entry + uint32_t(bits) + (uint32_t(bits) << (TInflateTable::IsLiteral(entry) ? 24 : 8));
  }
  static uint32_t Invalid(int bits)
  {
    return TInflateTable::ExceptionFlag | TInflateTable::CorruptFlag | uint32_t(bits) | (uint32_t(bits) << 8);
  }
  static uint32_t Link(uint32_t start, int indexBits, int rootBits)
  {
    return (start << 16) | (uint32_t(indexBits) << 8) | TInflateTable::LinkFlag | uint32_t(rootBits);
  }
  static uint32_t SubtableStart(uint32_t link) { return link >> 16; }
};

} // namespace

void TInflateTable::BuildLitLen(const uint8_t* lengths, int count)
{
  uint32_t rewritten[MaxSymbols];
  for (uint32_t symbol = 0; symbol < MaxSymbols; ++symbol) {
    if (symbol < EndOfBlock) {
      rewritten[symbol] = (symbol << 8) | LiteralFlag;
    } else if (symbol == EndOfBlock) {
      rewritten[symbol] = ExceptionFlag;
    } else if (symbol > LastLengthSymbol) {
      rewritten[symbol] = ExceptionFlag | CorruptFlag;
    } else {
      const uint32_t index = symbol - FirstLengthSymbol;
      rewritten[symbol] = (uint32_t(LengthBase[index]) << 16) | LengthExtra[index];
    }
  }
  RootBits = BuildDecodingTable(Entries.data(), lengths, count, MaxCodeLength, THuffmanDecoder::RootBitsLimit,
                                TInflateEncoding{rewritten});
}

void TInflateTable::BuildDistance(const uint8_t* lengths, int count)
{
  uint32_t rewritten[DistSymbols];
  for (uint32_t symbol = 0; symbol < DistSymbols; ++symbol)
    rewritten[symbol] = symbol >= MaxHDist ? ExceptionFlag | CorruptFlag
                                           : (uint32_t(DistBase[symbol]) << 16) | DistExtra[symbol];
  RootBits = BuildDecodingTable(Entries.data(), lengths, count, MaxCodeLength, THuffmanDecoder::DistanceRootBits,
                                TInflateEncoding{rewritten});
}

} // namespace vt
