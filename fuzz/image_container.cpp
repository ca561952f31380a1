// Fuzz target for the host's reading of the record an image-format plug-in fills: every pixel format, row
// stride, palette and colour-space name a plug-in may hand back.
//
// Input: Width, Height, BytesPerLine, PixelFormat (4 x int32, little-endian), one byte choosing the
// palette (bit 0) and the colour space (the rest: "", "YCbCr", "Lab", a null pointer, or the text that
// follows), then the bytes the pixel block (and the palette) are filled from, repeated as needed.
// A plug-in's pointers cannot be checked, so the block is always as large as the record says it is (up to
// a bound that keeps runs fast); records beyond that bound are left out.
#include "foundation/Errors.h"
#include "imaging/ImageDLLContainer.h"
#include "imaging/LinearBitmap.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace vt;

namespace {

constexpr int64_t MaxBlockBytes = 16 << 20;
constexpr size_t HeaderBytes = 17;

int32_t Int32At(const uint8_t* data)
{
  uint32_t value;
  std::memcpy(&value, data, 4);
  return int32_t(value);
}

// Bytes of data repeated to size (zeros when there are none).
std::vector<uint8_t> Filled(const uint8_t* data, size_t size, size_t count)
{
  std::vector<uint8_t> block(count ? count : 1);
  for (size_t i = 0; i < count && size; ++i) block[i] = data[i % size];
  return block;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  if (size < HeaderBytes) return 0;
  TImageContainer container{};
  container.Width = Int32At(data);
  container.Height = Int32At(data + 4);
  container.BytesPerLine = Int32At(data + 8);
  container.PixelFormat = Int32At(data + 12);
  const uint8_t choice = data[16];
  data += HeaderBytes;
  size -= HeaderBytes;

  // Stride times rows times planes covers every layout whose stride holds a packed row; the others are
  // refused before a byte is read.
  int64_t extent = 0;
  if (container.Width > 0 && container.Height > 0 && container.BytesPerLine > 0) {
    extent = int64_t(container.BytesPerLine) * container.Height;  // below 2^62
    if (extent > MaxBlockBytes) return 0;
    extent *= std::max(container.PixelFormat & 0x0F, 1);
    if (extent > MaxBlockBytes) return 0;
  }
  std::vector<uint8_t> pixels = Filled(data, size, size_t(extent));
  std::vector<uint8_t> palette = Filled(data, size, VT_IMAGE_PALETTE_BYTES);
  const std::string text(reinterpret_cast<const char*>(data), std::min<size_t>(size, 80));
  static const char* const names[] = {"", "YCbCr", "Lab"};
  container.Pixels = pixels.data();
  container.Palette = choice & 1 ? palette.data() : nullptr;
  const int colorSpace = (choice >> 1) % 5;
  container.ColorSpace = colorSpace < 3 ? names[colorSpace] : colorSpace == 3 ? nullptr : text.c_str();

  TLinearBitmap bitmap;
  try {
    const TContainerExtras extras = ReadImageContainer(container, bitmap);
    ConvertFromColorSpace(bitmap, extras.ColorSpace);
    CheckLoadedPlanes(extras);
  } catch (const Exception&) {
  }
  return 0;
}
