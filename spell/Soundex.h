// The sound code that finds suggestions: words that sound alike share it.
//
// The code starts with the word's first character in upper case. Each following consonant adds the digit
// of its group (B F P V 1; C G J K Q S X Z 2; D T 3; L 4; M N 5; R 6) unless the character before it had
// the same digit. Vowels, Y and every other character have no digit and separate equal digits: in
// "Tymczak" (T522) the K after the A repeats the digit of C-Z. H and W are transparent: in "Ashcraft"
// (A261) the C after S-H is dropped. The code stops at `length` characters and is padded with "0".
#pragma once

#include <string>
#include <string_view>

namespace vt {

// The code length the suggestions use.
inline constexpr int SoundexLength = 4;

// word is Windows-1252; an empty word has an empty code.
std::string SoundexCode(std::string_view word, int length = SoundexLength);

} // namespace vt
