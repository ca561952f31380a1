// Fuzz target for the bitmap module: the file reader (all headers, depths, bit fields, RLE8/RLE4, Windows
// 2.x) and the BMP writer, and the packed bitmaps of the clipboard and of metafile records. Run-length
// files can announce a large picture without holding its data (an escape skips up to 255 rows, another
// ends the bitmap); the small picture limit keeps what they may allocate to a few megabytes.
#include "ImageFuzzing.h"

#include "imaging/BMPLoader.h"
#include "platform/EmfBytes.h"
#include "platform/EmfDib.h"

using namespace vt;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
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
