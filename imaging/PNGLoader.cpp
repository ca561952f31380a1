/*
 * Connects the bitmap loader interface to ReadPng and WritePng and keeps the side information that
 * passes between them and the caller. Each handler has its own id, and each thread has a table
 * from id to state, so State() needs no lock. A load reads LoadAlpha and fills Loaded; a save uses
 * up Save.
 */
#include "imaging/PNGLoader.h"

#include "foundation/TextFormat.h"

#include <atomic>
#include <unordered_map>
#include <utility>

namespace vt {

struct TPNGLoader::TThreadState {
  bool LoadAlpha = false;
  TPngImageInfo Loaded;
  TPngSaveInfo Save;
};

namespace {

// Atomic, so handlers constructed on different threads still get distinct ids.
std::atomic<uint64_t> nextLoaderId{1};

// Set once while the registry is built, read only afterwards.
TPNGLoader* registeredLoader = nullptr;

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
  // Cleared first, so if ReadPng throws, the previous image's alpha channel is not taken for this
  // one's.
  ResetImageInfo();
  TThreadState& state = State();
  state.Loaded = ReadPng(stream, bitmap, state.LoadAlpha);
}

void TPNGLoader::SaveToStream(TBaseStream& stream, const std::string& ext, const TLinearBitmap& bitmap)
{
  // Emptied before WritePng runs, so an exception there cannot leave it for the next save.
  const TPngSaveInfo info = std::exchange(State().Save, TPngSaveInfo{});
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

void TPNGLoader::SetSaveInfo(const TPngSaveInfo& info)
{
  State().Save = info;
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
