// Fuzz target for the JPEG reader and writer (libjpeg behind our error handling and stream callbacks): a
// longjmp out of the codec, a stream that ends inside it and a header beyond the picture limit must all end
// as our errors with the codec released.
#include "ImageFuzzing.h"

#include "imaging/JPEGLoader.h"

using namespace vt;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  TJPEGLoader handler;
  fuzz::LoadAndResave(handler, "JPG", data, size);
  return 0;
}
