// Huffman codes of DEFLATE (RFC 1951, section 3.2.2): code tables for the encoder, built from symbol
// frequencies with a length limit, and table-driven decoders for the reader.
//
// Encoder tables hold one (code, length) pair per symbol with the code already bit-reversed, so that it
// goes out through TBitStream::WriteBits unchanged (Huffman codes are packed starting with their most
// significant bit, everything else with the least significant).
//
// Decoders are two-level lookup tables instead of code trees: the next RootBits bits of the input index the
// root table; codes longer than that continue in a subtable whose index is the following bits. Each entry
// says how many bits to consume, so one or two lookups decode a symbol, and a lookup never needs more bits
// than the code it finds: a decoder fed bits a byte at a time stops exactly at the end of the data.
#pragma once

#include "foundation/BitStream.h"

#include <array>
#include <cstdint>

namespace vt {

constexpr int MaxCodeLength = 15; // RFC 1951: no Huffman code is longer
constexpr int MaxSymbols = 288;   // the literal/length alphabet, the largest one

struct THuffmanCode {
  int32_t Code = 0;   // bit-reversed
  int32_t Length = 0; // 0: the symbol has no code
};

struct THuffmanTable {
  int32_t Count = 0;
  std::array<THuffmanCode, MaxSymbols> Codes{};
};

void SetSymbolCount(THuffmanTable& table, int count);
// The canonical codes of RFC 1951 section 3.2.2 for the table's Count symbols, from their lengths
// (0 = no code); the lengths must not over-subscribe the code space.
void CodesFromLengths(THuffmanTable& table, const uint8_t* lengths, int maxLength);
// Code i = i written with bits bits, for all 2^bits symbols (the fixed distance code uses 5).
void FixedCodes(THuffmanTable& table, int bits);
// The fixed literal/length code of RFC 1951 section 3.2.6.
void FixedLitLenCodes(THuffmanTable& table);
// Code lengths of at most maxLength bits for the table's Count symbols from their frequencies, then the
// canonical codes. Symbols of frequency 0 get no code; a single used symbol gets a 1-bit code. Count must
// fit the limit (at most 2^maxLength symbols), as all of DEFLATE's alphabets do.
void BuildLimitedCodes(THuffmanTable& table, const uint32_t* frequencies, int maxLength);

// Decoding table entry, 32 bits:
//   bits  0..7   bits to consume: the code length (in a subtable: the length beyond the root bits); in a
//                link entry the root bits; in an invalid entry the index bits of its table
//   bit   8      link: the code continues in the subtable at value, indexed by the bits after the root bits
//   bit   9      invalid: no code starts with these bits
//   bits 10..15  link entry: index bits of its subtable
//   bits 16..31  symbol, or subtable start
class THuffmanDecoder {
public:
  static constexpr uint32_t LinkFlag = 0x100;
  static constexpr uint32_t InvalidFlag = 0x200;

  // Root bits: 11 serve the literal/length codes, whose common codes then take one lookup; the 30
  // distance codes do with 8, which keeps their table small to fill for each block.
  static constexpr int RootBitsLimit = 11;
  static constexpr int DistanceRootBits = 8;

  // Builds the decoder for count symbols from their code lengths (0..maxLength, 0 = no code), with a
  // root of at most rootLimit bits. An incomplete code is accepted (its missing codes decode as invalid);
  // over-subscribed lengths raise "Error in compressed data".
  void Build(const uint8_t* lengths, int count, int maxLength, int rootLimit = RootBitsLimit);

  int RootBits = 0;
  // The worst case: an 11-bit root and one 16-entry subtable for every code longer than the root
  // (incomplete codes can spread long codes over that many prefixes). The 32 distance symbols under an
  // 8-bit root need less: 256 + 32 x 128.
  static constexpr int TableSize = (1 << RootBitsLimit) + MaxSymbols * (1 << (MaxCodeLength - RootBitsLimit));
  static_assert((1 << DistanceRootBits) + 32 * (1 << (MaxCodeLength - DistanceRootBits)) <= TableSize);
  std::array<uint32_t, TableSize> Entries;
};

// The decoder for the code of table (what the code tree of the table would decode).
void BuildTree(THuffmanDecoder& tree, const THuffmanTable& table, int rootLimit = THuffmanDecoder::RootBitsLimit);
// The decoder for count code lengths; as THuffmanDecoder::Build.
void TreeFromLengths(THuffmanDecoder& tree, const uint8_t* lengths, int count, int maxLength,
                     int rootLimit = THuffmanDecoder::RootBitsLimit);

// Raises the error of corrupt compressed data, "Error in compressed data".
[[noreturn]] void RaiseCorruptData();

// Decodes one symbol, fetching only the bytes its code needs. A bit sequence that starts no code raises
// "Error in compressed data".
inline int DecodeSymbol(TBitReader& in, const THuffmanDecoder& decoder)
{
  // Bits beyond those held read as zeros; an entry found that way is right once it needs no more bits
  // than are held, since the held bits then determine the code.
  const uint32_t rootMask = (1u << decoder.RootBits) - 1;
  uint32_t entry = decoder.Entries[static_cast<uint32_t>(in.Bits) & rootMask];
  while (static_cast<int>(entry & 0xFF) > in.Count) {
    in.Fetch();
    entry = decoder.Entries[static_cast<uint32_t>(in.Bits) & rootMask];
  }
  if (entry & (THuffmanDecoder::LinkFlag | THuffmanDecoder::InvalidFlag)) {
    if (entry & THuffmanDecoder::InvalidFlag) RaiseCorruptData();
    in.Drop(decoder.RootBits);
    const uint32_t* sub = decoder.Entries.data() + (entry >> 16);
    const uint32_t subMask = (1u << ((entry >> 10) & 0x3F)) - 1;
    entry = sub[static_cast<uint32_t>(in.Bits) & subMask];
    while (static_cast<int>(entry & 0xFF) > in.Count) {
      in.Fetch();
      entry = sub[static_cast<uint32_t>(in.Bits) & subMask];
    }
    if (entry & THuffmanDecoder::InvalidFlag) RaiseCorruptData();
  }
  in.Drop(entry & 0xFF);
  return static_cast<int>(entry >> 16);
}

// The bit stream the Huffman routines work with: codes out, symbols in.
class THuffmanBitStream : public TBitStream {
public:
  using TBitStream::TBitStream;

  void WriteCode(const THuffmanTable& table, int symbol)
  {
    const THuffmanCode& code = table.Codes[symbol];
    WriteBits(static_cast<uint32_t>(code.Code), code.Length);
  }
  int DecodeSymbol(const THuffmanDecoder& decoder) { return vt::DecodeSymbol(Reader, decoder); }
};

} // namespace vt
