// A dictionary of the system's spell checker (an affix file and a word file, as the desktop installs them
// under /usr/share/hunspell), through libhunspell. It is read-only: words the user adds are kept by the
// spell check's user dictionary and given to the loaded dictionary only for this run.
//
// Its files are in the character set the affix file names; the texts checked here are Windows-1252, so
// every word is converted on the way in and every suggestion on the way out (one the code page cannot
// hold is left out). A word the dictionary's character set cannot hold is not in the dictionary.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vt {

// The largest affix or word file handed to the library.
inline constexpr long long MaxHunspellFileBytes = 64ll << 20;

class THunspellDictionary {
public:
  // Raises when a file is missing, is no regular file or is too large, or when the dictionary's
  // character set is not known.
  THunspellDictionary(const std::string& affixFile, const std::string& wordFile);
  ~THunspellDictionary();

  bool Contains(std::string_view word) const;
  std::vector<std::string> Suggestions(std::string_view word) const;
  // Known as a word until the dictionary is unloaded.
  void Add(std::string_view word);

private:
  struct TImpl;
  std::unique_ptr<TImpl> impl_;
};

} // namespace vt
