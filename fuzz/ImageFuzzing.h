// The common body of the picture-handler fuzz targets: load the input through a handler; when it loads,
// save the picture again with the same handler and load that, so the writer meets whatever the reader
// accepts. Errors of the system are expected outcomes; anything else (a crash, a sanitizer report, an
// exception of another kind) is a finding. The targets run with small input limits (InputBudgets.h).
#pragma once

#include "InputBudgets.h"

#include "foundation/Errors.h"
#include "foundation/MemStream.h"
#include "imaging/BitmapLoader.h"
#include "imaging/LinearBitmap.h"

#include <cstddef>
#include <cstdint>

namespace vt::fuzz {

inline void LoadAndResave(TBitmapLoader& handler, const char* ext, const uint8_t* data, size_t size)
{
  UseSmallLimits();
  TMemBlockStream input(static_cast<const void*>(data), int64_t(size));
  TLinearBitmap bitmap;
  try {
    handler.LoadFromStream(input, ext, bitmap);
  } catch (const Exception&) {
    return;
  }
  TMemStream output;
  try {
    handler.SaveToStream(output, ext, bitmap);
  } catch (const ELinearBitmap&) {
    return;  // a picture the format cannot store (an icon of 256 pixels, a 32-bit PCX)
  }
  output.Seek(0);
  TLinearBitmap again;
  handler.LoadFromStream(output, ext, again);  // what we wrote must read back
}

} // namespace vt::fuzz
