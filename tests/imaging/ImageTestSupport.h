// Helpers of the image tests: little-endian byte builders for hand-made files, and streams over them.
#pragma once

#include "foundation/MemStream.h"
#include "foundation/MemStreamBytes.h"
#include "imaging/LinearBitmap.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace vt::test {

struct TBytes {
  std::vector<uint8_t> data;

  TBytes& U8(std::initializer_list<int> values)
  {
    for (int v : values) data.push_back(uint8_t(v));
    return *this;
  }
  TBytes& U16(int v) { return U8({v & 0xFF, (v >> 8) & 0xFF}); }
  TBytes& U32(int64_t v) { return U16(int(v & 0xFFFF)).U16(int((v >> 16) & 0xFFFF)); }
  TBytes& Append(const std::vector<uint8_t>& more)
  {
    data.insert(data.end(), more.begin(), more.end());
    return *this;
  }
  size_t Size() const { return data.size(); }
};

// Saves through the registry and returns the bytes written.
inline std::vector<uint8_t> SaveToBytes(const TLinearBitmap& bitmap, const char* format)
{
  TMemStream stream;
  bitmap.SaveToStream(stream, format);
  return MemStreamBytes(stream);
}

// Loads through the registry.
inline TLinearBitmap LoadFromBytes(const std::vector<uint8_t>& bytes, const char* format)
{
  TMemBlockStream stream(static_cast<const void*>(bytes.data()), int64_t(bytes.size()));
  TLinearBitmap bitmap;
  bitmap.LoadFromStream(stream, format);
  return bitmap;
}

// The colours of every pixel, row by row.
inline std::vector<uint32_t> Colors(const TLinearBitmap& bitmap)
{
  std::vector<uint32_t> colors;
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x) colors.push_back(bitmap.GetPixel(x, y));
  return colors;
}

} // namespace vt::test
