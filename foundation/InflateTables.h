// Decoding tables for the inflate loop: the THuffmanDecoder of a block's literal/length or distance code
// with every entry rewritten into what the loop does with it, so that a symbol and its extra bits come out
// of one lookup (RFC 1951, section 3.2.5).
//
// Entry, 32 bits:
//   bits  0..4   bits to consume: the code and its extra bits (in a subtable entry: the code beyond the
//                root bits, and the extra bits; in a link: the root bits)
//   bit   5      literal: the byte is bits 16..23; with bit 13 two literals, the second in bits 24..31
//                (literal/length tables pair two codes that fit the root bits together)
//   bit   6      link: the code continues in the subtable at bits 16..31, indexed by the next bits 8..11
//                bits
//   bit   7      exception: the end of the block, or with bit 12 corrupt data (no code starts here, or the
//                symbol is one no stream may use: literal/length 286 and 287, distances 30 and 31)
//   bits  8..11  the code's own bits (before the extra bits); in a link the subtable's index bits
//   bits 16..31  otherwise the base length (3..258) or base distance (1..24577)
// A length or distance is then base + (the consumed bits above the code's own), so that one lookup, one
// mask and two shifts decode it.
#pragma once

#include "foundation/Huffman.h"

#include <array>
#include <cstdint>

namespace vt {

class TInflateTable {
public:
  static constexpr uint32_t ConsumedMask = 0x1F;
  static constexpr uint32_t LiteralFlag = 0x20;
  static constexpr uint32_t LinkFlag = 0x40;
  static constexpr uint32_t ExceptionFlag = 0x80;
  static constexpr uint32_t CorruptFlag = 0x1000;
  static constexpr uint32_t PairFlag = 0x2000;

  // The table of a literal/length decoder, and of a distance decoder.
  void BuildLitLen(const THuffmanDecoder& decoder);
  void BuildDistance(const THuffmanDecoder& decoder);

  static uint32_t Consumed(uint32_t entry) { return entry & ConsumedMask; }
  static uint32_t CodeBits(uint32_t entry) { return (entry >> 8) & 0xF; }
  static uint32_t Value(uint32_t entry) { return entry >> 16; }
  // The base plus the extra bits of a length or distance entry, from bits that start with its code.
  static uint32_t Decoded(uint32_t entry, uint64_t bits)
  {
    const uint64_t consumed = bits & ((uint64_t(1) << Consumed(entry)) - 1);
    return Value(entry) + static_cast<uint32_t>(consumed >> CodeBits(entry));
  }

  int RootBits = 0;
  std::array<uint32_t, THuffmanDecoder::TableSize> Entries;

private:
  template <class Rewrite>
  void Build(const THuffmanDecoder& decoder, Rewrite rewrite);
};

} // namespace vt
