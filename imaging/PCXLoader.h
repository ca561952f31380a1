// The handler of ZSoft Paintbrush files (.pcx): 8 bits per pixel in one plane (with the 256-colour palette
// after the image) or three planes (red, green, blue), run-length encoded.
#pragma once

#include "imaging/BitmapLoader.h"

namespace vt {

class TPCXLoader : public TBitmapLoader {
public:
  bool CanLoad(const std::string& ext) const override { return ExtensionIn(ext, {"PCX"}); }
  bool CanSave(const std::string& ext) const override { return ExtensionIn(ext, {"PCX"}); }
  std::string GetLoadFilter() const override;
  void LoadFromStream(TBaseStream& stream, const std::string& ext, TLinearBitmap& bitmap) override;
  void SaveToStream(TBaseStream& stream, const std::string& ext, const TLinearBitmap& bitmap) override;
};

} // namespace vt
