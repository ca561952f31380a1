// The document unit, in which all geometry is stored: 1/64008 inch, chosen so that the lengths people
// type come out whole or nearly so: a millimetre is 2520 units, a point 889, a quarter point 222.25.
#pragma once

namespace vt {

inline constexpr double UnitsPerInch = 64008;
inline constexpr double UnitsPerPoint = 889;
// Line widths and text margins are shown in quarter points.
inline constexpr double UnitsPerQuarterPoint = UnitsPerPoint / 4;

} // namespace vt
