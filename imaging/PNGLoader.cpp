#include "imaging/PNGLoader.h"

#include "foundation/TextFormat.h"

#include <algorithm>
#include <atomic>
#include <unordered_map>
#include <utility>

namespace vt {

struct TPNGLoader::TThreadState {
  bool LoadAlpha = false;
  TPngImageInfo Loaded;
  const TLinearBitmap* SaveAlpha = nullptr;
};

namespace {

// Atomic, so handlers constructed on different threads still get distinct ids.
std::atomic<uint64_t> nextLoaderId{1};

// Set once while the registry is built, read only afterwards.
TPNGLoader* registeredLoader = nullptr;

// What the picture keeps of a file. A palette image read with alpha has its tRNS values as an alpha plane
// only; the picture keeps their first transparent entry, which is what a palette picture can write back.
std::shared_ptr<const TPictureSideInfo> SideInfoOf(const TPngImageInfo& loaded)
{
  auto info = std::make_shared<TPictureSideInfo>();
  info->Gamma = loaded.Gamma;
  info->TransparentColor = loaded.TransparentColor;
  if (loaded.PaletteAlpha) {
    const auto& alpha = *loaded.PaletteAlpha;
    const auto transparent = std::find(alpha.begin(), alpha.end(), 0);
    if (transparent != alpha.end()) info->TransparentColor = int32_t(transparent - alpha.begin());
  }
  info->SuggestedPalette = loaded.SuggestedPalette;
  info->BitDepth = loaded.BitDepth;
  return info;
}

TPngSaveInfo SaveInfoOf(const TLinearBitmap& bitmap)
{
  TPngSaveInfo save;
  if (const TPictureSideInfo* info = bitmap.SideInfo()) {
    save.Gamma = info->Gamma;
    save.TransparentColor = info->TransparentColor;
    save.SuggestedPalette = info->SuggestedPalette;
    save.BitDepth = info->BitDepth;
  }
  return save;
}

} // namespace

TPNGLoader::TPNGLoader() : id(nextLoaderId++) {}

std::unordered_map<uint64_t, TPNGLoader::TThreadState>& TPNGLoader::ThreadStates()
{
  // A thread's states end with the thread. A handler does not remove its own: the registry's handler is
  // destroyed at exit, after the main thread's thread-local storage.
  thread_local std::unordered_map<uint64_t, TThreadState> states;
  return states;
}

TPNGLoader::TThreadState& TPNGLoader::State() const
{
  // The first access in a thread inserts a default state, even from a const getter.
  return ThreadStates()[id];
}

bool TPNGLoader::CanLoad(const std::string& ext) const
{
  return ExtensionIn(ext, {"PNG", "MNG"});
}

bool TPNGLoader::CanSave(const std::string& ext) const
{
  return CanLoad(ext);
}

std::string TPNGLoader::GetLoadFilter() const
{
  return LookupString("Portable Network Graphics") + " (*.png)|*.png|" +
         LookupString("Multiple-image Network Graphics") + " (*.mng)|*.mng";
}

std::string TPNGLoader::GetSaveFilter() const
{
  return GetLoadFilter();
}

void TPNGLoader::LoadFromStream(TBaseStream& stream, const std::string& ext, TLinearBitmap& bitmap)
{
  ResetImageInfo();
  TThreadState& state = State();
  state.Loaded = ReadPng(stream, bitmap, state.LoadAlpha);
  bitmap.SetSideInfo(SideInfoOf(state.Loaded));
}

void TPNGLoader::SaveToStream(TBaseStream& stream, const std::string& ext, const TLinearBitmap& bitmap)
{
  TPngSaveInfo info = SaveInfoOf(bitmap);
  info.AlphaChannel = std::exchange(State().SaveAlpha, nullptr);
  WritePng(stream, bitmap, info, UpperCase(ext) == "MNG");
}

void TPNGLoader::SetLoadAlpha(bool value)
{
  State().LoadAlpha = value;
}

bool TPNGLoader::LoadAlpha() const
{
  return State().LoadAlpha;
}

const TPngImageInfo& TPNGLoader::ImageInfo() const
{
  return State().Loaded;
}

std::unique_ptr<TLinearBitmap> TPNGLoader::TakeAlphaChannel()
{
  // The move leaves a null pointer, so a second call without a new load returns null.
  return std::move(State().Loaded.AlphaChannel);
}

void TPNGLoader::ResetImageInfo()
{
  TPngImageInfo& loaded = State().Loaded;
  const int32_t bitDepth = loaded.BitDepth;
  loaded = TPngImageInfo{};
  loaded.BitDepth = bitDepth;
}

void TPNGLoader::SetSaveAlphaChannel(const TLinearBitmap* alpha)
{
  State().SaveAlpha = alpha;
}

TPngSaveAlpha::TPngSaveAlpha(const TLinearBitmap& alpha)
{
  PngLoader().SetSaveAlphaChannel(&alpha);
}

TPngSaveAlpha::~TPngSaveAlpha()
{
  PngLoader().SetSaveAlphaChannel(nullptr);
}

std::unique_ptr<TBitmapLoader> CreateRegisteredPngLoader()
{
  auto loader = std::make_unique<TPNGLoader>();
  // Does not own the handler; the returned pointer does.
  registeredLoader = loader.get();
  return loader;
}

TPNGLoader& PngLoader()
{
  // Called first so that the registry, and with it registeredLoader, is set up.
  BitmapLoaders();
  return *registeredLoader;
}

} // namespace vt
