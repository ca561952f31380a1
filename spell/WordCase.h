// Letter case of the 8-bit text that documents and word lists hold (Windows-1252).
//
// Besides A-Z the code page has accented capitals at 0xC0-0xDE (without the multiplication sign 0xD7),
// whose small letters lie 0x20 higher, and four pairs in its 0x80-0x9F block: Š/š, Œ/œ, Ž/ž and Ÿ/ÿ. A few
// small letters have no capital in the code page (ƒ, µ, ß); they stay as they are when upper-cased.
#pragma once

#include <string>
#include <string_view>

namespace vt {

unsigned char UpperCp1252(unsigned char c);
unsigned char LowerCp1252(unsigned char c);
std::string UpperCp1252(std::string_view text);
std::string LowerCp1252(std::string_view text);

// A small letter of the code page: one with a capital, or ƒ, µ, ß.
bool IsLowerLetterCp1252(unsigned char c);

} // namespace vt
