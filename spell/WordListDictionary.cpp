/*
 * Keeps words_ sorted, unique and in lower case, with first_ holding the offset where the words of
 * each first byte begin. Assign rebuilds both, Add updates both in place, and the look-ups rely on
 * the two agreeing.
 */
#include "spell/WordListDictionary.h"

#include "spell/Soundex.h"
#include "spell/WordCase.h"

#include <algorithm>

namespace vt {

namespace {

unsigned char FirstByte(std::string_view word) { return static_cast<unsigned char>(word.front()); }

size_t LengthDifference(size_t a, size_t b) { return a > b ? a - b : b - a; }

} // namespace

std::string CasedLike(std::string_view word, std::string_view dictionaryWord)
{
  if (word.empty() || dictionaryWord.empty()) return std::string(dictionaryWord);
  // True when no byte has a capital to change to, so "A" and "123" count as all capitals too.
  if (UpperCp1252(word) == word) return UpperCp1252(dictionaryWord);
  std::string cased(dictionaryWord);
  const auto first = static_cast<unsigned char>(word.front());
  // The second test leaves out bytes without case, such as digits.
  if (UpperCp1252(first) == first && LowerCp1252(first) != first) {
    cased.front() = static_cast<char>(UpperCp1252(static_cast<unsigned char>(cased.front())));
  }
  return cased;
}

void TWordListDictionary::Assign(std::vector<std::string> words)
{
  for (std::string& word : words) word = LowerCp1252(word);
  // Empty words must go before Index, because FirstByte reads front().
  std::erase_if(words, [](const std::string& word) { return word.empty(); });
  std::sort(words.begin(), words.end());
  words.erase(std::unique(words.begin(), words.end()), words.end());
  words_ = std::move(words);
  Index();
}

bool TWordListDictionary::Add(std::string_view word)
{
  const std::string lower = LowerCp1252(word);
  if (lower.empty()) return false;
  const auto at = std::lower_bound(words_.begin(), words_.end(), lower);
  if (at != words_.end() && *at == lower) return false;
  words_.insert(at, lower);
  // Offsets after the new word's first byte move up by one: adding "bee" raises first_['c'] to
  // first_[256], while first_['b'] stays.
  for (size_t i = FirstByte(lower) + 1u; i < first_.size(); ++i) ++first_[i];
  return true;
}

// One pass suffices because std::string sorts by unsigned byte values, the order in which first
// counts up. A byte without words gets an empty range.
void TWordListDictionary::Index()
{
  size_t next = 0;
  for (size_t first = 0; first < 256; ++first) {
    first_[first] = static_cast<uint32_t>(next);
    while (next < words_.size() && FirstByte(words_[next]) == first) ++next;
  }
  first_[256] = static_cast<uint32_t>(words_.size());
}

bool TWordListDictionary::Contains(std::string_view lowerWord) const
{
  if (lowerWord.empty()) return false;
  const auto [begin, end] = RangeOf(FirstByte(lowerWord));
  return std::binary_search(words_.begin() + begin, words_.begin() + end, lowerWord);
}

std::vector<std::string> TWordListDictionary::Suggestions(std::string_view word, int codeLength) const
{
  std::vector<std::string> found;
  if (word.empty()) return found;
  const std::string code = SoundexCode(word, codeLength);
  // Stored words are in lower case, so all those whose code starts like word's share this first byte.
  const auto [begin, end] = RangeOf(LowerCp1252(FirstByte(word)));
  for (size_t i = begin; i < end; ++i) {
    const std::string& candidate = words_[i];
    if (LengthDifference(candidate.size(), word.size()) <= 1 && SoundexCode(candidate, codeLength) == code) {
      found.push_back(CasedLike(word, candidate));
    }
  }
  return found;
}

} // namespace vt
