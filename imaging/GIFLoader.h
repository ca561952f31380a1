// The handler of GIF files, through giflib: the first frame is read into an 8-bit image of the logical
// screen; writing produces a single-frame file of 1, 4 or 8 bits per pixel.
#pragma once

#include "imaging/BitmapLoader.h"

#include <atomic>
#include <cstdint>

namespace vt {

class TGIFLoader : public TBitmapLoader {
public:
  bool CanLoad(const std::string& ext) const override { return ExtensionIn(ext, {"GIF"}); }
  bool CanSave(const std::string& ext) const override { return ExtensionIn(ext, {"GIF"}); }
  std::string GetLoadFilter() const override;
  void LoadFromStream(TBaseStream& stream, const std::string& ext, TLinearBitmap& bitmap) override;
  void SaveToStream(TBaseStream& stream, const std::string& ext, const TLinearBitmap& bitmap) override;

  // The colour (0x00BBGGRR) that the first frame of the last completed load marks transparent, -1 when it
  // marks none. Stored once at the end of a load, so a thread never sees a value half-written.
  int32_t TransparentColor() const { return transparentColor_.load(); }

private:
  std::atomic<int32_t> transparentColor_{-1};
};

} // namespace vt
