// Writing a TLinearBitmap as a PNG file or a single-image MNG file.
//
// The side information to write comes with each call and nothing else is consulted, so a save never picks
// up what an earlier load left behind.
#pragma once

#include "imaging/LinearBitmap.h"

#include <array>
#include <cstdint>
#include <optional>

namespace vt {

class TBaseStream;

// What a save writes besides the pixels. Every field is optional.
struct TPngSaveInfo {
  // An 8-bit image of the picture's size, one alpha value per pixel; the caller keeps it. Used for gray and
  // 24-bit pictures (colour types 4 and 6).
  const TLinearBitmap* AlphaChannel = nullptr;
  // A palette, 256 entries of (blue, green, red), stored with 24-bit pictures as a hint for viewers that
  // reduce colours.
  std::optional<std::array<uint8_t, PaletteBytes>> SuggestedPalette;
  // Written as gAMA when above 0.
  double Gamma = 0;
  // -1 for none; otherwise as TPngImageInfo::TransparentColor.
  int32_t TransparentColor = -1;
  // 1, 2 or 4 ask for packed palette rows; they are used when every index of the picture fits.
  int32_t BitDepth = 8;
};

// Writes the picture in formats pf8bit, pf16bitGray or pf24bit (others raise "Unsupported pixel format").
// With mng set the file has the MNG signature, and 24-bit pictures are stored with intrapixel differencing.
// A stream that cannot seek is written through a memory buffer.
void WritePng(TBaseStream& stream, const TLinearBitmap& bitmap, const TPngSaveInfo& info, bool mng);

} // namespace vt
