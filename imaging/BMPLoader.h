// The handler of Windows bitmap files (.bmp). Reading goes through the program's own bitmap reader
// (imaging/UniDIB.h); writing produces uncompressed files: 8-bit images with a 256-entry colour table,
// 24- and 32-bit images as they are, 16-bit gray images as 8-bit gray images.
#pragma once

#include "imaging/BitmapLoader.h"

namespace vt {

class TBMPLoader : public TBitmapLoader {
public:
  bool CanLoad(const std::string& ext) const override { return ExtensionIn(ext, {"BMP"}); }
  bool CanSave(const std::string& ext) const override { return ExtensionIn(ext, {"BMP"}); }
  std::string GetLoadFilter() const override;
  void LoadFromStream(TBaseStream& stream, const std::string& ext, TLinearBitmap& bitmap) override;
  void SaveToStream(TBaseStream& stream, const std::string& ext, const TLinearBitmap& bitmap) override;
};

} // namespace vt
