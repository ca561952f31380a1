// Fuzz target for the GIF reader (giflib behind our stream callbacks) and writer.
#include "ImageFuzzing.h"

#include "imaging/GIFLoader.h"

using namespace vt;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  TGIFLoader handler;
  fuzz::LoadAndResave(handler, "GIF", data, size);
  return 0;
}
