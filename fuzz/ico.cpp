// Fuzz target for the icon and cursor reader (both reading modes, bitmap and PNG images) and writer.
// The first byte chooses the reading mode and whether the file is taken as a cursor.
#include "ImageFuzzing.h"

#include "imaging/ICOLoader.h"

using namespace vt;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  if (size < 1) return 0;
  TICOLoader handler;
  handler.ReadingMode = data[0] & 1 ? TICOLoader::ReadAllImages : TICOLoader::ReadFirstImage;
  fuzz::LoadAndResave(handler, data[0] & 2 ? "CUR" : "ICO", data + 1, size - 1);
  return 0;
}
