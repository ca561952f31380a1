#include "foundation/InflateTables.h"

#include "foundation/DeflateFormat.h"

#include <algorithm>

namespace vt {

using namespace deflate;

static_assert(THuffmanDecoder::TableSize < 65536, "subtable starts must fit 16 bits");
static_assert(MaxCodeLength + 13 < 32, "a code and its extra bits must fit 5 bits");

template <class Rewrite>
void TInflateTable::Build(const THuffmanDecoder& decoder, Rewrite rewrite)
{
  RootBits = decoder.RootBits;
  // Every entry of the root table and of the subtables behind its links; the rest is never read.
  const uint32_t rootSize = 1u << decoder.RootBits;
  uint32_t used = rootSize;
  for (uint32_t i = 0; i < rootSize; ++i) {
    const uint32_t entry = decoder.Entries[i];
    if (entry & THuffmanDecoder::LinkFlag) used = std::max(used, (entry >> 16) + (1u << ((entry >> 10) & 0x3F)));
  }
  for (uint32_t i = 0; i < used; ++i) {
    const uint32_t entry = decoder.Entries[i];
    const uint32_t bits = entry & 0xFF;
    if (entry & THuffmanDecoder::InvalidFlag) {
      Entries[i] = ExceptionFlag | CorruptFlag | bits;
    } else if (entry & THuffmanDecoder::LinkFlag) {
      Entries[i] = (entry & 0xFFFF0000) | (((entry >> 10) & 0xF) << 8) | LinkFlag | bits;
    } else {
      // rewrite gives the flags, the value and the extra bits in the consumed field.
      const uint32_t rewritten = rewrite(entry >> 16);
      Entries[i] = rewritten + bits + (bits << 8);
    }
  }
}

void TInflateTable::BuildLitLen(const THuffmanDecoder& decoder)
{
  Build(decoder, [](uint32_t symbol) -> uint32_t {
    if (symbol < EndOfBlock) return (symbol << 16) | LiteralFlag;
    if (symbol == EndOfBlock) return ExceptionFlag;
    if (symbol > LastLengthSymbol) return ExceptionFlag | CorruptFlag;
    const uint32_t index = symbol - FirstLengthSymbol;
    return (uint32_t(LengthBase[index]) << 16) | LengthExtra[index];
  });
  // A root entry whose literal leaves room for a whole second literal code in the root bits decodes both.
  // The pass goes from the high indices down: a pair is made from the single literal at the index of the
  // remaining bits, which is below the index itself, and not yet paired.
  const uint32_t rootSize = 1u << RootBits;
  for (uint32_t i = rootSize; i-- > 0;) {
    const uint32_t first = Entries[i];
    if ((first & (LiteralFlag | PairFlag)) != LiteralFlag) continue;
    const uint32_t firstBits = Consumed(first);
    const uint32_t second = Entries[i >> firstBits];
    if ((second & (LiteralFlag | PairFlag)) != LiteralFlag || firstBits + Consumed(second) > uint32_t(RootBits)) continue;
    const uint32_t bits = firstBits + Consumed(second);
    Entries[i] = (first & 0x00FF0000) | (Value(second) << 24) | LiteralFlag | PairFlag | (bits << 8) | bits;
  }
}

void TInflateTable::BuildDistance(const THuffmanDecoder& decoder)
{
  Build(decoder, [](uint32_t symbol) -> uint32_t {
    if (symbol >= MaxHDist) return ExceptionFlag | CorruptFlag;
    return (uint32_t(DistBase[symbol]) << 16) | DistExtra[symbol];
  });
}

} // namespace vt
