// The handler of Windows icon and cursor files (.ico, .cur). A file holds several images, each a
// device-independent bitmap with an AND mask or a PNG-compressed image; the reading mode picks the first
// one, stacks them all, or lets a chooser pick one. Writing makes a file of one image.
//
// The settings (reading mode, transparent colour, hot spot) are atomics: a worker thread that loads a
// preview and the main thread never see each other's values half-written. The chooser is the calling
// thread's own (TIconChoice), so a preview loaded on a worker thread meanwhile never asks anybody: it reads
// the first image.
#pragma once

#include "imaging/BitmapLoader.h"

#include <atomic>
#include <cstdint>
#include <functional>

namespace vt {

// One image of an icon or cursor file, as a chooser lists it.
struct TIconEntry {
  bool Cursor = false;
  int Width = 0;
  int Height = 0;
  int BitCount = 0;  // of the stored image: 1, 4, 8, 16, 24 or 32 (PNG images: 24 or 32)
};

// The images of one file, for a chooser to list and show.
class TIconImages {
public:
  virtual int Count() const = 0;
  virtual TIconEntry Entry(int index) const = 0;
  // The image at its own size with its masked pixels in transparent, as the handler would read it.
  virtual void Draw(int index, uint32_t transparent, TLinearBitmap& result) const = 0;

protected:
  ~TIconImages() = default;
};

// Picks the image to read from a file of more than one: its index, or -1 to cancel the load, which then
// raises EAbort. It may change transparent, the colour masked pixels get, which the handler keeps.
using TIconChooser = std::function<int(const TIconImages& images, uint32_t& transparent)>;

class TICOLoader : public TBitmapLoader {
public:
  enum : int {
    ReadFirstImage = 0,
    ReadAllImages = 1,  // stacked vertically, 4 pixels apart, on a 24-bit image in the transparent colour
    ReadChosenImage = 2,  // the one the calling thread's chooser picks (TIconChoice); the first without one
  };

  bool CanLoad(const std::string& ext) const override { return ExtensionIn(ext, {"ICO", "CUR"}); }
  bool CanSave(const std::string& ext) const override { return ExtensionIn(ext, {"ICO", "CUR"}); }
  std::string GetLoadFilter() const override;
  void LoadFromStream(TBaseStream& stream, const std::string& ext, TLinearBitmap& bitmap) override;
  // Ext "ICO" writes an icon, any other a cursor with HotSpot.
  void SaveToStream(TBaseStream& stream, const std::string& ext, const TLinearBitmap& bitmap) override;

  // Modes other than the three above read the first image too.
  std::atomic<int> ReadingMode{ReadFirstImage};
  // The colour (0x00BBGGRR) masked pixels get on reading and that marks pixels transparent on writing.
  std::atomic<uint32_t> TransparentColor{0xFF00FF};
  // The hot spot of the cursor read last (x in the low 16 bits, y in the high ones), or the one to write.
  std::atomic<uint32_t> HotSpot{0};
};

// For its lifetime, the registry's icon handler reads what chooser picks when the calling thread loads a
// file of several images; the reading mode and the thread's former chooser come back when it ends, also
// when the load fails.
class TIconChoice {
public:
  explicit TIconChoice(TIconChooser chooser);
  ~TIconChoice();
  TIconChoice(const TIconChoice&) = delete;
  TIconChoice& operator=(const TIconChoice&) = delete;

private:
  int mode_;
  TIconChooser previous_;
};

} // namespace vt
