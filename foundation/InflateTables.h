// Decoding tables for the inflate loops: a block's literal/length or distance code in the two-level layout
// of THuffmanDecoder, with every entry holding what the loop does with it, so that a symbol and its extra
// bits come out of one lookup (RFC 1951, section 3.2.5).
//
// Entry, 32 bits. Every entry:
//   bits  0..7   bits to consume: the code and its extra bits (in a subtable entry: the code beyond the
//                root bits, and the extra bits; in a link: the root bits). Alone in the low byte, so that
//                a 64-bit shift by the entry itself consumes them, and subtracting the whole entry from a
//                bit count whose low byte holds the count takes them off that byte.
//   bit  31      literal, so that a sign test tells literals from the rest
// Literals:
//   bits  8..15  the byte
//   bits 24..27  the code's bits
// The rest:
//   bits  8..11  the code's own bits (before the extra bits); in a link the subtable's index bits
//   bit  12      exception: the end of the block, or with bit 13 corrupt data (no code starts here, or the
//                symbol is one no stream may use: literal/length 286 and 287, distances 30 and 31)
//   bit  14      link: the code continues in the subtable at bits 16..30, indexed by the next bits 8..11
//                bits
//   bits 16..30  the base length (3..258) or base distance (1..24577), or a subtable start
// A length or distance is then base + (the consumed bits above the code's own), so that one lookup, one
// mask and two shifts decode it. The flags of length and distance entries are all clear, so that their
// bits 8..13 are the code's bits alone.
#pragma once

#include "foundation/Huffman.h"

#include <array>
#include <cstdint>

namespace vt {

class TInflateTable {
public:
  static constexpr uint32_t ConsumedMask = 0xFF;
  static constexpr uint32_t ExceptionFlag = 0x1000;
  static constexpr uint32_t CorruptFlag = 0x2000;
  static constexpr uint32_t LinkFlag = 0x4000;
  static constexpr uint32_t LiteralFlag = 0x80000000;

  // The table of a literal/length code and of a distance code from their code lengths (count of them);
  // errors as THuffmanDecoder::Build.
  void BuildLitLen(const uint8_t* lengths, int count);
  void BuildDistance(const uint8_t* lengths, int count);

  static uint32_t Consumed(uint32_t entry) { return entry & ConsumedMask; }
  static uint32_t CodeBits(uint32_t entry) { return (entry >> (IsLiteral(entry) ? 24 : 8)) & 0xF; }
  static uint32_t ExtraBits(uint32_t entry) { return Consumed(entry) - CodeBits(entry); }
  static uint32_t Value(uint32_t entry) { return (entry >> 16) & 0x7FFF; } // of entries other than literals
  static bool IsLiteral(uint32_t entry) { return static_cast<int32_t>(entry) < 0; }
  static uint8_t Literal(uint32_t entry) { return static_cast<uint8_t>(entry >> 8); }
  // The base plus the extra bits of a length or distance entry, from bits that start with its code.
  static uint32_t Decoded(uint32_t entry, uint64_t bits)
  {
    const uint64_t consumed = bits & ((uint64_t(1) << Consumed(entry)) - 1);
    return Value(entry) + static_cast<uint32_t>(consumed >> CodeBits(entry));
  }

  int RootBits = 0;
  std::array<uint32_t, THuffmanDecoder::TableSize> Entries;
};

// Decodes one code, fetching only the bytes it needs, and answers its entry with the code consumed (its
// extra bits not yet). Bits that start no code raise "Error in compressed data", once enough are held to
// tell; as DecodeSymbol does for THuffmanDecoder.
inline uint32_t DecodeEntry(TBitReader& in, const TInflateTable& table)
{
  const uint32_t rootMask = (1u << table.RootBits) - 1;
  const auto isLink = [](uint32_t entry) {
    return !TInflateTable::IsLiteral(entry) && (entry & TInflateTable::LinkFlag);
  };
  const auto needed = [&](uint32_t entry) {
    return static_cast<int>(isLink(entry) ? TInflateTable::Consumed(entry) : TInflateTable::CodeBits(entry));
  };
  uint32_t entry = table.Entries[static_cast<uint32_t>(in.Bits) & rootMask];
  while (needed(entry) > in.Count) {
    in.Fetch();
    entry = table.Entries[static_cast<uint32_t>(in.Bits) & rootMask];
  }
  if (isLink(entry)) {
    in.Drop(table.RootBits);
    const uint32_t* sub = table.Entries.data() + TInflateTable::Value(entry);
    const uint32_t subMask = (1u << TInflateTable::CodeBits(entry)) - 1;
    entry = sub[static_cast<uint32_t>(in.Bits) & subMask];
    while (static_cast<int>(TInflateTable::CodeBits(entry)) > in.Count) {
      in.Fetch();
      entry = sub[static_cast<uint32_t>(in.Bits) & subMask];
    }
  }
  if (!TInflateTable::IsLiteral(entry) && (entry & TInflateTable::CorruptFlag)) RaiseCorruptData();
  in.Drop(static_cast<int>(TInflateTable::CodeBits(entry)));
  return entry;
}

} // namespace vt
