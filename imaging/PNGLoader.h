// TPNGLoader, the registry's handler for PNG and single-image MNG files (PngReader.h, PngWriter.h).
//
// What a file says besides its pixels (gamma, transparent colour, suggested palette, depth of the palette)
// is attached to the picture it was read into (TLinearBitmap::SideInfo), and a save writes what the picture
// it saves carries: a picture loaded and saved again keeps it, and it never reaches the save of another one.
//
// The alpha channel is exchanged with the calling thread, each thread on its own, so a preview that a worker
// thread loads never changes what the main thread set up or is about to read:
//   - to get alpha: SetLoadAlpha(true), load through the registry, TakeAlphaChannel() (none: build a mask
//     from ImageInfo().TransparentColor when it is 0 or more), SetLoadAlpha(false);
//   - to save with alpha: hold a TPngSaveAlpha while saving through the registry. The next PNG save of the
//     thread takes it, also when it fails.
#pragma once

#include "imaging/BitmapLoader.h"
#include "imaging/PngReader.h"
#include "imaging/PngWriter.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

namespace vt {

class TPNGLoader : public TBitmapLoader {
public:
  TPNGLoader();

  bool CanLoad(const std::string& ext) const override;
  bool CanSave(const std::string& ext) const override;
  std::string GetLoadFilter() const override;
  std::string GetSaveFilter() const override;
  // Reads PNG or MNG, told apart by the signature, not by ext.
  void LoadFromStream(TBaseStream& stream, const std::string& ext, TLinearBitmap& bitmap) override;
  // Ext "MNG" writes MNG, anything else PNG.
  void SaveToStream(TBaseStream& stream, const std::string& ext, const TLinearBitmap& bitmap) override;

  // The calling thread's switch: loads keep alpha samples, palette alpha and suggested palettes.
  void SetLoadAlpha(bool value);
  bool LoadAlpha() const;
  // The side information of the calling thread's last load.
  const TPngImageInfo& ImageInfo() const;
  // Hands the last load's alpha channel to the caller (none if there is none).
  std::unique_ptr<TLinearBitmap> TakeAlphaChannel();
  // Drops the last load's side information; its BitDepth stays.
  void ResetImageInfo();
  // The alpha channel the calling thread's next save writes with its picture; none for no alpha.
  void SetSaveAlphaChannel(const TLinearBitmap* alpha);

private:
  struct TThreadState;
  static std::unordered_map<uint64_t, TThreadState>& ThreadStates();
  TThreadState& State() const;

  // Names this handler in the threads' state tables; never reused, unlike an address.
  const uint64_t id;
};

// Sets the alpha channel of the calling thread's next PNG save and clears it again when it ends, whether a
// save took it or not, so that it never outlives the alpha image.
class TPngSaveAlpha {
public:
  explicit TPngSaveAlpha(const TLinearBitmap& alpha);
  ~TPngSaveAlpha();
  TPngSaveAlpha(const TPngSaveAlpha&) = delete;
  TPngSaveAlpha& operator=(const TPngSaveAlpha&) = delete;
};

// Makes the PNG handler of the global registry; called once, where the registry is filled.
std::unique_ptr<TBitmapLoader> CreateRegisteredPngLoader();
// The PNG handler of the global registry.
TPNGLoader& PngLoader();

} // namespace vt
