// The handler of Windows icon and cursor files (.ico, .cur). A file holds several images, each a
// device-independent bitmap with an AND mask or a PNG-compressed image; the reading mode picks the first
// one or stacks them all. Writing makes a file of one image.
//
// The settings (reading mode, transparent colour, hot spot) are atomics: a worker thread that loads a
// preview and the main thread never see each other's values half-written.
#pragma once

#include "imaging/BitmapLoader.h"

#include <atomic>
#include <cstdint>

namespace vt {

class TICOLoader : public TBitmapLoader {
public:
  enum : int {
    ReadFirstImage = 0,
    ReadAllImages = 1,  // stacked vertically, 4 pixels apart, on a 24-bit image in the transparent colour
  };

  bool CanLoad(const std::string& ext) const override { return ExtensionIn(ext, {"ICO", "CUR"}); }
  bool CanSave(const std::string& ext) const override { return ExtensionIn(ext, {"ICO", "CUR"}); }
  std::string GetLoadFilter() const override;
  void LoadFromStream(TBaseStream& stream, const std::string& ext, TLinearBitmap& bitmap) override;
  // Ext "ICO" writes an icon, any other a cursor with HotSpot.
  void SaveToStream(TBaseStream& stream, const std::string& ext, const TLinearBitmap& bitmap) override;

  // Modes other than the two above choose the first image too; choosing one in a dialog is the caller's.
  std::atomic<int> ReadingMode{ReadFirstImage};
  // The colour (0x00BBGGRR) masked pixels get on reading and that marks pixels transparent on writing.
  std::atomic<uint32_t> TransparentColor{0xFF00FF};
  // The hot spot of the cursor read last (x in the low 16 bits, y in the high ones), or the one to write.
  std::atomic<uint32_t> HotSpot{0};
};

} // namespace vt
