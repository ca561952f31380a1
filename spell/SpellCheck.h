// TSynSpellCheck, the spell-check engine: the installed dictionaries, the one loaded, the user's own
// words for it, and the words to ignore for the rest of the run.
//
// Words are Windows-1252 bytes, as the documents hold them.
//
// A word list is checked in lower case: its words are kept lower-cased (TWordListDictionary), and the
// suggestions are the words that sound alike (sound code of SoundexLength characters) and differ in
// length by at most one. A system dictionary checks and suggests through libhunspell, which knows the
// language's own rules of case and its proper nouns, so it is given the word as written.
//
// The user dictionary of a language is NAME.user.dic (DictionaryList.h). It is read from the user folder
// or, where there is none yet, from beside the word list (a dictionary folder of older installations);
// it is written only to the user folder, which the user can always write, unlike a shared dictionary
// folder. Writing it raises on failure and keeps Modified set, so that no added word is lost silently.
#pragma once

#include "spell/DictionaryList.h"
#include "spell/WordListDictionary.h"

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace vt {

class THunspellDictionary;

class TSynSpellCheck {
public:
  explicit TSynSpellCheck(TDictionaryFolders folders);
  ~TSynSpellCheck();

  const TDictionaryFolders& DictionaryFolders() const { return folders_; }
  // The listed name of the loaded dictionary; empty before the first load.
  const std::string& Dictionary() const { return dictionary_; }
  // The user dictionary has words that are not written yet.
  bool Modified() const { return modified_; }

  // The dictionaries found in the folders now (DictionaryList.h), sorted.
  std::vector<TDictionaryEntry> GetDictionaryList() const;
  // Loads the dictionary of that listed name: its words, then the user's words for it, and empties the
  // skip list. Raises when a file cannot be read or the name is not installed; the dictionary loaded
  // before stays loaded then.
  void LoadDictionary(const std::string& name);

  // Whether the dictionary or the user dictionary knows the word.
  bool CheckWord(std::string_view word) const;
  bool IsIgnored(std::string_view word) const;
  // The word (blanks trimmed, lower-cased) is ignored until another dictionary is loaded.
  void IgnoreWord(std::string_view word);
  // The word (blanks trimmed, lower-cased) joins the user dictionary unless it is there already.
  void AddWord(std::string_view word);
  std::vector<std::string> GetSuggestions(std::string_view word) const;
  // Writes the user's words (UserDictionaryFile()) and clears Modified; raises on failure.
  void SaveUserDictionary();

  // Where the loaded dictionary's user words are written.
  std::string UserDictionaryFile() const;

private:
  TDictionaryFolders folders_;
  std::string dictionary_;
  std::string userName_;
  TWordListDictionary words_;                  // a word list's words with the user's words among them
  std::unique_ptr<THunspellDictionary> system_;  // or a system dictionary
  std::vector<std::string> userWords_;         // in the order they were read or added
  std::unordered_set<std::string> userSet_;    // the same, to look them up
  std::set<std::string> skipList_;
  bool modified_ = false;
};

} // namespace vt
