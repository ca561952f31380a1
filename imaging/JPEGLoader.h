// The handler of JPEG files, through libjpeg: decoding at full size into 24-bit images (8-bit gray images
// for grayscale files), encoding baseline at quality 90, gray images as grayscale JPEG.
#pragma once

#include "imaging/BitmapLoader.h"

namespace vt {

class TJPEGLoader : public TBitmapLoader {
public:
  bool CanLoad(const std::string& ext) const override { return ExtensionIn(ext, {"JPG", "JPEG", "JPE"}); }
  bool CanSave(const std::string& ext) const override { return ExtensionIn(ext, {"JPG", "JPEG"}); }
  std::string GetLoadFilter() const override;
  std::string GetSaveFilter() const override;
  void LoadFromStream(TBaseStream& stream, const std::string& ext, TLinearBitmap& bitmap) override;
  void SaveToStream(TBaseStream& stream, const std::string& ext, const TLinearBitmap& bitmap) override;
};

} // namespace vt
