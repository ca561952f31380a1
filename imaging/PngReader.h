// Reading PNG files and single-image MNG files into a TLinearBitmap.
//
// ReadPng keeps all state of one load in locals and hands the side information back to its caller, so any
// number of threads may read at once. The registry's handler (PNGLoader.h) builds on it.
#pragma once

#include "imaging/LinearBitmap.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

namespace vt {

class TBaseStream;

// What a PNG file carries besides its pixels.
struct TPngImageInfo {
  // Read with alpha: one alpha value per pixel (0 transparent, 255 opaque) as an 8-bit gray image of the
  // picture's size, from the alpha samples of colour types 4 and 6 or from the palette's tRNS values.
  std::unique_ptr<TLinearBitmap> AlphaChannel;
  // Read with alpha: the PLTE chunk of a truecolor image, 256 entries of (blue, green, red).
  std::optional<std::array<uint8_t, PaletteBytes>> SuggestedPalette;
  // Read with alpha: the tRNS values of a palette image, entries beyond them 255.
  std::optional<std::array<uint8_t, PaletteEntries>> PaletteAlpha;
  // The gAMA value divided by 100000; 0 when the file has none.
  double Gamma = 0;
  // -1 when none. Gray: the gray level (16 bits); truecolor: red + 256 green + 65536 blue; palette (read
  // without alpha): the index of the first entry whose alpha is 0.
  int32_t TransparentColor = -1;
  // The bit depth of the header: 1, 2, 4, 8 or 16.
  int32_t BitDepth = 0;
};

// Reads a PNG file, or the first image of an MNG file (told apart by the signature), from the stream's
// position. On success bitmap holds the image; on failure it is left empty and the error passes on.
TPngImageInfo ReadPng(TBaseStream& stream, TLinearBitmap& bitmap, bool loadAlpha);

} // namespace vt
