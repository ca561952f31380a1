/*
 * Converts case one byte at a time: a range test with a shift of 0x20 for the regular letters, two
 * parallel tables for the irregular pairs. The string functions copy their text and run the byte
 * functions over the copy, so the length stays the same.
 */
#include "spell/WordCase.h"

namespace vt {

namespace {

// The capitals of the 0x80-0x9F block and their small letters.
constexpr unsigned char HighCapitals[] = {0x8A, 0x8C, 0x8E, 0x9F};
// Must keep the order of HighCapitals, since a pair is found by equal index. 0xFF needs an entry
// because 0xFF - 0x20 is 0xDF, not its capital 0x9F.
constexpr unsigned char HighSmalls[] = {0x9A, 0x9C, 0x9E, 0xFF};

constexpr unsigned char Multiplication = 0xD7;
constexpr unsigned char Division = 0xF7;

bool IsLatin1Capital(unsigned char c) { return c >= 0xC0 && c <= 0xDE && c != Multiplication; }
bool IsLatin1Small(unsigned char c) { return c >= 0xE0 && c <= 0xFE && c != Division; }

} // namespace

unsigned char UpperCp1252(unsigned char c)
{
  if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 0x20);
  if (IsLatin1Small(c)) return static_cast<unsigned char>(c - 0x20);
  for (int i = 0; i < 4; ++i)
    if (HighSmalls[i] == c) return HighCapitals[i];
  return c;
}

unsigned char LowerCp1252(unsigned char c)
{
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 0x20);
  if (IsLatin1Capital(c)) return static_cast<unsigned char>(c + 0x20);
  for (int i = 0; i < 4; ++i)
    if (HighCapitals[i] == c) return HighSmalls[i];
  return c;
}

std::string UpperCp1252(std::string_view text)
{
  std::string result(text);
  for (char& c : result) c = static_cast<char>(UpperCp1252(static_cast<unsigned char>(c)));
  return result;
}

std::string LowerCp1252(std::string_view text)
{
  std::string result(text);
  for (char& c : result) c = static_cast<char>(LowerCp1252(static_cast<unsigned char>(c)));
  return result;
}

bool IsLowerLetterCp1252(unsigned char c)
{
  constexpr unsigned char SmallF = 0x83, Micro = 0xB5, SharpS = 0xDF;
  // These three come back unchanged from UpperCp1252, so the comparison alone would miss them.
  return UpperCp1252(c) != c || c == SmallF || c == Micro || c == SharpS;
}

} // namespace vt
