/*
 * Opens shared objects from a folder and passes load and save requests to the first one whose
 * filter names the extension. FindPlugins fills plugins_, which the lookups read without a lock,
 * so it must finish before other threads use the loader. A load lets the plug-in fill a zeroed
 * container under that plug-in's lock, copies the picture out and hands the container back before
 * the colour conversion starts. A save points the container at the bitmap's own memory and gives
 * the plug-in a temporary file name.
 */
#include "imaging/ImageDLLLoader.h"

#include "foundation/Errors.h"
#include "foundation/SafeFileSave.h"
#include "foundation/TextFormat.h"
#include "imaging/ImageDLLContainer.h"
#include "imaging/LinearBitmap.h"

#include <algorithm>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace vt {

namespace {

// Not owned: the unique_ptr returned by CreateRegisteredImageDLLLoader owns the object, so this is
// valid only while that owner keeps it.
TImageDLLLoader* registeredLoader = nullptr;

// The text whose address goes into every container's ColorSpace.
constexpr char ColorSpaceText[] = "";

// A missing function and a null text both give an empty string, which claims no extension and is
// left out of the joined filters.
std::string CopyFilter(TLibFilterFunction filter)
{
  if (!filter) return {};
  const char* text = filter();
  if (!text) return {};
  return std::string(text, ::strnlen(text, MaxPluginFilterLength));
}

bool ClaimsExtension(const std::string& upperFilter, const std::string& ext)
{
  // Without the empty test the search would be for "*." alone, which nearly any filter contains.
  if (ext.empty() || ext.size() > VT_IMAGE_PLUGIN_MAX_EXTENSION) return false;
  return upperFilter.find("*." + ext) != std::string::npos;
}

// The folder rules: a regular file, owned by root or by this user, writable by nobody else.
bool MayLoad(const std::filesystem::path& file)
{
  // lstat looks at a link itself, so a link fails S_ISREG even when it points to a regular file.
  struct stat info {};
  if (::lstat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  if (info.st_uid != 0 && info.st_uid != ::geteuid()) return false;
  // Mode 0644 passes; 0664 has the group write bit set and is refused.
  return (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// The candidates of a folder in name order; none when it cannot be read.
std::vector<std::filesystem::path> PluginFiles(const std::string& folder)
{
  std::vector<std::filesystem::path> files;
  std::error_code error;
  // dlopen searches the library path for a name without a slash; an absolute path makes it open
  // exactly this file.
  const std::filesystem::path dir = std::filesystem::absolute(folder, error);
  if (error) return files;
  // The error_code forms report a folder problem without throwing. A failure midway ends the loop
  // and keeps the files found so far.
  for (std::filesystem::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
    const std::filesystem::path& file = it->path();
    if (file.extension() == ".so" && file.filename() != OwnPluginFileName && MayLoad(file)) files.push_back(file);
  }
  // Directory order is unspecified. Sorting fixes which plug-in comes first, and so which one wins
  // a shared extension.
  std::sort(files.begin(), files.end());
  return files;
}

template <class T>
T Function(void* library, const char* name)
{
  return reinterpret_cast<T>(::dlsym(library, name));
}

std::unique_ptr<TImageDLLInfo> OpenPlugin(const std::filesystem::path& file)
{
  void* library = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) return nullptr;
  auto plugin = std::make_unique<TImageDLLInfo>();
  // Stored before the refusal below, so that the record's destructor closes the library on that
  // return too.
  plugin->Library = library;
  plugin->FileName = file.string();
  plugin->LoadImage = Function<TLibImageFunction>(library, "LibLoadImage");
  plugin->SaveImage = Function<TLibImageFunction>(library, "LibSaveImage");
  plugin->FreeImage = Function<TLibFreeImageFunction>(library, "LibFreeImage");
  if (!plugin->FreeImage || (!plugin->LoadImage && !plugin->SaveImage)) return nullptr;
  plugin->LoadFilter = CopyFilter(Function<TLibFilterFunction>(library, "LibGetLoadFilter"));
  plugin->SaveFilter = CopyFilter(Function<TLibFilterFunction>(library, "LibGetSaveFilter"));
  return plugin;
}

// The message of a plug-in's result code; other codes get the (translated) fallback pattern with the number.
[[noreturn]] void RaiseResult(int32_t result, const std::string& otherCodes)
{
  // The cases need no break because RaiseBitmapError throws.
  switch (result) {
    case VT_IMAGE_CANNOT_OPEN: RaiseBitmapError("Unable to open file");
    case VT_IMAGE_BAD_DATA: RaiseBitmapError("Error in bitmap data");
    case VT_IMAGE_BAD_PIXEL_FORMAT: RaiseBitmapError("Unsupported pixel format");
    case VT_IMAGE_CANNOT_CLOSE: RaiseBitmapError("Unable to close file");
    default: throw ELinearBitmap(FormatText(otherCodes, {std::to_string(result)}));
  }
}

// Gives a loaded container back to its plug-in when it goes out of scope, on every path.
class TContainerRelease {
public:
  TContainerRelease(TImageDLLInfo& plugin, TImageContainer& container) : plugin_(plugin), container_(container) {}
  // FreeImage cannot be null here, since OpenPlugin refuses a library without it.
  ~TContainerRelease() { plugin_.FreeImage(&container_); }
  TContainerRelease(const TContainerRelease&) = delete;
  TContainerRelease& operator=(const TContainerRelease&) = delete;

private:
  TImageDLLInfo& plugin_;
  TImageContainer& container_;
};

std::string JoinFilters(const std::vector<std::unique_ptr<TImageDLLInfo>>& plugins, bool forSave)
{
  std::string joined;
  for (const auto& plugin : plugins) {
    const std::string& filter = forSave ? plugin->SaveFilter : plugin->LoadFilter;
    // A plug-in may announce a filter without exporting the matching function; such a filter is
    // not offered.
    if (!(forSave ? plugin->SaveImage : plugin->LoadImage) || filter.empty()) continue;
    // A text that already ends in "|" gets no second one, which would add an empty field and shift
    // the description and pattern pairs after it. "A|*.a" and "B|*.b" become "A|*.a|B|*.b".
    if (!joined.empty() && joined.back() != '|') joined += '|';
    joined += filter;
  }
  return joined;
}

} // namespace

TImageDLLInfo::~TImageDLLInfo()
{
  if (Library) ::dlclose(Library);
}

bool TImageDLLInfo::Loads(const std::string& ext) const
{
  return LoadImage && ClaimsExtension(upperLoadFilter_, ext);
}

bool TImageDLLInfo::Saves(const std::string& ext) const
{
  return SaveImage && ClaimsExtension(upperSaveFilter_, ext);
}

bool TImageDLLLoader::FindPlugins(const std::string& folder, const std::function<void(const std::string&)>& onFile)
{
  bool added = false;
  for (const std::filesystem::path& file : PluginFiles(folder)) {
    if (onFile) onFile(file.string());
    std::unique_ptr<TImageDLLInfo> plugin = OpenPlugin(file);
    if (!plugin) continue;
    // ClaimsExtension compares case-sensitively, so the upper-case copies are made once here and
    // FindPlugin raises only the extension. Later calls append, so plug-ins of an earlier folder
    // keep precedence.
    plugin->upperLoadFilter_ = UpperCase(plugin->LoadFilter);
    plugin->upperSaveFilter_ = UpperCase(plugin->SaveFilter);
    plugins_.push_back(std::move(plugin));
    added = true;
  }
  return added;
}

// The result stays owned by plugins_. It remains valid when the vector grows, because the records
// sit behind unique_ptr.
TImageDLLInfo* TImageDLLLoader::FindPlugin(const std::string& ext, bool forSave) const
{
  const std::string upper = UpperCase(ext);
  for (const auto& plugin : plugins_)
    if (forSave ? plugin->Saves(upper) : plugin->Loads(upper)) return plugin.get();
  return nullptr;
}

bool TImageDLLLoader::CanLoad(const std::string& ext) const
{
  return FindPlugin(ext, false) != nullptr;
}

bool TImageDLLLoader::CanSave(const std::string& ext) const
{
  return FindPlugin(ext, true) != nullptr;
}

std::string TImageDLLLoader::GetLoadFilter() const
{
  return JoinFilters(plugins_, false);
}

std::string TImageDLLLoader::GetSaveFilter() const
{
  return JoinFilters(plugins_, true);
}

void TImageDLLLoader::LoadFromFile(const std::string& fileName, const std::string& ext, TLinearBitmap& bitmap)
{
  TImageDLLInfo* plugin = FindPlugin(ext, false);
  if (!plugin) RaiseBitmapError("Unsupported file format");
  const std::string extension = UpperCase(ext);
  TContainerExtras extras;
  {
    std::lock_guard lock(plugin->Calls);
    TImageContainer container{};
    container.ColorSpace = ColorSpaceText;
    const int32_t result = plugin->LoadImage(fileName.c_str(), extension.c_str(), &container);
    // Declared before the result is checked, so a failed load also frees its blocks, and after the
    // lock, so that FreeImage runs while the lock is still held.
    const TContainerRelease release(*plugin, container);
    if (result != VT_IMAGE_OK) RaiseResult(result, LookupString("Error in bitmap data: %d"));
    extras = ReadImageContainer(container, bitmap);
  }
  // Works on the bitmap's own copy, so the plug-in's lock is already released and other threads
  // can call it meanwhile.
  ConvertFromColorSpace(bitmap, extras.ColorSpace);
  CheckLoadedPlanes(extras);
}

void TImageDLLLoader::SaveToFile(const std::string& fileName, const std::string& ext, const TLinearBitmap& bitmap)
{
  TImageDLLInfo* plugin = FindPlugin(ext, true);
  if (!plugin) RaiseBitmapError("Unsupported file format");
  if (bitmap.PixelFormat() != pf8bit && bitmap.PixelFormat() != pf24bit) RaiseBitmapError("Unsupported pixel format");
  const std::string extension = UpperCase(ext);
  // The container points into the bitmap; the plug-in only reads.
  TImageContainer container{};
  container.Width = bitmap.Width();
  container.Height = bitmap.Height();
  container.BytesPerLine = bitmap.BytesPerLine();
  container.PixelFormat = bitmap.PixelFormat() == pf8bit ? VT_IMAGE_8BIT_INDEXED : VT_IMAGE_24BIT;
  container.Pixels = const_cast<uint8_t*>(bitmap.Data());
  container.Palette = const_cast<uint8_t*>(bitmap.Palette());
  container.ColorSpace = ColorSpaceText;
  // The temporary name need not show the format, which is why the extension is passed separately.
  // Raising inside the callback tells the safe save that the file failed.
  SaveFileSafelyByName(fileName, [&](const std::string& temporaryName) {
    int32_t result;
    {
      std::lock_guard lock(plugin->Calls);
      result = plugin->SaveImage(temporaryName.c_str(), extension.c_str(), &container);
    }
    if (result != VT_IMAGE_OK) RaiseResult(result, LookupString("Error writing image file: %d"));
  });
}

std::unique_ptr<TBitmapLoader> CreateRegisteredImageDLLLoader()
{
  auto loader = std::make_unique<TImageDLLLoader>();
  registeredLoader = loader.get();
  return loader;
}

TImageDLLLoader& ImageDLLLoader()
{
  // Called for its effect: filling the registry creates the handler and sets registeredLoader,
  // which would otherwise still be null on first use.
  BitmapLoaders();
  return *registeredLoader;
}

} // namespace vt
