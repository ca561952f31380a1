/*
 * Holds the fixed table of units and hands out references into it, which stay valid for the whole
 * run.
 */
#include "services/DisplayUnits.h"

#include "foundation/TextFormat.h"
#include "services/DesignerSetup.h"

#include <array>

namespace vt {

namespace {

// The factors rest on 2520 document units per millimetre: an inch is 25.4 * 2520 = 64008, a point
// 64008 / 72 = 889, a dot 64008 / 300 = 213.36 or 64008 / 600 = 106.68.
constexpr std::array<TDisplayUnit, DisplayUnitCount> DisplayUnits = {{
    {2520, Translatable(" mm"), 1},
    {25200, Translatable(" cm"), 2},
    {64008, Translatable("\""), 2},
    {889, Translatable(" points"), 0},
    {213.36, Translatable(" dots"), 0},
    {106.68, Translatable(" dots"), 0},
}};

} // namespace

std::string TDisplayUnit::NumberPicture() const
{
  return Decimals > 0 ? "0." + std::string(static_cast<size_t>(Decimals), '0') : "0";
}

const TDisplayUnit& DisplayUnit(int index)
{
  return index >= 0 && index < static_cast<int>(DisplayUnits.size()) ? DisplayUnits[index] : DisplayUnits[0];
}

} // namespace vt
