// The words of a marked-up object text, as the spell check visits them, and which of them it looks up.
//
// A word is a run of bytes that are not separators: separators are the ASCII characters other than
// letters and digits, and in the upper half the quotes, dashes, bullets, currency signs and other signs of
// Windows-1252 (0x80-0x89, 0x8B, 0x91-0x99, 0x9B, 0xA3-0xBF, 0xD7, 0xF7); accented letters belong to
// words. A backslash ends the word before it and starts a markup code, which is stepped over:
//   \"name"   up to the closing quote (a font name);
//   \12       all the digits (a font size);
//   \S ... \s everything up to and including the next "\s": text in the symbol font is never checked,
//             and without a "\s" the rest of the text is skipped;
//   any other code just its one letter, so the text after \A (a link) and \N (a note) is checked too.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace vt {

struct TTextWord {
  size_t Start = 0;
  size_t Length = 0;
  // Where the scan goes on after this word: the next call starts here. A caller that replaces the word
  // moves it by the change in length.
  size_t Next = 0;
};

// The first word at or after from; none when the rest of the text has none.
std::optional<TTextWord> NextTextWord(std::string_view text, size_t from);

// Whether the spell check looks the word up at all. Empty words and words made of digits pass unseen;
// with skipSymbols so do words of fewer than two characters, words with a digit, and words with a
// character after the first that is not a small letter (capitals inside a word: "NASA", "iPod").
bool NeedsLookUp(std::string_view word, bool skipSymbols);

} // namespace vt
