#include "foundation/Huffman.h"

#include "foundation/DecodingTable.h"

#include "foundation/Errors.h"
#include "foundation/TextFormat.h"

#include <algorithm>

namespace vt {

uint32_t ReverseBits(uint32_t code, int length)
{
  // All 16 bits by swapping halves, then the code's own at the bottom (codes have at most 15 bits).
  uint32_t x = code & 0xFFFF;
  x = ((x >> 1) & 0x5555) | ((x & 0x5555) << 1);
  x = ((x >> 2) & 0x3333) | ((x & 0x3333) << 2);
  x = ((x >> 4) & 0x0F0F) | ((x & 0x0F0F) << 4);
  x = ((x >> 8) & 0x00FF) | ((x & 0x00FF) << 8);
  return x >> (16 - length);
}

void RaiseCorruptData()
{
  throw Exception(LookupString("Error in compressed data"));
}

void SetSymbolCount(THuffmanTable& table, int count)
{
  table.Count = count;
}

void CodesFromLengths(THuffmanTable& table, const uint8_t* lengths, int maxLength)
{
  int lengthCount[MaxCodeLength + 1] = {};
  for (int s = 0; s < table.Count; ++s) ++lengthCount[lengths[s]];
  lengthCount[0] = 0;
  uint32_t nextCode[MaxCodeLength + 2] = {};
  uint32_t code = 0;
  for (int length = 1; length <= maxLength; ++length) {
    code = (code + lengthCount[length - 1]) << 1;
    nextCode[length] = code;
  }
  for (int s = 0; s < table.Count; ++s) {
    int length = lengths[s];
    table.Codes[s].Length = length;
    table.Codes[s].Code = length ? static_cast<int32_t>(ReverseBits(nextCode[length]++, length)) : 0;
  }
}

void FixedCodes(THuffmanTable& table, int bits)
{
  table.Count = 1 << bits;
  for (int s = 0; s < table.Count; ++s)
    table.Codes[s] = {static_cast<int32_t>(ReverseBits(s, bits)), bits};
}

void FixedLitLenCodes(THuffmanTable& table)
{
  uint8_t lengths[MaxSymbols];
  std::fill(lengths, lengths + 144, 8);
  std::fill(lengths + 144, lengths + 256, 9);
  std::fill(lengths + 256, lengths + 280, 7);
  std::fill(lengths + 280, lengths + 288, 8);
  table.Count = MaxSymbols;
  CodesFromLengths(table, lengths, 9);
}

// Huffman's merging of the two lightest groups gives every symbol its depth in the code tree; the scan
// order and the "lower or equal" tests fix which of equal weights merge first, so the lengths are
// reproducible bit for bit. Depths beyond maxLength are then folded back as in ITU-T T.81 annex K.3:
// two symbols of the deepest level share one node a level up, and a leaf of the deepest level still above
// them moves one level down to take the freed place, which keeps the code complete.
void BuildLimitedCodes(THuffmanTable& table, const uint32_t* frequencies, int maxLength)
{
  const int count = table.Count;
  uint64_t weight[MaxSymbols];
  int next[MaxSymbols], last[MaxSymbols], depth[MaxSymbols];
  int used = 0, onlySymbol = 0;
  for (int s = 0; s < count; ++s) {
    weight[s] = frequencies[s];
    next[s] = -1;
    last[s] = s;
    depth[s] = 0;
    table.Codes[s] = {};
    if (weight[s] > 0) {
      ++used;
      onlySymbol = s;
    }
  }
  if (used == 0) return;
  if (used == 1) {
    table.Codes[onlySymbol] = {0, 1};
    return;
  }

  // The two lightest groups: of equal weights, the one of the higher symbol counts as lighter (the merge
  // order of a scan in ascending symbol order in which an equal weight takes over). A heap of the groups'
  // first symbols by that order gives the same merges in n log n steps instead of n^2.
  const auto heavier = [&weight](int a, int b) { return weight[a] > weight[b] || (weight[a] == weight[b] && a < b); };
  int groups[MaxSymbols];
  int groupCount = 0;
  for (int s = 0; s < count; ++s)
    if (weight[s] > 0) groups[groupCount++] = s;
  std::make_heap(groups, groups + groupCount, heavier);
  while (groupCount > 1) {
    std::pop_heap(groups, groups + groupCount--, heavier);
    const int lightest = groups[groupCount];
    std::pop_heap(groups, groups + groupCount--, heavier);
    const int second = groups[groupCount];
    weight[lightest] += weight[second];
    weight[second] = 0;
    for (int s = lightest; s >= 0; s = next[s]) ++depth[s];
    for (int s = second; s >= 0; s = next[s]) ++depth[s];
    next[last[lightest]] = second;
    last[lightest] = last[second];
    groups[groupCount++] = lightest;
    std::push_heap(groups, groups + groupCount, heavier);
  }

  // A tree of n leaves is at most n - 1 deep.
  int lengthCount[MaxSymbols + 1] = {};
  int deepest = 0;
  for (int s = 0; s < count; ++s) {
    if (frequencies[s] == 0) continue;
    ++lengthCount[depth[s]];
    deepest = std::max(deepest, depth[s]);
  }
  for (int length = deepest; length > maxLength; --length) {
    while (lengthCount[length] > 0) {
      int j = length - 2;
      while (lengthCount[j] == 0) --j;
      lengthCount[length] -= 2;
      lengthCount[length - 1] += 1;
      lengthCount[j + 1] += 2;
      lengthCount[j] -= 1;
    }
  }

  // Shallow symbols get the short lengths: order by depth, then symbol number.
  int byDepth[MaxSymbols];
  int depthStart[MaxSymbols + 1] = {};
  for (int s = 0; s < count; ++s)
    if (frequencies[s] > 0) ++depthStart[depth[s]];
  for (int d = 0, start = 0; d <= deepest; ++d) {
    const int symbols = depthStart[d];
    depthStart[d] = start;
    start += symbols;
  }
  for (int s = 0; s < count; ++s)
    if (frequencies[s] > 0) byDepth[depthStart[depth[s]]++] = s;
  uint8_t lengths[MaxSymbols] = {};
  int taken = 0;
  for (int length = 1; length <= maxLength; ++length)
    for (int i = 0; i < lengthCount[length]; ++i) lengths[byDepth[taken++]] = static_cast<uint8_t>(length);
  // Canonical codes ascend with the symbol number within each length, whether or not lengths moved.
  CodesFromLengths(table, lengths, maxLength);
}

namespace {

// The entries of THuffmanDecoder.
struct TSymbolEncoding {
  static uint32_t Symbol(int symbol, int bits) { return (uint32_t(symbol) << 16) | uint32_t(bits); }
  static uint32_t Invalid(int bits) { return THuffmanDecoder::InvalidFlag | uint32_t(bits); }
  static uint32_t Link(uint32_t start, int indexBits, int rootBits)
  {
    return (start << 16) | (uint32_t(indexBits) << 10) | THuffmanDecoder::LinkFlag | uint32_t(rootBits);
  }
  static uint32_t SubtableStart(uint32_t link) { return link >> 16; }
};

} // namespace

void THuffmanDecoder::Build(const uint8_t* lengths, int count, int maxLength, int rootLimit)
{
  RootBits = BuildDecodingTable(Entries.data(), lengths, count, maxLength, rootLimit, TSymbolEncoding{});
}

void BuildTree(THuffmanDecoder& tree, const THuffmanTable& table, int rootLimit)
{
  uint8_t lengths[MaxSymbols];
  for (int s = 0; s < table.Count; ++s) lengths[s] = static_cast<uint8_t>(table.Codes[s].Length);
  tree.Build(lengths, table.Count, MaxCodeLength, rootLimit);
}

void TreeFromLengths(THuffmanDecoder& tree, const uint8_t* lengths, int count, int maxLength, int rootLimit)
{
  tree.Build(lengths, count, maxLength, rootLimit);
}

} // namespace vt
