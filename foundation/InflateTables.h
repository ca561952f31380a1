// Decoding tables for the inflate loops: a block's literal/length or distance code in the two-level layout
// of THuffmanDecoder, with every entry holding what the loop does with it, so that a symbol and its extra
// bits come out of one lookup (RFC 1951, section 3.2.5).
//
// Entry, 32 bits:
//   bits  0..7   bits to consume: the code and its extra bits (in a subtable entry: the code beyond the
//                root bits, and the extra bits; in a link: the root bits). Alone in the low byte, so that
//                a 64-bit shift by the entry itself consumes them, and subtracting the whole entry from a
//                bit count whose low byte holds the count takes them off that byte.
//   bits  8..15  literals, lengths and distances: the root bits of the table that decodes the next code
//                (distances after a length, literals and lengths after the rest); links: the index bits of
//                the subtable. The low 16 bits are then what a bit-field extraction takes to give the next
//                lookup's index straight from the bits before this entry's are consumed.
//   bits 16..28  literals: the byte; lengths: the symbol less 257; distances: the symbol; links: the
//                subtable's start; exceptions: bit 16 set for corrupt data
//   bits 24..27  the code's own bits (before the extra bits), except in links
//   bit  29      exception: the end of the block, or with bit 16 corrupt data (no code starts here, or the
//                symbol is one no stream may use: literal/length 286 and 287, distances 30 and 31)
//   bit  30      link: the code continues in the subtable, indexed by the bits after the root bits
//   bit  31      literal, so that a sign test tells literals from the rest
// A length or distance is then its symbol's base + (the consumed bits above the code's own).
#pragma once

#include "foundation/Huffman.h"

#include <array>
#include <cstdint>

namespace vt {

class TInflateTable {
public:
  static constexpr uint32_t ConsumedMask = 0xFF;
  static constexpr uint32_t CorruptFlag = 0x10000;
  static constexpr uint32_t ExceptionFlag = 0x20000000;
  static constexpr uint32_t LinkFlag = 0x40000000;
  static constexpr uint32_t LiteralFlag = 0x80000000;

  // The tables of a literal/length code and of a distance code from their code lengths (count of them);
  // the root bits of the other table go into the entries (see above). Errors as THuffmanDecoder::Build.
  void BuildLitLen(const uint8_t* lengths, int count, int distRootBits);
  void BuildDistance(const uint8_t* lengths, int count, int litLenRootBits);
  // The root bits that the build of a table of count code lengths chooses.
  static int LitLenRootBits(const uint8_t* lengths, int count);
  static int DistRootBits(const uint8_t* lengths, int count);

  static uint32_t Consumed(uint32_t entry) { return entry & ConsumedMask; }
  static uint32_t CodeBits(uint32_t entry) { return (entry >> 24) & 0xF; }
  static uint32_t ExtraBits(uint32_t entry) { return Consumed(entry) - CodeBits(entry); }
  static bool IsLiteral(uint32_t entry) { return static_cast<int32_t>(entry) < 0; }
  static bool IsLink(uint32_t entry) { return entry & LinkFlag; }
  static bool IsException(uint32_t entry) { return entry & ExceptionFlag; }
  static bool IsCorrupt(uint32_t entry) { return (entry & (ExceptionFlag | CorruptFlag)) == (ExceptionFlag | CorruptFlag); }
  static uint8_t Literal(uint32_t entry) { return static_cast<uint8_t>(entry >> 16); }
  // Of a length entry: the symbol less 257; of a distance entry: the symbol.
  static uint32_t Symbol(uint32_t entry) { return (entry >> 16) & 0x1F; }
  static uint32_t SubtableStart(uint32_t link) { return (link >> 16) & 0x1FFF; }
  static uint32_t SubtableBits(uint32_t link) { return (link >> 8) & 0xFF; }
  // The extra bits of a length or distance entry, from bits that start with its code.
  static uint32_t ExtraValue(uint32_t entry, uint64_t bits)
  {
    const uint64_t consumed = bits & ((uint64_t(1) << Consumed(entry)) - 1);
    return static_cast<uint32_t>(consumed >> CodeBits(entry));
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
  const auto needed = [](uint32_t entry) {
    return static_cast<int>(TInflateTable::IsLink(entry) ? TInflateTable::Consumed(entry) : TInflateTable::CodeBits(entry));
  };
  uint32_t entry = table.Entries[static_cast<uint32_t>(in.Bits) & rootMask];
  while (needed(entry) > in.Count) {
    in.Fetch();
    entry = table.Entries[static_cast<uint32_t>(in.Bits) & rootMask];
  }
  if (TInflateTable::IsLink(entry)) {
    in.Drop(table.RootBits);
    const uint32_t* sub = table.Entries.data() + TInflateTable::SubtableStart(entry);
    const uint32_t subMask = (1u << TInflateTable::SubtableBits(entry)) - 1;
    entry = sub[static_cast<uint32_t>(in.Bits) & subMask];
    while (static_cast<int>(TInflateTable::CodeBits(entry)) > in.Count) {
      in.Fetch();
      entry = sub[static_cast<uint32_t>(in.Bits) & subMask];
    }
  }
  if (TInflateTable::IsCorrupt(entry)) RaiseCorruptData();
  in.Drop(static_cast<int>(TInflateTable::CodeBits(entry)));
  return entry;
}

} // namespace vt
