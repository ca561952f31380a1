// Fuzz target for the PCX reader and writer.
#include "ImageFuzzing.h"

#include "imaging/PCXLoader.h"

using namespace vt;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  TPCXLoader handler;
  fuzz::LoadAndResave(handler, "PCX", data, size);
  return 0;
}
