// Fuzz target for the bitmap file reader (all headers, depths, RLE8/RLE4, Windows 2.x) and the BMP writer.
// Run-length files can announce a large picture without holding its data (an escape skips up to 255 rows,
// another ends the bitmap); the small picture limit keeps what they may allocate to a few megabytes.
#include "ImageFuzzing.h"

#include "imaging/BMPLoader.h"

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
  }
  return 0;
}
