// Fuzz target for the bitmap module: the file reader (all headers, depths, bit fields, RLE8/RLE4, Windows
// 2.x) and the BMP writer, and the packed bitmaps of the clipboard and of metafile records.
#include "ImageFuzzing.h"

#include "imaging/BMPLoader.h"
#include "imaging/ByteOrder.h"
#include "platform/EmfBytes.h"
#include "platform/EmfDib.h"

#include <cstdlib>

using namespace vt;

namespace {

// Only run-length files can announce a large picture without holding its data (an escape skips up to 255
// rows, another ends the bitmap); the reader checks uncompressed rows against the data itself.
bool ClaimsHugeRunLengthPicture(const uint8_t* data, size_t size)
{
  // The packed-bitmap pass below reads the same header fields at the same offsets, whatever the signature.
  if (size < 34) return false;
  const uint32_t compression = LoadLittleEndian32(data + 30);
  if (compression != 1 && compression != 2) return false;
  const uint64_t width = uint64_t(std::llabs(int32_t(LoadLittleEndian32(data + 18))));
  const uint64_t height = uint64_t(std::llabs(int32_t(LoadLittleEndian32(data + 22))));
  return width * height > fuzz::MaxPixels;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  if (ClaimsHugeRunLengthPicture(data, size)) return 0;
  TBMPLoader handler;
  fuzz::LoadAndResave(handler, "BMP", data, size);
  if (size > 14) {  // the same bytes as a packed bitmap, as the clipboard hands them over
    TLinearBitmap bitmap;
    try {
      bitmap.FromDIB(data + 14, size - 14);
    } catch (const Exception&) {
    }
    try {
      DecodePackedDib(std::span(data + 14, size - 14));
    } catch (const EMetafileError&) {
    }
  }
  return 0;
}
