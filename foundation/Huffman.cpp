#include "foundation/Huffman.h"

#include "foundation/Errors.h"
#include "foundation/TextFormat.h"

#include <algorithm>

namespace vt {

namespace {

uint32_t ReverseBits(uint32_t code, int length)
{
  uint32_t reversed = 0;
  for (int i = 0; i < length; ++i) {
    reversed = (reversed << 1) | (code & 1);
    code >>= 1;
  }
  return reversed;
}

} // namespace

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

  for (;;) {
    int lightest = -1, second = -1;
    for (int s = 0; s < count; ++s) {
      if (weight[s] == 0) continue;
      if (lightest < 0 || weight[s] <= weight[lightest]) {
        second = lightest;
        lightest = s;
      } else if (second < 0 || weight[s] <= weight[second]) {
        second = s;
      }
    }
    if (second < 0) break;
    weight[lightest] += weight[second];
    weight[second] = 0;
    for (int s = lightest; s >= 0; s = next[s]) ++depth[s];
    for (int s = second; s >= 0; s = next[s]) ++depth[s];
    next[last[lightest]] = second;
    last[lightest] = last[second];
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
  int filled = 0;
  for (int d = 1; d <= deepest; ++d)
    for (int s = 0; s < count; ++s)
      if (frequencies[s] > 0 && depth[s] == d) byDepth[filled++] = s;
  uint8_t lengths[MaxSymbols] = {};
  int taken = 0;
  for (int length = 1; length <= maxLength; ++length)
    for (int i = 0; i < lengthCount[length]; ++i) lengths[byDepth[taken++]] = static_cast<uint8_t>(length);
  // Canonical codes ascend with the symbol number within each length, whether or not lengths moved.
  CodesFromLengths(table, lengths, maxLength);
}

void THuffmanDecoder::Build(const uint8_t* lengths, int count, int maxLength)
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

  RootBits = std::clamp(longest, 1, RootBitsLimit);
  const int rootSize = 1 << RootBits;
  std::fill(Entries.begin(), Entries.begin() + rootSize, InvalidFlag | RootBits);

  uint32_t nextCode[MaxCodeLength + 2] = {};
  uint32_t code = 0;
  lengthCount[0] = 0;
  for (int length = 1; length <= MaxCodeLength; ++length) {
    code = (code + lengthCount[length - 1]) << 1;
    nextCode[length] = code;
  }
  uint32_t reversed[MaxSymbols];
  uint8_t subBits[1 << RootBitsLimit] = {};
  for (int s = 0; s < count; ++s) {
    int length = lengths[s];
    if (length == 0) continue;
    reversed[s] = ReverseBits(nextCode[length]++, length);
    if (length <= RootBits) {
      for (uint32_t i = reversed[s]; i < uint32_t(rootSize); i += 1u << length)
        Entries[i] = (uint32_t(s) << 16) | length;
    } else {
      uint8_t& bits = subBits[reversed[s] & (rootSize - 1)];
      bits = std::max<uint8_t>(bits, length - RootBits);
    }
  }
  if (longest <= RootBits) return;

  uint32_t start = rootSize;
  for (int prefix = 0; prefix < rootSize; ++prefix) {
    if (subBits[prefix] == 0) continue;
    Entries[prefix] = (start << 16) | (uint32_t(subBits[prefix]) << 10) | LinkFlag | RootBits;
    std::fill(Entries.begin() + start, Entries.begin() + start + (1 << subBits[prefix]),
              InvalidFlag | subBits[prefix]);
    start += 1u << subBits[prefix];
  }
  for (int s = 0; s < count; ++s) {
    int length = lengths[s];
    if (length <= RootBits) continue;
    uint32_t link = Entries[reversed[s] & (rootSize - 1)];
    uint32_t* sub = Entries.data() + (link >> 16);
    int extra = length - RootBits;
    for (uint32_t i = reversed[s] >> RootBits; i < (1u << subBits[reversed[s] & (rootSize - 1)]); i += 1u << extra)
      sub[i] = (uint32_t(s) << 16) | extra;
  }
}

void BuildTree(THuffmanDecoder& tree, const THuffmanTable& table)
{
  uint8_t lengths[MaxSymbols];
  for (int s = 0; s < table.Count; ++s) lengths[s] = static_cast<uint8_t>(table.Codes[s].Length);
  tree.Build(lengths, table.Count, MaxCodeLength);
}

void TreeFromLengths(THuffmanDecoder& tree, const uint8_t* lengths, int count, int maxLength)
{
  tree.Build(lengths, count, maxLength);
}

} // namespace vt
