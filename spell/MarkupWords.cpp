/*
 * Splits marked-up text into words and decides which of them are worth looking up. NextTextWord
 * keeps no state: the caller passes the Next of one word as the start for the following call, and
 * AfterCode steps over the markup codes between words.
 */
#include "spell/MarkupWords.h"

#include "spell/WordCase.h"

#include <algorithm>
#include <array>

namespace vt {

namespace {

constexpr std::array<bool, 256> SeparatorTable()
{
  std::array<bool, 256> table{};
  const auto mark = [&](int from, int to) {
    for (int c = from; c <= to; ++c) table[static_cast<size_t>(c)] = true;
  };
  // The gaps left in the ASCII part are 48-57, 65-90 and 97-122: the digits and the two runs of
  // letters.
  mark(0, 47);
  mark(58, 64);
  mark(91, 96);
  mark(123, 137);
  mark(139, 139);
  mark(145, 153);
  mark(155, 155);
  mark(163, 191);
  mark(215, 215);
  mark(247, 247);
  return table;
}

constexpr std::array<bool, 256> Separators = SeparatorTable();

bool IsSeparator(char c) { return Separators[static_cast<unsigned char>(c)]; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Where the scan goes on after the code whose backslash stands at i.
size_t AfterCode(std::string_view text, size_t i)
{
  if (i + 1 >= text.size()) return text.size();
  const char code = text[i + 1];
  if (code == '"') {
    const size_t close = text.find('"', i + 2);
    return close == std::string_view::npos ? text.size() : close + 1;
  }
  if (IsDigit(code)) {
    size_t j = i + 1;
    while (j < text.size() && IsDigit(text[j])) ++j;
    return j;
  }
  if (code == 'S') {
    const size_t end = text.find("\\s", i + 2);
    return end == std::string_view::npos ? text.size() : end + 2;
  }
  return i + 2;
}

} // namespace

std::optional<TTextWord> NextTextWord(std::string_view text, size_t from)
{
  size_t i = from;
  std::optional<size_t> start;
  while (i < text.size()) {
    const char c = text[i];
    // The backslash is a separator in the table too, so it has to be tested first or its code
    // would be read as text.
    if (c == '\\') {
      // Next stays on the backslash, so the following call steps over the code. In "ab\12cd" the
      // first word has Next 2, and the second starts at 5.
      if (start) return TTextWord{*start, i - *start, i};
      i = AfterCode(text, i);
    } else if (IsSeparator(c)) {
      if (start) return TTextWord{*start, i - *start, i + 1};
      ++i;
    } else {
      if (!start) start = i;
      ++i;
    }
  }
  if (start) return TTextWord{*start, text.size() - *start, text.size()};
  return std::nullopt;
}

bool NeedsLookUp(std::string_view word, bool skipSymbols)
{
  // all_of is true for an empty range, so an empty word is turned away here.
  if (std::all_of(word.begin(), word.end(), IsDigit)) return false;
  if (!skipSymbols) return true;
  if (word.size() < 2 || std::any_of(word.begin(), word.end(), IsDigit)) return false;
  return std::all_of(word.begin() + 1, word.end(),
                     [](char c) { return IsLowerLetterCp1252(static_cast<unsigned char>(c)); });
}

} // namespace vt
