/*
 * Turns a word into a short code of its first character and the digit groups of its later
 * consonants. GroupOf sorts the characters, and SoundexCode remembers the last group to drop
 * repeats.
 */
#include "spell/Soundex.h"

#include "spell/WordCase.h"

namespace vt {

namespace {

// H and W pass the previous code on; 0 stands for vowels, Y and everything without a group.
constexpr int Transparent = -1;

int GroupOf(unsigned char c)
{
  switch (UpperCp1252(c)) {
  case 'B': case 'F': case 'P': case 'V': return 1;
  case 'C': case 'G': case 'J': case 'K': case 'Q': case 'S': case 'X': case 'Z': return 2;
  case 'D': case 'T': return 3;
  case 'L': return 4;
  case 'M': case 'N': return 5;
  case 'R': return 6;
  case 'H': case 'W': return Transparent;
  default: return 0;
  }
}

} // namespace

std::string SoundexCode(std::string_view word, int length)
{
  if (word.empty() || length <= 0) return {};
  std::string code(1, static_cast<char>(UpperCp1252(static_cast<unsigned char>(word[0]))));
  // The first character's group counts as well: in "Pfister" the f repeats the 1 of P and is
  // dropped, which gives P236.
  int previous = GroupOf(static_cast<unsigned char>(word[0]));
  for (size_t i = 1; i < word.size() && static_cast<int>(code.size()) < length; ++i) {
    const int group = GroupOf(static_cast<unsigned char>(word[i]));
    if (group > 0 && group != previous) code += static_cast<char>('0' + group);
    if (group != Transparent) previous = group;
  }
  code.resize(static_cast<size_t>(length), '0');
  return code;
}

} // namespace vt
