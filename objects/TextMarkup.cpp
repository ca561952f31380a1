/*
 * Splits a marked-up text from left to right into plain runs and backslash codes, and derives
 * plain text and object names from these items. The reader's position moves past all that an item
 * used, so a loop over Next ends at the end of the text or after an A or N code. The hint scan and
 * the conversion of old codes walk over backslash pairs themselves, without the reader.
 */
#include "objects/TextMarkup.h"

#include <algorithm>

namespace vt {

namespace {

constexpr size_t ColorDigits = 6;
// Further digits are plain text: "\1234" sets size 123 and then shows "4".
constexpr size_t MaxSizeDigits = 3;
constexpr size_t AutoNameLength = 16;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c)
{
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// RRGGBB as written in the text, into a colour value with red in the low byte. Anything that is not a
// hexadecimal number (an empty field included) is black.
TColor ParseColor(std::string_view digits)
{
  if (digits.empty()) return clBlack;
  uint32_t rgb = 0;
  for (const char c : digits) {
    const int v = HexValue(c);
    if (v < 0) return clBlack;
    // A short field is not padded on the right: "FF" gives 0x0000FF, which is blue.
    rgb = rgb << 4 | uint32_t(v);
  }
  return RGBColor(uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb));
}

// The characters the one-character codes stand for, in the text's code page and in the Symbol font.
struct TCodeCharacter {
  char Code;
  TMarkupKind Kind;
  std::string_view Shown;
};

constexpr TCodeCharacter CodeCharacters[] = {
    {'.', TMarkupKind::Literal, "\xB7"},      // middle dot
    {'+', TMarkupKind::Literal, "\xB1"},      // plus-minus
    {'*', TMarkupKind::Literal, "\xD7"},      // multiplication sign
    {'\'', TMarkupKind::Literal, "\xB0"},     // degree
    {'#', TMarkupKind::Symbol, "\xA8"},       // diamond
    {'=', TMarkupKind::Symbol, "\xB9"},       // not equal
    {'~', TMarkupKind::Symbol, "\xBB"},       // almost equal
    {'>', TMarkupKind::Symbol, "\xB3"},       // greater or equal
    {'<', TMarkupKind::Symbol, "\xA3"},       // less or equal
    {'/', TMarkupKind::Symbol, "\xD6"},       // square root
    {'-', TMarkupKind::Symbol, "\xB8"},       // division sign
    {'\xA7', TMarkupKind::Symbol, "\xA5"},    // infinity, written with the section sign
};

// The reader hands these on without interpreting them. A code missing both here and in the table
// above would be shown as its own letter.
constexpr std::string_view SwitchCodes = "BbIiUuOoHLhlSsn_pcP";

} // namespace

bool TMarkupReader::Next(TMarkupItem& item)
{
  if (ended_ || pos_ >= text_.size()) return false;
  // Callers reuse one item, so values left from the previous code are cleared first.
  item = TMarkupItem{};
  const size_t backslash = text_.find('\\', pos_);
  if (backslash != pos_) {
    // Without a further backslash find gives npos, and the minimum turns that into the rest of the
    // text.
    const size_t end = std::min(backslash, text_.size());
    item.Text = text_.substr(pos_, end - pos_);
    pos_ = end;
    return true;
  }
  ++pos_;
  if (pos_ >= text_.size()) return false;  // a backslash that ends the text has no code
  ReadCode(item);
  return true;
}

void TMarkupReader::ReadCode(TMarkupItem& item)
{
  const char code = text_[pos_++];
  item.Code = code;
  if (IsDigit(code)) {
    item.Kind = TMarkupKind::FontSize;
    item.Size = code - '0';
    for (size_t n = 1; n < MaxSizeDigits && pos_ < text_.size() && IsDigit(text_[pos_]); ++n)
      item.Size = item.Size * 10 + (text_[pos_++] - '0');
    return;
  }
  switch (code) {
  case '"': {
    const size_t quote = text_.find('"', pos_);
    const size_t end = std::min(quote, text_.size());
    item.Kind = TMarkupKind::FontName;
    item.Text = text_.substr(pos_, end - pos_);
    pos_ = quote == std::string_view::npos ? text_.size() : quote + 1;
    return;
  }
  case 'C': {
    const std::string_view digits = text_.substr(pos_, ColorDigits);
    item.Kind = TMarkupKind::Color;
    item.Color = ParseColor(digits);
    // Whatever stood in the field is used up, valid or not: "\Cred car" takes "red ca", sets black
    // and leaves "r" as text.
    pos_ += digits.size();
    return;
  }
  case 'A':
  case 'N':
    item.Kind = TMarkupKind::End;
    item.Text = text_.substr(pos_);
    pos_ = text_.size();
    ended_ = true;
    return;
  default: break;
  }
  if (SwitchCodes.find(code) != std::string_view::npos) {
    item.Kind = TMarkupKind::Switch;
    return;
  }
  const auto special = std::ranges::find(CodeCharacters, code, &TCodeCharacter::Code);
  if (special != std::end(CodeCharacters)) {
    item.Kind = special->Kind;
    item.Text = special->Shown;
    return;
  }
  item.Kind = TMarkupKind::Literal;
  // The position is already past the code, so one step back gives a view of the character itself.
  item.Text = text_.substr(pos_ - 1, 1);
}

std::string StripMarkup(std::string_view text)
{
  std::string plain;
  plain.reserve(text.size());
  TMarkupReader reader(text);
  TMarkupItem item;
  while (reader.Next(item)) {
    // Characters that codes stand for are dropped, except the escaped backslash: "10\'C" becomes
    // "10C".
    if (item.Kind == TMarkupKind::Text) plain += item.Text;
    else if (item.Kind == TMarkupKind::Literal && item.Code == '\\') plain += '\\';
  }
  return plain;
}

TMarkupHint FindMarkupHint(std::string_view text)
{
  // Stepping by two passes over the code as well, so the second backslash of an escaped pair
  // cannot start a new one.
  for (size_t i = text.find('\\'); i != std::string_view::npos && i + 1 < text.size();
       i = text.find('\\', i + 2)) {
    const char code = text[i + 1];
    if ((code == 'A' || code == 'N') && i + 2 < text.size()) return {code, text.substr(i + 2)};
  }
  return {};
}

// Works in place, as each code keeps its length. It is for old texts only: in a current text \U
// means underline and would turn into a superscript.
void ConvertOldSuperscriptCodes(std::span<char> text)
{
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '\\') continue;
    char& code = text[++i];
    if (code == 'U') code = 'H';
    else if (code == 'u') code = 'h';
  }
}

std::string AutoNameOf(std::string_view text, std::string_view defaultName)
{
  const std::string plain = StripMarkup(text);
  std::string_view name = plain;
  // Leading spaces go before the cut, so they do not count towards the 16 characters. A text of
  // spaces alone becomes empty here.
  name.remove_prefix(std::min(name.find_first_not_of(' '), name.size()));
  name = name.substr(0, AutoNameLength);
  // Trailing spaces go after the cut, which can itself end on one: "Temperature and pressure" is
  // cut to "Temperature and " and becomes "Temperature and".
  const size_t last = name.find_last_not_of(' ');
  name = last == std::string_view::npos ? std::string_view{} : name.substr(0, last + 1);
  return std::string(name.empty() ? defaultName : name);
}

} // namespace vt
