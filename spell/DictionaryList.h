// Which dictionaries are installed, and where their files are.
//
// Two kinds of dictionary appear in one list:
//  - word lists, files named language + "." + a three-part version + ".dic" ("english.1-0-0.dic"), listed
//    as the language with its first letter in capitals ("English"). When a language has several
//    versions, the file whose lower-cased name sorts last is the one used. Files whose name contains
//    ".user." are user dictionaries, never listed.
//  - the system's dictionaries: an affix file NAME.aff beside a word file NAME.dic, listed as NAME
//    ("en_US"). A ".dic" file with an affix file beside it is always one of these, even when its name
//    looks like a word list's; the two readers never see each other's files.
//
// The folders are searched in order; the first folder wins a tie (the same file name twice), and a word
// list wins over a system dictionary of the same name. The entry keeps the real file names: on this
// system "english.1-0-0.dic" and "English.1-0-0.dic" are different files.
#pragma once

#include <string>
#include <vector>

namespace vt {

struct TDictionaryFolders {
  std::vector<std::string> WordLists;  // folders of word lists, and of system dictionaries users put there
  std::vector<std::string> System;     // folders of system dictionaries only
  std::string User;                    // where the user dictionaries are written
};

enum class TDictionaryKind { WordList, Hunspell };

struct TDictionaryEntry {
  std::string Name;       // as listed
  TDictionaryKind Kind = TDictionaryKind::WordList;
  std::string WordFile;   // the word list, or the system dictionary's .dic file
  std::string AffixFile;  // the system dictionary's .aff file
  // The user dictionary's name: the language part of the word list's file name (up to its first "."), or
  // the system dictionary's name; it is NAME.user.dic.
  std::string UserName;
};

// Sorted by name, ignoring case.
std::vector<TDictionaryEntry> ListDictionaries(const TDictionaryFolders& folders);

// Whether a file name has the form of a word list ("*.?-?-?.dic", the extension in any case).
bool IsWordListFileName(const std::string& fileName);

} // namespace vt
