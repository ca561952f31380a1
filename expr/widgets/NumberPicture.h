// Writing a number after a picture such as "0.##": the form the real-number boxes show their value in
// and the display units write lengths in.
//
// A picture is made of "0" (a digit that is always written), "#" (a digit written only when it is not a
// leading or trailing zero) and one ".", which marks where the decimals begin: "0.##" writes 2.5 as "2.5",
// 2 as "2" and 0.004 as "0"; "0.00" writes 2 as "2.00"; "#.#" writes 0.5 as ".5". Other characters are
// ignored. The decimal point is always ".", so that every text written here reads back as the same number
// in an entry box, whatever the desktop's language.
//
// Numbers of 1e15 and more (in magnitude) would need more integer digits than a real number carries; they
// are written with 15 significant digits and an exponent ("1E100"), which the evaluator reads as well.
#pragma once

#include <string>
#include <string_view>

namespace vt {

std::string FormatNumberPicture(std::string_view picture, long double value);

} // namespace vt
