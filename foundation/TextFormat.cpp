/*
 * Fills message patterns with text arguments and looks up their translations. FormatText and
 * PlaceholderSignature share one scanner, so a signature lists exactly the letters that would take
 * an argument. The translation is a single process-wide pointer, swapped and read atomically.
 */
#include "foundation/TextFormat.h"

#include <atomic>
#include <cstring>

namespace vt {

namespace {

std::atomic<std::shared_ptr<const TTextTranslation>>& Translation()
{
  static std::atomic<std::shared_ptr<const TTextTranslation>> translation;
  return translation;
}

// Walks the placeholders of a pattern as FormatText fills them: `literal` gets each run of plain text
// (with "%%" as "%"), `placeholder` each conversion letter.
template <class Literal, class Placeholder>
void ScanPattern(std::string_view pattern, Literal literal, Placeholder placeholder)
{
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '%') {
      literal(pattern[i]);
      continue;
    }
    size_t j = i + 1;
    if (j < pattern.size() && pattern[j] == '%') {
      literal('%');
      i = j;
      continue;
    }
    while (j < pattern.size() && std::strchr("-+ #0123456789.", pattern[j])) ++j;
    if (j < pattern.size() && std::strchr("sduxXgfe", pattern[j])) {
      placeholder(pattern[j]);
      i = j;
    } else {
      // Only the % is emitted and i stays on it, so what follows is scanned again as plain text:
      // "50% of" comes out unchanged.
      literal('%');
    }
  }
}

} // namespace

void SetTextTranslation(std::shared_ptr<const TTextTranslation> translation)
{
  Translation().store(std::move(translation));
}

std::shared_ptr<const TTextTranslation> CurrentTextTranslation()
{
  return Translation().load();
}

std::string LookupString(std::string_view text)
{
  // This local reference keeps the table alive while the string is copied, even if another thread
  // replaces the translation.
  if (const std::shared_ptr<const TTextTranslation> translation = Translation().load()) {
    if (const std::string* translated = translation->FindTranslation(text)) return *translated;
  }
  return std::string(text);
}

std::string FormatText(std::string_view pattern, std::initializer_list<std::string_view> args)
{
  std::string out;
  out.reserve(pattern.size() + 32);
  auto next = args.begin();
  ScanPattern(
      pattern, [&](char c) { out += c; },
      [&](char) {
        // Arguments are inserted as they are, in order, ignoring letter and width: "%5d of %s"
        // with "3", "9" gives "3 of 9". A placeholder without an argument vanishes.
        if (next != args.end()) out += *next++;
      });
  return out;
}

// The result points into text's own characters and must not outlive them.
std::string_view TrimmedBlanks(std::string_view text)
{
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// "%d of %5s, 10%%" gives "ds".
std::string PlaceholderSignature(std::string_view pattern)
{
  std::string signature;
  ScanPattern(pattern, [](char) {}, [&](char conversion) { signature += conversion; });
  return signature;
}

} // namespace vt
