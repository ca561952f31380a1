// Reading the text of an entry box as a number, and the checked conversions the boxes and their callers
// make from the evaluator's extended values to the 32-bit integers the document stores.
//
// The text is evaluated as an expression with the global symbol table ("2*pi", "210/4", a symbol defined
// in another box), or, for a box that asks for plain numbers, parsed as one. Whether the number lies in the
// box's range is the box's own question; here it is only decided whether the text is a number at all.
// Not-a-number is never a number: it would compare false with every bound and slip past a range check.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vt {

class TSymbolTable;

struct TValueReading {
  bool Valid = false;        // the text is a number of the kind asked for
  long double Value = 0;     // that number (infinite for a real text such as "1/0")
  std::string Message;       // why it is not, in the user's language
  size_t ErrorPosition = 0;  // 1-based byte index of the fault in the UTF-8 text; 0 when it has no place
};

// An integer: with simpleValue a plain one (optional sign and digits, blanks around allowed); otherwise an
// expression whose result, rounded to nearest with halves to even, lies within 1e-4 of the exact result.
// Infinite and not-a-number results are not integers. Values beyond the int32 range are integers still;
// the box clamps them to its range without ever converting them.
TValueReading ReadIntegerText(std::string_view text, bool simpleValue, TSymbolTable* table = nullptr);
// A real number: with simpleValue a plain decimal number whose first "," stands for "."; otherwise an
// expression. Infinity is a number (above any finite maximum); not-a-number is not.
TValueReading ReadFloatText(std::string_view text, bool simpleValue, TSymbolTable* table = nullptr);

// The value rounded to nearest (halves to even) as an int32, or none when it is not finite or the rounded
// value lies outside the int32 range. Every conversion of a typed value to a stored integer goes through here.
std::optional<int32_t> CheckedRoundToInt32(long double value);

// The largest coordinate or size, in document units, that a dialog lets the user store: twice it still fits
// an int32, so a position plus a size of this magnitude never overflows.
inline constexpr int32_t MaxStoredUnits = 1073741823;
// The largest value a box may accept when what it shows is multiplied by unitsPerValue and rounded into a
// document coordinate or size (unitsPerValue > 0). Use it as the box's Max (and its negation as Min).
long double StoredUnitsLimit(long double unitsPerValue);

} // namespace vt
