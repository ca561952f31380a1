// The layout of the two-level decoding tables, shared by THuffmanDecoder and the inflate loop's tables
// (InflateTables.h): which entries a code fills, where subtables go, what an unused code decodes as. The
// two differ only in what an entry holds.
#pragma once

#include "foundation/Huffman.h"

#include <algorithm>

namespace vt {

// The code of the given length, bits in reverse order (Huffman codes go out most significant bit first).
uint32_t ReverseBits(uint32_t code, int length);

// The root bits that BuildDecodingTable chooses for these lengths: the longest code's, within 1 and the
// limits.
inline int DecodingTableRootBits(const uint8_t* lengths, int count, int rootLimit)
{
  const int longest = count > 0 ? *std::max_element(lengths, lengths + count) : 0;
  return std::clamp(longest, 1, std::min(rootLimit, THuffmanDecoder::RootBitsLimit));
}

// Fills a two-level decoding table (the layout of Huffman.h) for count symbols from their code lengths
// (0..maxLength, 0 = no code), with a root of at most rootLimit bits, and answers the root bits. What an
// entry holds comes from encoding: Symbol(symbol, bits), Invalid(bits), Link(start, indexBits, rootBits)
// and SubtableStart(link). An incomplete code is accepted (its missing codes decode as invalid);
// over-subscribed lengths raise "Error in compressed data". entries must hold THuffmanDecoder::TableSize.
template <class Encoding>
int BuildDecodingTable(uint32_t* entries, const uint8_t* lengths, int count, int maxLength, int rootLimit,
                       const Encoding& encoding)
{
  int lengthCount[MaxCodeLength + 1] = {};
  int longest = 0;
  for (int s = 0; s < count; ++s) {
    if (lengths[s] > maxLength) RaiseCorruptData();
    ++lengthCount[lengths[s]];
    longest = std::max<int>(longest, lengths[s]);
  }
  int left = 1;
  for (int length = 1; length <= MaxCodeLength; ++length) {
    left = (left << 1) - lengthCount[length];
    if (left < 0) RaiseCorruptData(); // over-subscribed
  }

  // A complete code writes every entry it reaches; only an incomplete one leaves entries that must read
  // as invalid.
  const bool complete = left == 0;
  const int rootBits = DecodingTableRootBits(lengths, count, rootLimit);
  const int rootSize = 1 << rootBits;
  if (!complete) std::fill(entries, entries + rootSize, encoding.Invalid(rootBits));

  uint32_t nextCode[MaxCodeLength + 2] = {};
  uint32_t code = 0;
  lengthCount[0] = 0;
  for (int length = 1; length <= MaxCodeLength; ++length) {
    code = (code + lengthCount[length - 1]) << 1;
    nextCode[length] = code;
  }
  uint32_t reversed[MaxSymbols];
  // Codes longer than the root continue in a subtable per root prefix, as deep as the longest of them
  // needs; the prefixes are listed as they first occur.
  uint8_t subBits[1 << THuffmanDecoder::RootBitsLimit];
  uint16_t prefixes[1 << THuffmanDecoder::RootBitsLimit];
  int prefixCount = 0;
  if (longest > rootBits) std::fill(subBits, subBits + rootSize, uint8_t{0});
  for (int s = 0; s < count; ++s) {
    int length = lengths[s];
    if (length == 0) continue;
    reversed[s] = ReverseBits(nextCode[length]++, length);
    if (length <= rootBits) {
      const uint32_t entry = encoding.Symbol(s, length);
      for (uint32_t i = reversed[s]; i < uint32_t(rootSize); i += 1u << length) entries[i] = entry;
    } else {
      const uint32_t prefix = reversed[s] & (rootSize - 1);
      if (subBits[prefix] == 0) prefixes[prefixCount++] = static_cast<uint16_t>(prefix);
      subBits[prefix] = std::max<uint8_t>(subBits[prefix], length - rootBits);
    }
  }
  if (longest <= rootBits) return rootBits;

  uint32_t start = rootSize;
  for (int i = 0; i < prefixCount; ++i) {
    const int prefix = prefixes[i];
    entries[prefix] = encoding.Link(start, subBits[prefix], rootBits);
    if (!complete)
      std::fill(entries + start, entries + start + (1 << subBits[prefix]), encoding.Invalid(subBits[prefix]));
    start += 1u << subBits[prefix];
  }
  for (int s = 0; s < count; ++s) {
    int length = lengths[s];
    if (length <= rootBits) continue;
    const uint32_t link = entries[reversed[s] & (rootSize - 1)];
    uint32_t* sub = entries + encoding.SubtableStart(link);
    int extra = length - rootBits;
    const uint32_t entry = encoding.Symbol(s, extra);
    for (uint32_t i = reversed[s] >> rootBits; i < (1u << subBits[reversed[s] & (rootSize - 1)]); i += 1u << extra)
      sub[i] = entry;
  }
  return rootBits;
}

} // namespace vt
