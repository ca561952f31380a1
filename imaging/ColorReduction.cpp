// Colour reduction to 8 bits: exact palettes where the colours fit, a fixed colour cube otherwise. A fixed
// cube keeps the reduction a single pass and its result independent of the image, which is what the
// metafile and format conversions need; pictures that deserve better come as 24-bit images anyway.
#include "imaging/ColorReduction.h"

#include "imaging/LinearBitmap.h"

#include <cstring>
#include <unordered_map>

namespace vt {

namespace {

constexpr int CubeRed = 6, CubeGreen = 7, CubeBlue = 6;

int CubeLevel(uint8_t value, int levels)
{
  return (value * (levels - 1) + 127) / 255;
}

uint8_t CubeValue(int level, int levels)
{
  return uint8_t(level * 255 / (levels - 1));
}

uint32_t ColorAt(const uint8_t* pixel)
{
  return MakeColor(pixel[2], pixel[1], pixel[0]);
}

// Collects the distinct colours of a 24- or 32-bit image into palette; false when there are more than 256.
bool CollectColors(const TLinearBitmap& image, std::unordered_map<uint32_t, uint8_t>& indexOf, uint8_t* palette)
{
  for (int y = 0; y < image.Height(); ++y) {
    const uint8_t* p = image.ScanLine(y);
    for (int x = 0; x < image.Width(); ++x, p += image.BytesPerPixel()) {
      const uint32_t color = ColorAt(p);
      if (indexOf.count(color)) continue;
      if (indexOf.size() == PaletteEntries) return false;
      const size_t index = indexOf.size();
      std::memcpy(palette + 3 * index, p, 3);
      indexOf.emplace(color, uint8_t(index));
    }
  }
  return true;
}

} // namespace

int NearestColorIndex(const uint8_t* palette, int entries, uint32_t color)
{
  int best = 0;
  int bestDistance = 1 << 30;
  for (int i = 0; i < entries && bestDistance > 0; ++i) {
    const int db = palette[3 * i] - BlueOf(color);
    const int dg = palette[3 * i + 1] - GreenOf(color);
    const int dr = palette[3 * i + 2] - RedOf(color);
    const int distance = dr * dr + dg * dg + db * db;
    if (distance < bestDistance) {
      bestDistance = distance;
      best = i;
    }
  }
  return best;
}

void ReduceColors(const TLinearBitmap& source, TLinearBitmap& dest)
{
  const int width = source.Width(), height = source.Height(), inBytes = source.BytesPerPixel();
  TLinearBitmap result;
  result.New(width, height, 0, pf8bit);

  if (source.PixelFormat() == pf16bitGray || source.IsGray()) {
    for (int y = 0; y < height; ++y) {
      const uint8_t* in = source.ScanLine(y) + (inBytes == 2 ? 1 : 0);  // the high byte of a 16-bit level
      uint8_t* out = result.ScanLine(y);
      for (int x = 0; x < width; ++x, in += inBytes) out[x] = *in;
    }
    dest.TakeOver(result);
    return;
  }

  std::unordered_map<uint32_t, uint8_t> indexOf;
  uint8_t* palette = result.Palette();
  const bool exact = CollectColors(source, indexOf, palette);
  if (exact) {
    std::memset(palette + 3 * indexOf.size(), 0, PaletteBytes - 3 * indexOf.size());
  } else {
    std::memset(palette, 0, PaletteBytes);
    for (int r = 0; r < CubeRed; ++r)
      for (int g = 0; g < CubeGreen; ++g)
        for (int b = 0; b < CubeBlue; ++b) {
          uint8_t* entry = palette + 3 * ((r * CubeGreen + g) * CubeBlue + b);
          entry[0] = CubeValue(b, CubeBlue);
          entry[1] = CubeValue(g, CubeGreen);
          entry[2] = CubeValue(r, CubeRed);
        }
  }
  for (int y = 0; y < height; ++y) {
    const uint8_t* in = source.ScanLine(y);
    uint8_t* out = result.ScanLine(y);
    for (int x = 0; x < width; ++x, in += inBytes) {
      out[x] = exact ? indexOf[ColorAt(in)]
                     : uint8_t((CubeLevel(in[2], CubeRed) * CubeGreen + CubeLevel(in[1], CubeGreen)) * CubeBlue +
                               CubeLevel(in[0], CubeBlue));
    }
  }
  dest.TakeOver(result);
}

} // namespace vt
