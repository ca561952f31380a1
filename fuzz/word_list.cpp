// Word lists come from outside the program (any file named like one in a dictionary folder): the reader,
// then the dictionary built from what it accepted, a look-up and the sound-alike suggestions of a few of
// its own words and of the input's first line.
#include "foundation/Errors.h"
#include "spell/Soundex.h"
#include "spell/WordList.h"
#include "spell/WordListDictionary.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  const std::string_view content(reinterpret_cast<const char*>(data), size);
  try {
    std::vector<std::string> words = vt::ParseWordList(content, "fuzz.1-0-0.dic");
    const std::vector<std::string> probes(words.begin(), words.begin() + std::min<size_t>(words.size(), 4));
    vt::TWordListDictionary dictionary;
    dictionary.Assign(std::move(words));
    for (const std::string& word : probes) {
      (void)dictionary.Contains(word);
      (void)dictionary.Suggestions(word, vt::SoundexLength);
      dictionary.Add(word + "s");
    }
    (void)dictionary.Suggestions(content.substr(0, content.find('\n')), vt::SoundexLength);
  } catch (const vt::Exception&) {
  }
  return 0;
}
