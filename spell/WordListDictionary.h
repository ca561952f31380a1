// The words of a word list in memory: sorted by their bytes and indexed by their first byte, so that a
// look-up is a binary search within the words of one first character, and the suggestions compare sound
// codes only there (a word's sound code starts with its first character).
//
// Words are stored in lower case: the spell check compares the lower-cased word it checks.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vt {

class TWordListDictionary {
public:
  // Replaces the words: each lower-cased, then sorted, duplicates dropped, and indexed.
  void Assign(std::vector<std::string> words);
  // Adds a word (lower-cased) at its place; false when it was there already.
  bool Add(std::string_view word);

  bool Contains(std::string_view lowerWord) const;
  // The words with word's sound code (of codeLength characters) whose length differs from word's by at
  // most 1, in dictionary order, each cased like word: all capitals for an all-capital word, else with a
  // capital first letter when word starts with one.
  std::vector<std::string> Suggestions(std::string_view word, int codeLength) const;

  int Count() const { return static_cast<int>(words_.size()); }

private:
  // The words starting with first: [first_[first], first_[first + 1]).
  std::pair<size_t, size_t> RangeOf(unsigned char first) const { return {first_[first], first_[first + 1u]}; }
  void Index();

  std::vector<std::string> words_;
  std::array<uint32_t, 257> first_{};
};

// word's casing given to a dictionary word (see Suggestions).
std::string CasedLike(std::string_view word, std::string_view dictionaryWord);

} // namespace vt
