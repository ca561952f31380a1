// The constants of the DEFLATE format (RFC 1951), shared by the compressor and the decompressor.
#pragma once

#include <cstdint>

namespace vt::deflate {

// Block types, the BTYPE field of every block header (section 3.2.3).
constexpr int StoredBlock = 0;
constexpr int FixedBlock = 1;
constexpr int DynamicBlock = 2;

constexpr int EndOfBlock = 256;
constexpr int FirstLengthSymbol = 257;
constexpr int LastLengthSymbol = 285;
constexpr int MinMatch = 3;
constexpr int MaxMatch = 258;
constexpr int MaxDistance = 32768;

// Alphabet sizes: what a code table holds, and the limits of HLIT and HDIST in a dynamic header.
constexpr int LitLenSymbols = 288;
constexpr int DistSymbols = 32;
constexpr int CodeLengthSymbols = 19;
constexpr int MaxHLit = 286;
constexpr int MaxHDist = 30;
constexpr int MaxCodeLengthBits = 7; // the code-length code

// Length symbols 257..285 (section 3.2.5): base length and extra bits.
constexpr uint16_t LengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                     31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr uint8_t LengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                     2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
// Distance symbols 0..29: base distance and extra bits.
constexpr uint16_t DistBase[30] = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
                                   193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr uint8_t DistExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6,
                                   6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// The order in which a dynamic header sends the lengths of the code-length code (section 3.2.7).
constexpr uint8_t CodeLengthOrder[CodeLengthSymbols] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

// Code-length symbols that repeat: 16 the previous length 3..6 times, 17 a zero 3..10 times, 18 a zero
// 11..138 times.
constexpr int RepeatPrevious = 16;
constexpr int RepeatZeroShort = 17;
constexpr int RepeatZeroLong = 18;

} // namespace vt::deflate
