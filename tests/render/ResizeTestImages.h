// Pictures and pixel access for the resampling and rotation tests.
#pragma once

#include "imaging/LinearBitmap.h"

#include <cstdint>

namespace vt::testing {

// A picture of pseudo-random pixels (every byte independent), so that a wrong neighbour or weight shows
// as a large difference. 8-bit pictures keep the gray ramp palette.
inline TLinearBitmap NoiseBitmap(int width, int height, TPixelFormat format, uint32_t seed = 1)
{
  TLinearBitmap bitmap(width, format, height);
  uint32_t state = seed * 2654435761u + 12345u;
  for (int y = 0; y < height; ++y) {
    uint8_t* row = bitmap.ScanLine(y);
    for (int i = 0; i < width * bitmap.BytesPerPixel(); ++i) {
      state = state * 1664525u + 1013904223u;
      row[i] = static_cast<uint8_t>(state >> 24);
    }
  }
  return bitmap;
}

// Channel c of pixel (x, y): a byte, or the 16-bit level of a 16-bit gray picture.
inline int Sample(const TLinearBitmap& bitmap, int x, int y, int c = 0)
{
  const uint8_t* row = bitmap.ScanLine(y);
  if (bitmap.PixelFormat() == pf16bitGray) return row[2 * x] | row[2 * x + 1] << 8;
  return row[x * bitmap.BytesPerPixel() + c];
}

// Channels per pixel as the averaging routines see them.
inline int Channels(const TLinearBitmap& bitmap)
{
  return bitmap.PixelFormat() == pf16bitGray ? 1 : bitmap.BytesPerPixel();
}

inline bool SamePixels(const TLinearBitmap& a, const TLinearBitmap& b)
{
  if (a.Width() != b.Width() || a.Height() != b.Height() || a.PixelFormat() != b.PixelFormat()) return false;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      for (int c = 0; c < Channels(a); ++c)
        if (Sample(a, x, y, c) != Sample(b, x, y, c)) return false;
  return true;
}

} // namespace vt::testing
