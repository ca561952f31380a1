// The registry of picture-format handlers. A handler reads and writes TLinearBitmap in one or more file
// formats, chosen by file extension; the registry asks the handlers in registration order and builds the
// filter texts of the open and save dialogs from theirs.
//
// A handler overrides either the stream pair (LoadFromStream/SaveToStream) or the file pair; the base class
// bridges the other one, through a file stream or through a temporary file.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vt {

class TBaseStream;
class TLinearBitmap;

// The most bytes the temporary-file bridge copies out of a stream.
constexpr int64_t MaxTemporaryFileBytes = 104857600;

class TBitmapLoader {
public:
  virtual ~TBitmapLoader() = default;

  // Extensions are upper case without the dot. The base answers by searching the filter texts.
  virtual bool CanLoad(const std::string& ext) const;
  virtual bool CanSave(const std::string& ext) const;
  // Dialog filter pairs "description|pattern|description|pattern"; empty here.
  virtual std::string GetLoadFilter() const;
  // The load filter here.
  virtual std::string GetSaveFilter() const;
  // The base copies the stream into a temporary file and calls LoadFromFile on it.
  virtual void LoadFromStream(TBaseStream& stream, const std::string& ext, TLinearBitmap& bitmap);
  // The base saves into a temporary file with SaveToFile and appends the file to the stream.
  virtual void SaveToStream(TBaseStream& stream, const std::string& ext, const TLinearBitmap& bitmap);
  // The base opens the file for reading and calls LoadFromStream.
  virtual void LoadFromFile(const std::string& fileName, const std::string& ext, TLinearBitmap& bitmap);
  // The base creates the file and calls SaveToStream.
  virtual void SaveToFile(const std::string& fileName, const std::string& ext, const TLinearBitmap& bitmap);

protected:
  // For handlers with a fixed list of upper-case extensions.
  static bool ExtensionIn(const std::string& ext, std::initializer_list<std::string_view> list);
};

class TBitmapLoaders {
public:
  void Add(std::unique_ptr<TBitmapLoader> handler);
  // The first handler, in registration order, that loads (saves) the extension; raises
  // EUnsupportedFileFormat "Unsupported file format: EXT" when there is none.
  TBitmapLoader& FindLoader(const std::string& ext) const;
  TBitmapLoader& FindSaver(const std::string& ext) const;
  // Every handler's save pairs, sorted without regard to case, joined with "|".
  std::string GetSaveFilter() const;
  // "patterns)|patterns|" and every load pair, sorted, each followed by "|": the caller puts its title and
  // " (" in front, so that the first entry offers every supported picture.
  std::string GetLoadFilter() const;

private:
  std::vector<std::unique_ptr<TBitmapLoader>> handlers_;
};

// The process-wide registry, filled with the built-in handlers on first use (thread-safe), the plug-in
// handler (imaging/ImageDLLLoader.h) first. Plug-ins join that handler at program start, before any worker
// thread runs; afterwards the registry is only read.
TBitmapLoaders& BitmapLoaders();

// The upper-case text after the last "." of the name, when that "." comes after every "\" and ":" in it
// (and after every "/", the folder separator here); otherwise empty.
std::string ExtractExtension(const std::string& fileName);

std::string UpperCase(std::string text);

} // namespace vt
