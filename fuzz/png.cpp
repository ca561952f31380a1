// Fuzz target for the PNG and MNG reader. Every input is read twice, with and without alpha (the two take
// different paths through tRNS and PLTE); a picture that loads is written again with the side information
// it came with and read back, so the writer meets whatever the reader accepts.
//
// Pictures of more than 4 million pixels are skipped: the reader would only spend its time allocating them
// (up to the bitmap's 2 GiB limit), which tells nothing about the code.
#include "foundation/Errors.h"
#include "foundation/MemStream.h"
#include "imaging/LinearBitmap.h"
#include "imaging/PngFormat.h"
#include "imaging/PngReader.h"
#include "imaging/PngWriter.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

using namespace vt;

namespace {

constexpr uint64_t MaxPixels = 4u << 20;

// Walks the chunks to the first IHDR (MNG files may put others first) and checks its width and height.
bool ClaimsHugePicture(const uint8_t* data, size_t size)
{
  for (size_t pos = 8; pos + 16 <= size; pos += 12 + size_t(png::LoadBigEndian32(data + pos))) {
    if (std::memcmp(data + pos + 4, "IHDR", 4) == 0)
      return uint64_t(png::LoadBigEndian32(data + pos + 8)) * png::LoadBigEndian32(data + pos + 12) > MaxPixels;
  }
  return false;
}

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
  if (ClaimsHugePicture(data, size)) return 0;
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
