// The user-visible texts of the system and their safe formatting.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace vt {

// Every user-visible text passes through here, so that a translation can replace it later.
// Until a translation is loaded it returns the text itself.
std::string LookupString(std::string_view text);

// Fills the printf-style placeholders of a message pattern (%s, %d, %u, %x and the like, with optional flags
// and width) from the given arguments in order; "%%" is a percent sign. The pattern is data (it may come from
// a translation), so it never decides how an argument is read: a placeholder without an argument becomes
// empty, surplus arguments are dropped, and an unknown conversion is copied as it stands.
std::string FormatText(std::string_view pattern, std::initializer_list<std::string_view> args);

} // namespace vt
