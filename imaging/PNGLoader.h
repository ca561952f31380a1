// TPNGLoader, the registry's handler for PNG and single-image MNG files (PngReader.h, PngWriter.h), with the
// side information callers exchange with it around a load or a save.
//
// The side information is kept for each calling thread on its own: a preview that a worker thread loads
// never changes what the main thread set up or is about to read. Within a thread the protocol is:
//   - to get alpha: SetLoadAlpha(true), load through the registry, TakeAlphaChannel() (none: build a mask
//     from ImageInfo().TransparentColor when it is 0 or more), SetLoadAlpha(false);
//   - to save side information: SetSaveInfo(...), save through the registry. The save consumes it, also when
//     it fails, so the next save writes only what is set up for it. What a load read is never written unless
//     the caller passes it on.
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
  // What the calling thread's next save writes besides the pixels.
  void SetSaveInfo(const TPngSaveInfo& info);

private:
  struct TThreadState;
  static std::unordered_map<uint64_t, TThreadState>& ThreadStates();
  TThreadState& State() const;

  // Names this handler in the threads' state tables; never reused, unlike an address.
  const uint64_t id;
};

// Makes the PNG handler of the global registry; called once, where the registry is filled.
std::unique_ptr<TBitmapLoader> CreateRegisteredPngLoader();
// The PNG handler of the global registry.
TPNGLoader& PngLoader();

} // namespace vt
