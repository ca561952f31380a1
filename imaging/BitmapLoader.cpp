// The handler base class with its stream/file bridges, the registry and its dialog filter texts.
#include "imaging/BitmapLoader.h"

#include "foundation/Errors.h"
#include "foundation/FileStream.h"
#include "foundation/TextFormat.h"
#include "imaging/BMPLoader.h"
#include "imaging/GIFLoader.h"
#include "imaging/ICOLoader.h"
#include "imaging/ImageDLLLoader.h"
#include "imaging/JPEGLoader.h"
#include "imaging/LinearBitmap.h"
#include "imaging/PCXLoader.h"
#include "imaging/PNGLoader.h"
#include "imaging/WMFLoader.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>
#include <utility>

namespace vt {

namespace {

// A temporary file made with mkstemps, so that its name cannot be predicted or taken over by another user,
// and deleted when this object goes, also when loading or saving fails.
class TTemporaryFile {
public:
  explicit TTemporaryFile(const std::string& ext)
  {
    // The extension becomes part of a path: only plain letters and digits may pass.
    const bool plain = !ext.empty() && ext.size() <= 16 &&
                       std::all_of(ext.begin(), ext.end(), [](unsigned char c) { return std::isalnum(c); });
    if (!plain) throw EUnsupportedFileFormat(LookupString("Unsupported file format") + ": " + ext);
    std::string pattern = (std::filesystem::temp_directory_path() / "vantrel-XXXXXX.").string() + ext;
    // mkstemps replaces the six X in place, so pattern then holds the real name. The suffix length
    // tells it where they end and counts the dot: "png" gives 4.
    handle_ = ::mkstemps(pattern.data(), int(ext.size()) + 1);
    if (handle_ < 0) RaiseInOutError("Error creating temporary file - %s", {SystemErrorText(errno)});
    name_ = pattern;
  }
  ~TTemporaryFile()
  {
    // The handle is -1 once ReleaseHandle has passed it on, so the descriptor is not closed twice;
    // the file is unlinked either way.
    if (handle_ >= 0) ::close(handle_);
    ::unlink(name_.c_str());
  }
  TTemporaryFile(const TTemporaryFile&) = delete;
  TTemporaryFile& operator=(const TTemporaryFile&) = delete;

  const std::string& Name() const { return name_; }
  // Hands the open descriptor over to a stream, which closes it.
  int ReleaseHandle() { return std::exchange(handle_, -1); }

private:
  int handle_ = -1;
  std::string name_;
};

// Restores a stream's strictness on every path.
class TStrictOff {
public:
  explicit TStrictOff(TBaseStream& stream) : stream_(stream), wasStrict_(stream.Strict) { stream.SetStrict(false); }
  ~TStrictOff() { stream_.SetStrict(wasStrict_); }

private:
  TBaseStream& stream_;
  bool wasStrict_;
};

// Splits "description|pattern|description|pattern" into its pairs.
std::vector<std::string> SplitFilterPairs(const std::string& filter)
{
  std::vector<std::string> pairs;
  size_t start = 0;
  while (start < filter.size()) {
    // Two bars make a pair: in "A|*.a|B|*.b" bar is 1 and end is 5, giving "A|*.a", and the next
    // pair starts at 6.
    size_t bar = filter.find('|', start);
    if (bar == std::string::npos) bar = filter.size();
    size_t end = filter.find('|', bar + 1);
    if (end == std::string::npos) end = filter.size();
    pairs.push_back(filter.substr(start, end - start));
    start = end + 1;
  }
  return pairs;
}

std::string LowerCase(std::string text)
{
  // The cast matters for bytes above 127: std::tolower is undefined for negative values other than
  // EOF.
  for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Every "*.ext" of the text in order of first appearance, lower case, separated by ";".
std::string CollectPatterns(const std::string& text)
{
  std::vector<std::string> seen;
  for (size_t at = text.find("*."); at != std::string::npos; at = text.find("*.", at + 2)) {
    size_t end = at + 2;
    while (end < text.size() && std::isalnum(static_cast<unsigned char>(text[end]))) ++end;
    const std::string pattern = LowerCase(text.substr(at, end - at));
    // Descriptions are searched along with patterns, so "Windows bitmap (*.bmp)|*.bmp" yields
    // *.bmp twice and the look-up in seen drops the repeat. A "*.*" has no letter or digit after
    // its dot and is skipped.
    if (end > at + 2 && std::find(seen.begin(), seen.end(), pattern) == seen.end()) seen.push_back(pattern);
  }
  std::string joined;
  for (const std::string& pattern : seen) joined += (joined.empty() ? "" : ";") + pattern;
  return joined;
}

} // namespace

std::string UpperCase(std::string text)
{
  for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string ExtractExtension(const std::string& fileName)
{
  // Whichever separator comes last decides: "a.tar.gz" gives "GZ", while in "dir.old/file" the
  // slash is found first from the end and the result is empty.
  const size_t last = fileName.find_last_of(".\\:/");
  if (last == std::string::npos || fileName[last] != '.') return {};
  return UpperCase(fileName.substr(last + 1));
}

bool TBitmapLoader::ExtensionIn(const std::string& ext, std::initializer_list<std::string_view> list)
{
  return std::find(list.begin(), list.end(), UpperCase(ext)) != list.end();
}

bool TBitmapLoader::CanLoad(const std::string& ext) const
{
  return UpperCase(GetLoadFilter()).find("*." + UpperCase(ext)) != std::string::npos;
}

bool TBitmapLoader::CanSave(const std::string& ext) const
{
  return UpperCase(GetSaveFilter()).find("*." + UpperCase(ext)) != std::string::npos;
}

std::string TBitmapLoader::GetLoadFilter() const
{
  return {};
}

std::string TBitmapLoader::GetSaveFilter() const
{
  return GetLoadFilter();
}

// This and the base LoadFromStream call each other, so a handler that overrides neither would
// recurse without end; the save pair is tied together the same way.
void TBitmapLoader::LoadFromFile(const std::string& fileName, const std::string& ext, TLinearBitmap& bitmap)
{
  auto stream = OpenBufferedFile(fileName, false);
  LoadFromStream(*stream, ext, bitmap);
}

void TBitmapLoader::SaveToFile(const std::string& fileName, const std::string& ext, const TLinearBitmap& bitmap)
{
  auto stream = OpenBufferedFile(fileName, true);
  SaveToStream(*stream, ext, bitmap);
  // Bytes still buffered are written here, where a failure can leave as an exception, which a
  // destructor must not throw.
  stream->Flush();
}

void TBitmapLoader::LoadFromStream(TBaseStream& stream, const std::string& ext, TLinearBitmap& bitmap)
{
  TTemporaryFile file(ext);
  {
    // The block closes the copy and restores the stream's strictness before LoadFromFile opens the
    // file by name.
    TFileStream copy(file.ReleaseHandle());
    // The copy asks for the full limit and a picture is normally shorter, which a strict stream
    // would treat as a failed read.
    TStrictOff strictOff(stream);
    // A stream holding exactly the limit still passes, because it is then at its end.
    stream.CopyTo(&copy, MaxTemporaryFileBytes);
    // Cutting the picture off at the limit would hand the handler a damaged file.
    if (!stream.EndOfStream())
      RaiseInOutError("Picture data is larger than %d bytes", {std::to_string(MaxTemporaryFileBytes)});
  }
  LoadFromFile(file.Name(), ext, bitmap);
}

void TBitmapLoader::SaveToStream(TBaseStream& stream, const std::string& ext, const TLinearBitmap& bitmap)
{
  // Only the name is needed: the descriptor is closed at once, and the empty file keeps the name
  // taken until SaveToFile writes to it.
  TTemporaryFile file(ext);
  ::close(file.ReleaseHandle());
  SaveToFile(file.Name(), ext, bitmap);
  TFileStream saved(file.Name(), fmRead);
  stream.CopyFrom(saved);
}

void TBitmapLoaders::Add(std::unique_ptr<TBitmapLoader> handler)
{
  // Position is priority, as both Find methods stop at the first match. The pointer must not be
  // null, since the look-ups dereference it.
  handlers_.push_back(std::move(handler));
}

TBitmapLoader& TBitmapLoaders::FindLoader(const std::string& ext) const
{
  const std::string upper = UpperCase(ext);
  // The returned reference stays valid when more handlers are added: a growing vector moves the
  // owning pointers, not the handlers.
  for (const auto& handler : handlers_)
    if (handler->CanLoad(upper)) return *handler;
  throw EUnsupportedFileFormat(LookupString("Unsupported file format") + ": " + upper);
}

TBitmapLoader& TBitmapLoaders::FindSaver(const std::string& ext) const
{
  const std::string upper = UpperCase(ext);
  for (const auto& handler : handlers_)
    if (handler->CanSave(upper)) return *handler;
  throw EUnsupportedFileFormat(LookupString("Unsupported file format") + ": " + upper);
}

namespace {

std::vector<std::string> SortedPairs(const std::vector<std::string>& filters)
{
  std::vector<std::string> pairs;
  for (const std::string& filter : filters)
    for (std::string& pair : SplitFilterPairs(filter)) pairs.push_back(std::move(pair));
  // Pairs from all handlers are sorted together, so one handler's formats may end up apart; pairs
  // equal but for case keep registration order.
  std::stable_sort(pairs.begin(), pairs.end(),
                   [](const std::string& a, const std::string& b) { return LowerCase(a) < LowerCase(b); });
  return pairs;
}

} // namespace

std::string TBitmapLoaders::GetSaveFilter() const
{
  std::vector<std::string> filters;
  // A handler with an empty filter adds no pair, so it leaves no stray bar in the joined text.
  for (const auto& handler : handlers_) filters.push_back(handler->GetSaveFilter());
  std::string joined;
  for (const std::string& pair : SortedPairs(filters)) joined += (joined.empty() ? "" : "|") + pair;
  return joined;
}

std::string TBitmapLoaders::GetLoadFilter() const
{
  std::vector<std::string> filters;
  for (const auto& handler : handlers_) filters.push_back(handler->GetLoadFilter());
  std::string joined;
  for (const std::string& pair : SortedPairs(filters)) joined += pair + "|";
  const std::string patterns = CollectPatterns(joined);
  // With only the bitmap handler and untranslated text this gives "*.bmp)|*.bmp|Windows bitmap
  // (*.bmp)|*.bmp|"; the first part closes the bracket the caller opened.
  return patterns + ")|" + patterns + "|" + joined;
}

TBitmapLoaders& BitmapLoaders()
{
  // The lambda runs once, guarded by static initialisation; if creating a handler throws, the next
  // call starts over with an empty registry.
  static TBitmapLoaders registry = [] {
    TBitmapLoaders builtIn;
    // The plug-ins come first, so that a plug-in's format takes precedence over a built-in one.
    builtIn.Add(CreateRegisteredImageDLLLoader());
    builtIn.Add(std::make_unique<TWMFLoader>());
    builtIn.Add(CreateRegisteredPngLoader());
    builtIn.Add(std::make_unique<TBMPLoader>());
    builtIn.Add(std::make_unique<TJPEGLoader>());
    builtIn.Add(std::make_unique<TPCXLoader>());
    builtIn.Add(std::make_unique<TICOLoader>());
    builtIn.Add(std::make_unique<TGIFLoader>());
    return builtIn;
  }();
  return registry;
}

} // namespace vt
