// Fuzz target for the GIF reader (giflib behind our stream callbacks) and writer.
#include "ImageFuzzing.h"

#include "imaging/GIFLoader.h"

using namespace vt;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  // The logical screen (bytes 6 to 9) may be far larger than the frame it holds; the frame itself is only
  // as large as its data.
  if (size >= 10 && uint64_t(data[6] | data[7] << 8) * uint64_t(data[8] | data[9] << 8) > fuzz::MaxPixels) return 0;
  TGIFLoader handler;
  fuzz::LoadAndResave(handler, "GIF", data, size);
  return 0;
}
