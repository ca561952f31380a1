/*
 * Builds message texts in one left-to-right pass that inserts ready-made argument strings, without
 * calling printf.
 */
#include "foundation/TextFormat.h"

#include <cstring>

namespace vt {

std::string LookupString(std::string_view text)
{
  return std::string(text);
}

std::string FormatText(std::string_view pattern, std::initializer_list<std::string_view> args)
{
  std::string out;
  out.reserve(pattern.size() + 32);
  auto next = args.begin();
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '%') {
      out += pattern[i];
      continue;
    }
    size_t j = i + 1;
    if (j < pattern.size() && pattern[j] == '%') {
      out += '%';
      i = j;
      continue;
    }
    while (j < pattern.size() && std::strchr("-+ #0123456789.", pattern[j])) ++j;
    if (j < pattern.size() && std::strchr("sduxXgfe", pattern[j])) {
      // Flags and width are skipped, not applied: "%5d" with "42" gives "42".
      if (next != args.end()) out += *next++;
      i = j;
    } else {
      // Here i stays on the percent sign, so later passes copy the rest: "%5q" stays "%5q".
      out += '%';
    }
  }
  return out;
}

} // namespace vt
