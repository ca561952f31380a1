#include "spell/DictionaryList.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <system_error>

namespace vt {

namespace fs = std::filesystem;

namespace {

// File names are compared as the system that made these files did: without regard to case.
std::string AsciiLower(std::string text)
{
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 0x20);
  return text;
}

std::string Capitalised(std::string text)
{
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 0x20);
  return text;
}

bool IsRegularFile(const fs::path& path)
{
  std::error_code error;
  return fs::is_regular_file(path, error);
}

// The regular files of a folder (symbolic links followed); none when it cannot be read.
std::vector<fs::path> FilesOf(const std::string& folder)
{
  std::vector<fs::path> files;
  if (folder.empty()) return files;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (IsRegularFile(it->path())) files.push_back(it->path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

bool HasDicExtension(const std::string& fileName)
{
  return fileName.size() > 4 && AsciiLower(fileName.substr(fileName.size() - 4)) == ".dic";
}

// The affix file beside a .dic file, when there is one.
fs::path AffixFileOf(const fs::path& wordFile)
{
  fs::path affix = wordFile;
  affix.replace_extension(".aff");
  return IsRegularFile(affix) ? affix : fs::path();
}

struct TCollected {
  std::map<std::string, TDictionaryEntry> WordLists;   // by listed name
  std::map<std::string, std::string> WordListKeys;     // listed name -> lower-cased file name in use
  std::map<std::string, TDictionaryEntry> Hunspell;    // by name
};

void CollectHunspell(TCollected& found, const fs::path& wordFile, const fs::path& affixFile)
{
  const std::string name = wordFile.stem().string();
  if (name.empty()) return;
  found.Hunspell.try_emplace(name, TDictionaryEntry{name, TDictionaryKind::Hunspell, wordFile.string(),
                                                    affixFile.string(), name});
}

void CollectWordList(TCollected& found, const fs::path& wordFile)
{
  const std::string fileName = wordFile.filename().string();
  const std::string lower = AsciiLower(fileName);
  if (lower.find(".user.") != std::string::npos) return;
  const std::string language = fileName.substr(0, fileName.find('.'));
  if (language.empty()) return;
  const std::string listed = Capitalised(language);
  // The latest version: the lower-cased file name that sorts last; on a tie the earlier folder's file.
  const auto known = found.WordListKeys.find(listed);
  if (known != found.WordListKeys.end() && lower <= known->second) return;
  found.WordListKeys[listed] = lower;
  found.WordLists[listed] = TDictionaryEntry{listed, TDictionaryKind::WordList, wordFile.string(), {}, language};
}

} // namespace

bool IsWordListFileName(const std::string& fileName)
{
  // "*.?-?-?.dic": at least ".X-Y-Z.dic" after the language.
  const size_t n = fileName.size();
  return n >= 10 && HasDicExtension(fileName) && fileName[n - 10] == '.' && fileName[n - 8] == '-' &&
         fileName[n - 6] == '-';
}

std::vector<TDictionaryEntry> ListDictionaries(const TDictionaryFolders& folders)
{
  TCollected found;
  for (const std::string& folder : folders.WordLists) {
    for (const fs::path& file : FilesOf(folder)) {
      const std::string fileName = file.filename().string();
      if (!HasDicExtension(fileName)) continue;
      if (const fs::path affix = AffixFileOf(file); !affix.empty()) {
        CollectHunspell(found, file, affix);
      } else if (IsWordListFileName(fileName)) {
        CollectWordList(found, file);
      }
    }
  }
  for (const std::string& folder : folders.System) {
    for (const fs::path& file : FilesOf(folder)) {
      if (!HasDicExtension(file.filename().string())) continue;
      if (const fs::path affix = AffixFileOf(file); !affix.empty()) CollectHunspell(found, file, affix);
    }
  }

  std::vector<TDictionaryEntry> entries;
  for (auto& [name, entry] : found.WordLists) entries.push_back(std::move(entry));
  for (auto& [name, entry] : found.Hunspell) {
    if (!found.WordLists.contains(name)) entries.push_back(std::move(entry));
  }
  std::sort(entries.begin(), entries.end(), [](const TDictionaryEntry& a, const TDictionaryEntry& b) {
    const std::string la = AsciiLower(a.Name), lb = AsciiLower(b.Name);
    return la != lb ? la < lb : a.Name < b.Name;
  });
  return entries;
}

} // namespace vt
