// The display units lengths are shown in (the option DisplayUnits indexes this table): millimetre,
// centimetre, inch, point and dots at 300 and 600 dpi, with how many document units each holds, the label
// written after a number and the decimals it is written with.
#pragma once

#include <string>

namespace vt {

struct TDisplayUnit {
  double UnitsPerUnit;  // document units per display unit
  const char* Label;  // in English; shown through UiText
  int Decimals;

  // The number picture of the unit's decimals: "0.0", "0.00" or "0".
  std::string NumberPicture() const;
};

// The display unit of the option's index; millimetres for an index outside the table.
const TDisplayUnit& DisplayUnit(int index);

} // namespace vt
