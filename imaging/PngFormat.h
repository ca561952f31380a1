// The constants of the PNG and MNG container formats, named after the fields of the PNG standard, and the
// big-endian helpers every PNG number goes through.
//
// A PNG file is the 8-byte signature followed by chunks: a 4-byte data length, a 4-byte type, the data and a
// CRC-32 over type and data. The case of the type's first letter tells whether a decoder may skip a chunk it
// does not know (lower case: ancillary) or must refuse the file (upper case: critical). The single-image MNG
// files this codec writes and reads are the MNG signature followed by the same chunk sequence.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vt::png {

inline constexpr std::array<uint8_t, 8> PngSignature{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
inline constexpr std::array<uint8_t, 8> MngSignature{0x8A, 'M', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

// A chunk type as the big-endian number its four letters form.
constexpr uint32_t ChunkType(const char (&name)[5])
{
  return uint32_t(uint8_t(name[0])) << 24 | uint32_t(uint8_t(name[1])) << 16 | uint32_t(uint8_t(name[2])) << 8 |
         uint32_t(uint8_t(name[3]));
}

inline constexpr uint32_t IHDR = ChunkType("IHDR");
inline constexpr uint32_t PLTE = ChunkType("PLTE");
inline constexpr uint32_t IDAT = ChunkType("IDAT");
inline constexpr uint32_t IEND = ChunkType("IEND");
inline constexpr uint32_t gAMA = ChunkType("gAMA");
inline constexpr uint32_t tRNS = ChunkType("tRNS");
// MNG chunks that frame the single image of the files we read; they carry nothing we use.
inline constexpr uint32_t MHDR = ChunkType("MHDR");
inline constexpr uint32_t MEND = ChunkType("MEND");
inline constexpr uint32_t DEFI = ChunkType("DEFI");

// Bit 5 of the first type byte: set for ancillary chunks.
constexpr bool IsAncillary(uint32_t type) { return (type >> 24) & 0x20; }

inline constexpr uint32_t IhdrLength = 13;
// Chunk lengths are limited to 2^31 - 1 by the standard.
inline constexpr uint32_t MaxChunkLength = 0x7FFFFFFF;

// IHDR colour type values.
enum TColorType : uint8_t {
  ctGray = 0,
  ctTruecolor = 2,
  ctPalette = 3,
  ctGrayAlpha = 4,
  ctTruecolorAlpha = 6,
};

// IHDR filter methods: 0 is the standard's adaptive filtering; 64 is the MNG variant that adds intrapixel
// differencing (red and blue stored minus green).
inline constexpr uint8_t FilterMethodAdaptive = 0;
inline constexpr uint8_t FilterMethodIntrapixel = 64;

inline constexpr uint8_t InterlaceNone = 0;
inline constexpr uint8_t InterlaceAdam7 = 1;

// zlib framing (RFC 1950): CMF's low nibble is the method (8 = deflate), its high nibble the window size
// as log2(size) - 8, at most 7 (32 KiB).
inline constexpr uint8_t ZlibMethodDeflate = 8;
inline constexpr uint8_t ZlibMaxWindowBits = 7;
// The header this encoder writes: deflate with a 32 KiB window, "maximum compression" level hint.
inline constexpr std::array<uint8_t, 2> ZlibHeader{0x78, 0xDA};

// Samples per pixel of a colour type, 0 for values the standard does not define.
constexpr int SamplesPerPixel(uint8_t colorType)
{
  switch (colorType) {
  case ctGray: return 1;
  case ctTruecolor: return 3;
  case ctPalette: return 1;
  case ctGrayAlpha: return 2;
  case ctTruecolorAlpha: return 4;
  default: return 0;
  }
}

// The bit depths the standard allows with a colour type.
constexpr bool IsValidDepth(uint8_t colorType, uint8_t depth)
{
  switch (colorType) {
  case ctGray: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
  case ctPalette: return depth == 1 || depth == 2 || depth == 4 || depth == 8;
  case ctTruecolor:
  case ctGrayAlpha:
  case ctTruecolorAlpha: return depth == 8 || depth == 16;
  default: return false;
  }
}

// Bytes of one unfiltered row of width pixels (without the filter type byte).
constexpr uint64_t RowBytes(uint32_t width, int samples, int depth)
{
  return (uint64_t(width) * uint64_t(samples) * uint64_t(depth) + 7) / 8;
}

// The distance the filters look back: one pixel, at least one byte.
constexpr size_t FilterBytesPerPixel(int samples, int depth)
{
  const int bytes = (samples * depth + 7) / 8;
  return bytes < 1 ? 1 : size_t(bytes);
}

inline uint32_t LoadBigEndian32(const uint8_t* p)
{
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}
inline uint16_t LoadBigEndian16(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }
inline void StoreBigEndian32(uint8_t* p, uint32_t value)
{
  p[0] = uint8_t(value >> 24);
  p[1] = uint8_t(value >> 16);
  p[2] = uint8_t(value >> 8);
  p[3] = uint8_t(value);
}

// The codec's error texts (translated when raised).
inline constexpr std::string_view TextInvalidHeader = "Invalid PNG header";
inline constexpr std::string_view TextInvalidData = "Invalid PNG data";
inline constexpr std::string_view TextUnsupportedData = "Unsupported PNG data";
inline constexpr std::string_view TextCrcError = "CRC error";
inline constexpr std::string_view TextAdlerError = "Adler32 error";
inline constexpr std::string_view TextUnsupportedPixelFormat = "Unsupported pixel format";
inline constexpr std::string_view TextInvalidAlpha = "Invalid alpha channel format or dimensions";

// Raises ELinearBitmap with the translated text.
[[noreturn]] void RaisePngError(std::string_view text);

} // namespace vt::png
