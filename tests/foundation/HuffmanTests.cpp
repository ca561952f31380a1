// Code construction (frequencies to limited lengths to canonical codes) and the table-driven decoder.
#include "foundation/Errors.h"
#include "foundation/Huffman.h"
#include "foundation/MemStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace vt {
namespace {

std::vector<int> Lengths(const THuffmanTable& table)
{
  std::vector<int> lengths;
  for (int s = 0; s < table.Count; ++s) lengths.push_back(table.Codes[s].Length);
  return lengths;
}

std::vector<int> LimitedLengths(const std::vector<uint32_t>& frequencies, int maxLength)
{
  THuffmanTable table;
  SetSymbolCount(table, static_cast<int>(frequencies.size()));
  BuildLimitedCodes(table, frequencies.data(), maxLength);
  return Lengths(table);
}

// Kraft's sum in units of 2^-maxLength: a complete code fills 2^maxLength exactly.
uint64_t KraftSum(const std::vector<int>& lengths, int maxLength)
{
  uint64_t sum = 0;
  for (int length : lengths)
    if (length) sum += uint64_t(1) << (maxLength - length);
  return sum;
}

TEST(Huffman, LengthsFromFrequencies)
{
  struct TCase {
    std::vector<uint32_t> frequencies;
    std::vector<int> lengths;
  };
  const TCase cases[] = {
      {{0, 0, 0}, {0, 0, 0}},              // no symbol: no codes
      {{0, 5, 0}, {0, 1, 0}},              // one symbol still gets a 1-bit code
      {{3, 0, 1}, {1, 0, 1}},
      {{1, 1, 2, 4}, {3, 3, 2, 1}},
      {{1, 1, 1, 1}, {2, 2, 2, 2}},
      {{10, 1, 1, 1, 1, 1, 1}, {1, 3, 3, 4, 4, 4, 4}}, // equal weights: the later symbols merge first
  };
  for (const TCase& c : cases) EXPECT_EQ(LimitedLengths(c.frequencies, 15), c.lengths);
}

TEST(Huffman, LimitedLengthsStayCompleteAndOrdered)
{
  // Fibonacci weights make the deepest possible trees: n symbols, depth n - 1.
  for (auto [symbols, maxLength] : {std::pair{19, 7}, std::pair{30, 15}, std::pair{40, 15}, std::pair{16, 4}}) {
    SCOPED_TRACE(symbols);
    std::vector<uint32_t> frequencies(symbols);
    uint32_t a = 1, b = 1;
    for (auto& f : frequencies) {
      f = a;
      a = b;
      b += f;
      if (b > (1u << 30)) b = 1u << 30;
    }
    const std::vector<int> lengths = LimitedLengths(frequencies, maxLength);
    for (int length : lengths) EXPECT_TRUE(length >= 1 && length <= maxLength);
    EXPECT_EQ(KraftSum(lengths, maxLength), uint64_t(1) << maxLength);
    for (int s = 1; s < symbols; ++s) EXPECT_LE(lengths[s], lengths[s - 1]); // heavier, never longer
  }
}

// The merge order written plainly: every round scans the symbols in ascending order for the two lightest
// groups, an equal weight taking over, as the encoder's output depends on.
std::vector<int> ScannedDepths(std::vector<uint64_t> weight)
{
  const int count = static_cast<int>(weight.size());
  std::vector<std::vector<int>> members(count);
  std::vector<int> depth(count, 0);
  for (int s = 0; s < count; ++s) members[s] = {s};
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
    for (int s : members[lightest]) ++depth[s];
    for (int s : members[second]) ++depth[s];
    members[lightest].insert(members[lightest].end(), members[second].begin(), members[second].end());
  }
  return depth;
}

TEST(Huffman, MergesInTheOrderOfTheScanForTheTwoLightest)
{
  // Few distinct weights make many ties, where only the order of the scan decides. Without a length limit
  // the lengths are the depths themselves.
  std::mt19937 random(11);
  for (int round = 0; round < 300; ++round) {
    const int symbols = round % 3 == 0 ? 288 : round % 3 == 1 ? 30 : 19;
    const uint32_t range = round % 4 == 0 ? 2 : round % 4 == 1 ? 4 : round % 4 == 2 ? 20 : 1000;
    std::vector<uint32_t> frequencies(symbols);
    for (auto& f : frequencies) f = random() % range + (random() % 3 == 0 ? 0 : 1);
    const std::vector<int> depths = ScannedDepths({frequencies.begin(), frequencies.end()});
    if (*std::max_element(depths.begin(), depths.end()) > 15) continue;
    if (std::count_if(frequencies.begin(), frequencies.end(), [](uint32_t f) { return f > 0; }) < 2) continue;
    SCOPED_TRACE(round);
    EXPECT_EQ(LimitedLengths(frequencies, 15), depths);
  }
}

TEST(Huffman, CanonicalCodesAreStoredBitReversed)
{
  // The example of RFC 1951, section 3.2.2: lengths (3, 3, 3, 3, 3, 2, 4, 4) give
  // 010, 011, 100, 101, 110, 00, 1110, 1111.
  const uint8_t lengths[8] = {3, 3, 3, 3, 3, 2, 4, 4};
  THuffmanTable table;
  SetSymbolCount(table, 8);
  CodesFromLengths(table, lengths, 4);
  const int expected[8] = {0b010, 0b110, 0b001, 0b101, 0b011, 0b00, 0b0111, 0b1111};
  for (int s = 0; s < 8; ++s) EXPECT_EQ(table.Codes[s].Code, expected[s]) << s;

  FixedLitLenCodes(table);
  EXPECT_EQ(table.Count, 288);
  const struct { int symbol, length, reversed; } fixed[] = {
      {0, 8, 0b00001100}, {143, 8, 0b11111101}, {144, 9, 0b000010011}, {255, 9, 0b111111111},
      {256, 7, 0b0000000}, {279, 7, 0b1110100}, {280, 8, 0b00000011}, {287, 8, 0b11100011}};
  for (const auto& f : fixed) {
    EXPECT_EQ(table.Codes[f.symbol].Length, f.length) << f.symbol;
    EXPECT_EQ(table.Codes[f.symbol].Code, f.reversed) << f.symbol;
  }
}

TEST(Huffman, DecoderReadsBackWhatTheCodesWrite)
{
  // Random frequencies over 288 symbols, with a few very rare ones for codes longer than the root table.
  std::mt19937 random(31);
  for (int trial = 0; trial < 20; ++trial) {
    SCOPED_TRACE(trial);
    std::vector<uint32_t> frequencies(288);
    for (auto& f : frequencies) f = random() % 4 == 0 ? 0 : 1 + random() % (trial % 2 ? 100000 : 50);
    frequencies[random() % 288] = 1;
    THuffmanTable table;
    SetSymbolCount(table, 288);
    BuildLimitedCodes(table, frequencies.data(), 15);
    THuffmanDecoder decoder;
    BuildTree(decoder, table);

    std::vector<int> symbols;
    for (int s = 0; s < 288; ++s)
      if (table.Codes[s].Length) symbols.push_back(s);
    std::vector<int> message;
    for (int i = 0; i < 2000; ++i) message.push_back(symbols[random() % symbols.size()]);

    TMemStream memory;
    {
      THuffmanBitStream out(&memory);
      for (int s : message) out.WriteCode(table, s);
      out.Flush();
    }
    memory.Seek(0);
    THuffmanBitStream in(&memory);
    for (size_t i = 0; i < message.size(); ++i) ASSERT_EQ(in.DecodeSymbol(decoder), message[i]) << i;
  }
}

TEST(Huffman, DecoderRejectsOverSubscribedAndUndefinedCodes)
{
  THuffmanDecoder decoder;
  const uint8_t overSubscribed[3] = {1, 1, 1};
  EXPECT_THROW(TreeFromLengths(decoder, overSubscribed, 3, 15), Exception);

  // Incomplete: "0" is symbol 0, "10" symbol 1, and "11" starts no code.
  const uint8_t incomplete[3] = {1, 2, 0};
  TreeFromLengths(decoder, incomplete, 3, 15);
  const uint8_t bits[1] = {0b11'01'0}; // 0, then 10, then 11
  TMemBlockStream memory(bits, 1);
  THuffmanBitStream in(&memory);
  EXPECT_EQ(in.DecodeSymbol(decoder), 0);
  EXPECT_EQ(in.DecodeSymbol(decoder), 1);
  try {
    in.DecodeSymbol(decoder);
    ADD_FAILURE() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Error in compressed data");
  }
}

} // namespace
} // namespace vt
