// The inline markup of object texts. A text is one string of 8-bit characters in which a backslash starts a
// code; the character after it says what the code does:
//
//   B b  I i  U u      bold, italic, underline on / off
//   O o                overline start / end (an "o" without an open overline shows a bullet)
//   H  L  h l          superscript, subscript, end of either
//   S  s  "name"       Symbol font, back to the default font, the named font up to the closing quote
//   1..3 digits        font size in points
//   C + six hex digits colour RRGGBB
//   n  _               line break, separator line
//   p  c  P            page number, page count, page title
//   A  N               end of the visible text: the rest is a link target (A) or a popup note (N)
//   .  +  *  '         middle dot, plus-minus, multiplication sign, degree sign
//   # = ~ > < / - \xA7 diamond, not equal, almost equal, greater or equal, less or equal, square root,
//                      division sign, infinity (from the Symbol font)
//   anything else      the character itself, so "\\" shows one backslash
//
// Markup never fails: a missing closing quote takes the rest of the text as the font name, an unparsable
// colour is black, and a code cut off at the end of the text takes only what is there.
//
// TMarkupReader splits a text into items (runs of plain characters and codes with their arguments); the
// layout executes them, StripMarkup keeps only the plain characters. The hint scan and the conversion of old
// superscript codes look at backslash pairs only, as the stored texts were written for.
#pragma once

#include "platform/Canvas.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vt {

enum class TMarkupKind : uint8_t {
  Text,      // plain characters: Text
  Literal,   // a character shown in the current font: Text is the character, Code the code letter
  Symbol,    // a character of the Symbol font: Text is its byte there
  Switch,    // a code without arguments: Code
  FontSize,  // Size in points
  FontName,  // Text is the name
  Color,     // Color, red in the low byte
  End,       // A or N (Code): Text is the rest of the text, which is not shown
};

struct TMarkupItem {
  TMarkupKind Kind = TMarkupKind::Text;
  char Code = 0;  // the character after the backslash; 0 for plain text
  std::string_view Text;
  int32_t Size = 0;
  TColor Color = clBlack;
};

// Reads the items of a text one at a time. The views in the items point into the text (or into static
// storage for the characters codes stand for), so the text must outlive them.
class TMarkupReader {
public:
  explicit TMarkupReader(std::string_view text) : text_(text) {}
  // The next item; false at the end of the text and after an End item.
  bool Next(TMarkupItem& item);

private:
  void ReadCode(TMarkupItem& item);

  std::string_view text_;
  size_t pos_ = 0;
  bool ended_ = false;
};

// The plain text without codes: for names and for the text search. An escaped backslash leaves one
// backslash; every other code, with its arguments, leaves nothing; A and N drop the rest of the text.
std::string StripMarkup(std::string_view text);

// The link target (Kind 'A') or popup note ('N') of a text: everything after the first backslash pair
// "\A" or "\N" that does not end the text. Backslash pairs are looked at from the start, two characters at
// a time, so "\\A" is an escaped backslash followed by A.
struct TMarkupHint {
  char Kind = 0;  // 0 when the text has none
  std::string_view Text;
};
TMarkupHint FindMarkupHint(std::string_view text);

// Files written before the superscript codes were renamed used \U and \u for superscript; they become
// \H and \h. Escaped backslashes are skipped, so "\\U" stays as it is.
void ConvertOldSuperscriptCodes(std::span<char> text);

// The first 16 characters of the plain text, without leading and trailing spaces; defaultName when that
// leaves nothing.
std::string AutoNameOf(std::string_view text, std::string_view defaultName);

} // namespace vt
