/*
 * Runs the spell check against one loaded dictionary, which is either a word list held in words_
 * or a system dictionary held in system_; a non-null system_ decides which one answers.
 * LoadDictionary has to come first, since it fills the words, the user's words and the names that
 * the other methods rely on. Words the user adds go both to the active dictionary and to
 * userWords_, which SaveUserDictionary writes out.
 */
#include "spell/SpellCheck.h"

#include "foundation/Errors.h"
#include "foundation/TextFormat.h"
#include "spell/HunspellDictionary.h"
#include "spell/Soundex.h"
#include "spell/WordCase.h"
#include "spell/WordList.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <unordered_set>

namespace vt {

namespace fs = std::filesystem;

namespace {

std::string UserFileName(const std::string& userName) { return userName + ".user.dic"; }

bool FileExists(const fs::path& path)
{
  std::error_code error;
  return fs::exists(path, error);
}

// The user's words so far: the user folder's file, or the one beside the word list.
std::vector<std::string> ReadUserWords(const TDictionaryFolders& folders, const TDictionaryEntry& entry)
{
  const std::string fileName = UserFileName(entry.UserName);
  fs::path file = fs::path(folders.User) / fileName;
  if (folders.User.empty() || !FileExists(file)) file = fs::path(entry.WordFile).parent_path() / fileName;
  if (!FileExists(file)) return {};
  std::vector<std::string> unique;
  std::unordered_set<std::string> seen;
  for (const std::string& word : ReadWordListFile(file.string())) {
    std::string lower = LowerCp1252(word);
    // Duplicates are judged after lower-casing, so "Foo" and "foo" leave one entry, at the place
    // of the first.
    if (seen.insert(lower).second) unique.push_back(std::move(lower));
  }
  return unique;
}

} // namespace

TSynSpellCheck::TSynSpellCheck(TDictionaryFolders folders) : folders_(std::move(folders)) {}

// Defined here because the header only declares THunspellDictionary, and unique_ptr needs the full
// type to delete it.
TSynSpellCheck::~TSynSpellCheck() = default;

std::vector<TDictionaryEntry> TSynSpellCheck::GetDictionaryList() const { return ListDictionaries(folders_); }

void TSynSpellCheck::LoadDictionary(const std::string& name)
{
  // entry points into this vector, so it has to live until the names are copied at the end.
  const std::vector<TDictionaryEntry> entries = GetDictionaryList();
  const auto entry = std::find_if(entries.begin(), entries.end(), [&](const TDictionaryEntry& e) { return e.Name == name; });
  if (entry == entries.end()) {
    throw Exception(FormatText(LookupString("The dictionary %s is not installed"), {name}));
  }
  // Everything is read before anything changes, so a failure keeps the dictionary that was loaded.
  std::vector<std::string> listed;
  std::unique_ptr<THunspellDictionary> system;
  if (entry->Kind == TDictionaryKind::WordList) {
    listed = ReadWordListFile(entry->WordFile);
  } else {
    system = std::make_unique<THunspellDictionary>(entry->AffixFile, entry->WordFile);
  }
  std::vector<std::string> userWords = ReadUserWords(folders_, *entry);
  TWordListDictionary words;
  if (system) {
    for (const std::string& word : userWords) system->Add(word);
  } else {
    // Sorted once, with the user's words among the list's.
    listed.insert(listed.end(), userWords.begin(), userWords.end());
    words.Assign(std::move(listed));
  }

  words_ = std::move(words);
  system_ = std::move(system);
  // The set copies the words before the next line moves them away; in the other order it would be
  // built from a vector already emptied.
  userSet_ = std::unordered_set<std::string>(userWords.begin(), userWords.end());
  userWords_ = std::move(userWords);
  dictionary_ = entry->Name;
  userName_ = entry->UserName;
  skipList_.clear();
  modified_ = false;
}

bool TSynSpellCheck::CheckWord(std::string_view word) const
{
  if (system_) {
    // The set holds lower-cased words, so it finds a user's word however its letters are cased,
    // and also one that the dictionary's character set could not take.
    return system_->Contains(word) || userSet_.contains(LowerCp1252(word));
  }
  return words_.Contains(LowerCp1252(word));
}

bool TSynSpellCheck::IsIgnored(std::string_view word) const { return skipList_.contains(LowerCp1252(word)); }

void TSynSpellCheck::IgnoreWord(std::string_view word)
{
  const std::string lower = LowerCp1252(TrimmedBlanks(word));
  if (!lower.empty()) skipList_.insert(lower);
}

void TSynSpellCheck::AddWord(std::string_view word)
{
  const std::string lower = LowerCp1252(TrimmedBlanks(word));
  // Before the first load there is no dictionary for the word to belong to, so nothing is added.
  if (lower.empty() || dictionary_.empty()) return;
  // A word already in the user dictionary ends here, so modified_ does not ask for a save that
  // would change nothing.
  if (!userSet_.insert(lower).second) return;
  userWords_.push_back(lower);
  if (system_) {
    system_->Add(lower);
  } else {
    words_.Add(lower);
  }
  modified_ = true;
}

std::vector<std::string> TSynSpellCheck::GetSuggestions(std::string_view word) const
{
  if (system_) return system_->Suggestions(word);
  return words_.Suggestions(word, SoundexLength);
}

std::string TSynSpellCheck::UserDictionaryFile() const
{
  if (userName_.empty() || folders_.User.empty()) return {};
  // Names the file in the user folder even when the words were read from beside the word list, so
  // the first save creates a copy there.
  return (fs::path(folders_.User) / UserFileName(userName_)).string();
}

void TSynSpellCheck::SaveUserDictionary()
{
  const std::string file = UserDictionaryFile();
  if (file.empty()) throw EInOutError(LookupString("There is no folder for the user dictionary"));
  WriteWordListFile(file, userWords_);
  // Reached only when the write did not raise, so a failed save leaves the words marked as
  // unsaved.
  modified_ = false;
}

} // namespace vt
