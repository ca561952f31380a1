// Conversion between the stored 8-bit strings (Windows-1252) and the UTF-8 used by the rest of the program.
// Stored strings are kept as the bytes that were read; they are converted only where they meet Unicode.
#pragma once

#include <string>
#include <string_view>

namespace vt {

// Every byte maps to a character; the five bytes 1252 leaves undefined map to the C1 controls of the same value.
std::string Cp1252ToUtf8(std::string_view bytes);

// Characters without a Windows-1252 byte become '?'; malformed UTF-8 sequences become '?' too.
std::string Utf8ToCp1252(std::string_view text);

// Appends one Unicode code point in UTF-8.
void AppendUtf8(std::string& out, char32_t codePoint);

// The Unicode code point of one Windows-1252 byte.
char32_t Cp1252ToUnicode(unsigned char byte);

// The Windows-1252 byte of one Unicode code point; '?' for a character without one.
char UnicodeToCp1252(char32_t codePoint);
// Whether the code page has a byte for the character.
bool IsCp1252Character(char32_t codePoint);

} // namespace vt
