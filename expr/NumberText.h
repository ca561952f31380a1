// Conversion of number text to extended values, independent of the process locale (Qt sets the locale,
// and a German one would otherwise turn "1.5" into an error).
#pragma once

#include <optional>
#include <string_view>

namespace vt {

// A complete decimal number: optional sign, digits with an optional "." fraction (at least one digit in
// all), optional exponent "E" or "e" with optional sign and at least one digit. Nothing else, no blanks.
// Empty when the text is not such a number or its value overflows the extended range.
std::optional<long double> DecimalTextToValue(std::string_view text);

} // namespace vt
