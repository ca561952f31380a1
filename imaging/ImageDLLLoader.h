// The host of image-format plug-ins: TImageDLLLoader is one handler of the format registry behind which
// every loaded plug-in library (imaging/ImagePlugin.h has the contract) offers its formats. It is the first
// handler of the registry, so a plug-in's format comes before a built-in one of the same extension.
//
// Discovery (FindPlugins) loads the shared objects of a folder that pass these rules: a regular file (not
// a link) named "*.so", owned by root or by this user and writable by nobody else, loaded by its absolute
// name with RTLD_NOW | RTLD_LOCAL, so that it resolves everything at once and lends its symbols to no
// other library. This program's own plug-in library is never loaded: it would claim the program's own
// documents. A library that cannot be loaded, or lacks LibFreeImage or both LibLoadImage and LibSaveImage,
// is passed over without a word.
//
// Dispatch: the first plug-in, in discovery order, whose upper-case filter contains "*." + the extension
// handles it (a substring search, so "*.jpg" also claims "JP"). An empty extension, or one longer than
// the contract allows, is claimed by none.
//
// Nothing a plug-in returns is trusted: its filter texts are copied with a length bound when it is loaded,
// the container it fills is checked and copied (imaging/ImageDLLContainer.h), and LibFreeImage runs exactly
// once after every LibLoadImage, also when the load or the conversion fails. Saving hands the plug-in a
// temporary file beside the target that replaces the target only on success. The registry is used from
// worker threads, so every call into a plug-in holds that plug-in's lock.
#pragma once

#include "imaging/BitmapLoader.h"
#include "imaging/ImagePlugin.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace vt {

// The longest filter text taken from a plug-in; the rest is cut off.
constexpr size_t MaxPluginFilterLength = 65536;

// One loaded plug-in library. It is closed when the record goes.
struct TImageDLLInfo {
  TImageDLLInfo() = default;
  TImageDLLInfo(const TImageDLLInfo&) = delete;
  TImageDLLInfo& operator=(const TImageDLLInfo&) = delete;
  ~TImageDLLInfo();

  void* Library = nullptr;
  std::string FileName;
  std::string LoadFilter;  // as the plug-in gave them (cut at MaxPluginFilterLength)
  std::string SaveFilter;
  TLibImageFunction LoadImage = nullptr;  // null when the plug-in lacks the function
  TLibImageFunction SaveImage = nullptr;
  TLibFreeImageFunction FreeImage = nullptr;
  std::mutex Calls;  // held during every call into the library

  // Whether the plug-in loads (saves) the upper-case extension.
  bool Loads(const std::string& ext) const;
  bool Saves(const std::string& ext) const;

private:
  friend class TImageDLLLoader;
  std::string upperLoadFilter_;
  std::string upperSaveFilter_;
};

class TImageDLLLoader : public TBitmapLoader {
public:
  // Loads every usable plug-in of folder (see the rules above) in the order of the file names; onFile,
  // when given, hears each file's name before it is loaded. True when at least one plug-in was added.
  // Call it before threads that use the registry start.
  bool FindPlugins(const std::string& folder, const std::function<void(const std::string& fileName)>& onFile = {});

  bool CanLoad(const std::string& ext) const override;
  bool CanSave(const std::string& ext) const override;
  // The filters of the plug-ins that load (save), in discovery order, with "|" between them.
  std::string GetLoadFilter() const override;
  std::string GetSaveFilter() const override;
  void LoadFromFile(const std::string& fileName, const std::string& ext, TLinearBitmap& bitmap) override;
  void SaveToFile(const std::string& fileName, const std::string& ext, const TLinearBitmap& bitmap) override;

  const std::vector<std::unique_ptr<TImageDLLInfo>>& Plugins() const { return plugins_; }

private:
  TImageDLLInfo* FindPlugin(const std::string& ext, bool forSave) const;

  std::vector<std::unique_ptr<TImageDLLInfo>> plugins_;
};

// The file name of this program's own plug-in library, which hosts never load.
inline constexpr const char* OwnPluginFileName = "libkorrin.so";

// Makes the plug-in handler of the global registry; called once, where the registry is filled.
std::unique_ptr<TBitmapLoader> CreateRegisteredImageDLLLoader();
// The plug-in handler of the global registry.
TImageDLLLoader& ImageDLLLoader();

} // namespace vt
