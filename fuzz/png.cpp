// Fuzz target for the PNG and MNG reader. Every input is read twice, with and without alpha (the two take
// different paths through tRNS and PLTE); a picture that loads is written again with the side information
// it came with and read back, so the writer meets whatever the reader accepts.
//
// The target runs with a small picture limit (InputBudgets.h), so headers of any size reach the reader's
// checks and its allocation as the data arrives.
#include "InputBudgets.h"

#include "foundation/Errors.h"
#include "foundation/MemStream.h"
#include "imaging/LinearBitmap.h"
#include "imaging/PngReader.h"
#include "imaging/PngWriter.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

using namespace vt;

namespace {

void RoundTrip(const TLinearBitmap& bitmap, const TPngImageInfo& loaded)
{
  TPngSaveInfo save;
  save.AlphaChannel = loaded.AlphaChannel.get();
  save.SuggestedPalette = loaded.SuggestedPalette;
  save.Gamma = loaded.Gamma;
  save.TransparentColor = loaded.TransparentColor;
  save.BitDepth = loaded.BitDepth;
  TMemStream stream;
  try {
    WritePng(stream, bitmap, save, false);
  } catch (const ELinearBitmap&) {
    return;  // a layout the writer refuses, such as 16-bit gray with alpha
  }
  stream.Seek(0);
  TLinearBitmap again;
  ReadPng(stream, again, save.AlphaChannel != nullptr);
  if (again.Size() != bitmap.Size() || std::memcmp(again.Data(), bitmap.Data(), size_t(bitmap.Size())) != 0)
    __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  fuzz::UseSmallLimits();
  for (bool loadAlpha : {false, true}) {
    TMemBlockStream stream(static_cast<const void*>(data), static_cast<int64_t>(size));
    TLinearBitmap bitmap;
    try {
      const TPngImageInfo info = ReadPng(stream, bitmap, loadAlpha);
      RoundTrip(bitmap, info);
    } catch (const Exception&) {
    }
  }
  return 0;
}
