/*
 * Converts between Windows-1252 bytes and UTF-8 with a Unicode code point as the step between.
 * Towards UTF-8, a byte is looked up by index in the table of high controls and then encoded; the
 * way back decodes one sequence and searches that same table by value, so both directions stay
 * consistent. Nothing is kept between calls.
 */
#include "foundation/CodePage.h"

#include <array>

namespace vt {

namespace {

// 0x80..0x9F are the only bytes where Windows-1252 differs from Latin-1.
constexpr std::array<char32_t, 32> kHighControls = {
  0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
  0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};


// Decodes one UTF-8 sequence at text[i], advancing i; returns U+FFFD for malformed input.
char32_t DecodeUtf8(std::string_view text, size_t& i)
{
  // Unsigned, since a negative char would pass the ASCII test below.
  const auto lead = static_cast<unsigned char>(text[i++]);
  if (lead < 0x80) return lead;
  int extra = 0;
  char32_t c = 0;
  if ((lead & 0xE0) == 0xC0) { extra = 1; c = lead & 0x1F; }
  else if ((lead & 0xF0) == 0xE0) { extra = 2; c = lead & 0x0F; }
  else if ((lead & 0xF8) == 0xF0) { extra = 3; c = lead & 0x07; }
  else return 0xFFFD;
  for (int k = 0; k < extra; ++k) {
    // The offending byte is not consumed, so it starts the next sequence: C3 41 gives U+FFFD, then
    // 'A'.
    if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return 0xFFFD;
    // E2 82 AC: 0x2, then 0x82, then 0x20AC.
    c = (c << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
  }
  return c;
}

} // namespace

void AppendUtf8(std::string& out, char32_t c)
{
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

char UnicodeToCp1252(char32_t c)
{
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
  // The undefined bytes are found here too, as U+0081 sits at index 1 and gives 0x81.
  for (size_t i = 0; i < kHighControls.size(); ++i)
    if (kHighControls[i] == c) return static_cast<char>(0x80 + i);
  return '?';
}

// A real question mark is tested first because '?' also signals failure.
bool IsCp1252Character(char32_t codePoint) { return codePoint == U'?' || UnicodeToCp1252(codePoint) != '?'; }

char32_t Cp1252ToUnicode(unsigned char byte)
{
  if (byte >= 0x80 && byte < 0xA0) return kHighControls[byte - 0x80];
  return byte;
}

std::string Cp1252ToUtf8(std::string_view bytes)
{
  std::string out;
  // Only a minimum: byte 0x80 becomes three bytes.
  out.reserve(bytes.size());
  for (char b : bytes) AppendUtf8(out, Cp1252ToUnicode(static_cast<unsigned char>(b)));
  return out;
}

std::string Utf8ToCp1252(std::string_view text)
{
  std::string out;
  out.reserve(text.size());
  // DecodeUtf8 advances i by at least one, so the loop ends.
  for (size_t i = 0; i < text.size();) out += UnicodeToCp1252(DecodeUtf8(text, i));
  return out;
}

} // namespace vt
