// The handler of Windows bitmap files (.bmp). Reading goes through the program's own bitmap reader
// (imaging/UniDIB.h); writing produces uncompressed files: 8-bit images with a 256-entry colour table,
// 24- and 32-bit images as they are, 16-bit gray images as 8-bit gray images.
#pragma once

#include "imaging/BitmapLoader.h"

#include <cstddef>
#include <cstdint>

namespace vt {

class TBMPLoader : public TBitmapLoader {
public:
  bool CanLoad(const std::string& ext) const override { return ExtensionIn(ext, {"BMP"}); }
  bool CanSave(const std::string& ext) const override { return ExtensionIn(ext, {"BMP"}); }
  std::string GetLoadFilter() const override;
  void LoadFromStream(TBaseStream& stream, const std::string& ext, TLinearBitmap& bitmap) override;
  void SaveToStream(TBaseStream& stream, const std::string& ext, const TLinearBitmap& bitmap) override;
};

// Writes an 8-, 24- or 32-bit image as a device-independent bitmap: the 14-byte file header when asked,
// the 40-byte information header, 256 colour-table entries for 8-bit images and the rows bottom-up, padded
// to 4 bytes. Other formats raise "Unsupported pixel format".
void WriteDIB(TBaseStream& stream, const TLinearBitmap& bitmap, bool withFileHeader);

// Reads a packed device-independent bitmap (a bitmap file without its 14-byte file header); raises
// EUnsupportedFileFormat when it cannot be read.
void ReadPackedDIB(const uint8_t* block, size_t size, TLinearBitmap& bitmap);

} // namespace vt
