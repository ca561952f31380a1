// libpng and zlib as an independent oracle for the PNG codec tests: files written by libpng with any
// colour type, depth, interlacing and chunk split, files read back by libpng as their raw samples, and the
// byte surgery the malformed-file tests need (chunks listed, rebuilt with correct CRCs, IDAT re-split).
#pragma once

#include "imaging/PngReader.h"
#include "imaging/PngWriter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vt::testing {

using TBytes = std::vector<uint8_t>;

// A picture in PNG's own terms: rows of raw samples as the file stores them (packed below 8 bits,
// big-endian at 16 bits), without filter bytes.
struct TRawPng {
  uint32_t Width = 0;
  uint32_t Height = 0;
  int BitDepth = 8;
  int ColorType = 2;
  int Interlace = 0;
  std::vector<TBytes> Rows;
  TBytes Palette;       // PLTE as (red, green, blue) triples; empty for none
  TBytes Transparency;  // tRNS data as stored; empty for none
  uint32_t Gamma = 0;   // gAMA value; 0 for none

  int Samples() const;
  size_t RowBytes() const;
};

// Random samples for every row (palette indices below paletteEntries when it is a palette image).
TRawPng RandomPicture(uint32_t width, uint32_t height, int colorType, int depth, int interlace, uint32_t seed);

// Encodes with libpng; idatSize limits the data of each IDAT chunk (libpng's compression buffer).
TBytes EncodeWithLibpng(const TRawPng& picture, size_t idatSize = 8192);
// Decodes with libpng into raw samples, deinterlaced, with PLTE, tRNS and gAMA as stored.
TRawPng DecodeWithLibpng(const TBytes& file);

// One sample of a raw row: packed samples are unpacked, 16-bit ones combined.
uint32_t SampleAt(const TRawPng& picture, uint32_t x, uint32_t y, int channel);

// The chunks of a file, in order.
struct TChunk {
  std::string Type;
  TBytes Data;
};
std::vector<TChunk> SplitChunks(const TBytes& file);
// Signature plus chunks, each with its length and a correct CRC.
TBytes JoinChunks(const std::vector<TChunk>& chunks, bool mng = false);
// The image data of all IDAT chunks, joined.
TBytes IdatPayload(const std::vector<TChunk>& chunks);
// Replaces the IDAT chunks by new ones that split the payload at the given offsets.
std::vector<TChunk> ResplitIdat(const std::vector<TChunk>& chunks, const std::vector<size_t>& cuts);

// The filtered rows of a file, inflated by zlib.
TBytes InflateImageData(const TBytes& file);

TBytes BigEndian32(uint32_t value);

// Our codec over byte vectors.
TPngImageInfo DecodeOurs(const TBytes& file, TLinearBitmap& bitmap, bool loadAlpha);
TBytes EncodeOurs(const TLinearBitmap& bitmap, const TPngSaveInfo& info = {}, bool mng = false);

} // namespace vt::testing
