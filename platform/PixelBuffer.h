// A non-owning view of a block of pixels in the layout every bitmap of the program uses, so that the
// fast bitmap of the renderer and the raster image of the image library can both be handed to a canvas
// (as a drawing target or as a picture to stretch) without copying.
//
// Layout: rows top-down in memory, each row Stride bytes long with Stride a multiple of 4; pixels in
// blue-green-red order; 8 bits per pixel index a palette, 24 bits are blue, green, red, 32 bits are
// blue, green, red and a fourth byte. The canvas backend writes 0xFF into the fourth byte of what it
// paints on a 32-bit target (opaque for the platform's image formats); readers of colours mask it off.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vt {

// One palette entry, laid out as the entries of a device-independent bitmap.
struct TPaletteEntry {
  uint8_t Blue = 0;
  uint8_t Green = 0;
  uint8_t Red = 0;
  uint8_t Reserved = 0;
};

struct TPixelBufferView {
  uint8_t* Bits = nullptr;          // first (top) row
  int32_t Width = 0;
  int32_t Height = 0;
  int32_t BitsPerPixel = 32;        // 8, 24 or 32
  int32_t Stride = 0;               // bytes per row, a multiple of 4
  const TPaletteEntry* Palette = nullptr; // 8 bits per pixel only
  int32_t PaletteSize = 0;          // entries in Palette (at most 256)

  uint8_t* Row(int32_t y) const { return Bits + static_cast<ptrdiff_t>(y) * Stride; }
  bool IsEmpty() const { return Bits == nullptr || Width <= 0 || Height <= 0; }
};

// Bytes per row for a width and pixel depth, rounded up to a multiple of 4; 0 for unsupported depths.
constexpr int64_t AlignedStride(int64_t width, int32_t bitsPerPixel)
{
  if (bitsPerPixel != 8 && bitsPerPixel != 24 && bitsPerPixel != 32) return 0;
  return (width * (bitsPerPixel / 8) + 3) / 4 * 4;
}

// Bytes of a buffer of that size and depth. Raises "Unsupported pixel format" for depths other than 8, 24
// and 32, and a plain error for negative sizes or buffers beyond what the platform's images can address.
size_t PixelBufferBytes(int32_t width, int32_t height, int32_t bitsPerPixel);

} // namespace vt
