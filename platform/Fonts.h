// Fonts named as documents name them (Windows family names, Windows-1252 bytes) and the Symbol font.
//
// Documents ask for families such as "Arial" or "Times New Roman"; they resolve to metric-compatible
// families installed here (Liberation Sans, Liberation Serif, ...) through the font matcher. Linux has no
// font in the Symbol encoding, so text in the family "Symbol" is translated byte by byte to the Unicode
// characters the Symbol encoding places there and shown with a font that has those glyphs.
#pragma once

#include <string>
#include <string_view>

namespace vt {

// True for the family name "Symbol" (any letter case).
bool IsSymbolFont(std::string_view familyName);

// The Unicode character of a byte of the Symbol encoding. Bytes the encoding leaves empty become spaces;
// control bytes stay themselves.
char32_t SymbolToUnicode(unsigned char byte);

// The family the platform actually uses for a family name as stored in documents (UTF-8 result).
std::string ResolvedFontFamily(std::string_view familyName);

} // namespace vt
