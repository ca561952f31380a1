// The handler of metafile pictures (.wmf, .emf). Loading draws the metafile at its own size onto a white
// 24-bit picture, which becomes an 8-bit picture when it uses at most 256 colours (gray when they all are).
// Saving draws the picture into a new metafile of its size: an enhanced metafile for extensions starting
// with "E", a Windows metafile otherwise. The metafile code lives in platform/ (platform/Metafile.h); this
// handler reaches it only through interfaces that do not show the window library.
#pragma once

#include "imaging/BitmapLoader.h"

namespace vt {

// Metafiles claiming a larger picture are drawn scaled down to this many pixels on their longer side, so
// that a few header bytes cannot ask for an image of gigabytes.
constexpr int MaxMetafilePictureSide = 8192;

class TWMFLoader : public TBitmapLoader {
public:
  bool CanLoad(const std::string& ext) const override { return ExtensionIn(ext, {"WMF", "EMF"}); }
  bool CanSave(const std::string& ext) const override { return ExtensionIn(ext, {"EMF", "WMF"}); }
  std::string GetLoadFilter() const override;
  std::string GetSaveFilter() const override;
  void LoadFromStream(TBaseStream& stream, const std::string& ext, TLinearBitmap& bitmap) override;
  void SaveToStream(TBaseStream& stream, const std::string& ext, const TLinearBitmap& bitmap) override;
};

} // namespace vt
