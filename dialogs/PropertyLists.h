// The fixed lists of the property editor and the conversions between what its boxes show and what the
// objects store.
//
// Each list entry carries the code it stores. Reading selects the entry whose code equals the stored value
// (none when no entry does), writing stores the code of the selected entry. Two lists read in their own way:
// the horizontal alignment offered as block alignment only (block left, centre, block right) selects block
// left for the stored left (-1) as well and block right for the stored right (1), and the vertical
// alignment's entry index is the stored value plus one.
//
// Lengths are shown in the user's display unit (Left, Top, Width, Height, corner radius) or in quarter
// points (line width, text margin); a shown value becomes a stored one multiplied by the unit and rounded
// to nearest, halves to even. Opacity is shown in percent of 255, the rotation angle in degrees clockwise
// where the object stores radians counter-clockwise.
#pragma once

#include "foundation/TextFormat.h"

#include <cstdint>
#include <span>

namespace vt {

struct TListEntry {
  const char* Text;  // in English; shown through UiText
  int32_t Code;
};

// "Left", "Center", "Right", "Block left", "Block right"; with blockOnly "Block left", "Center", "Block right".
std::span<const TListEntry> HorizontalAlignments(bool blockOnly);
// The stored value as the block-only list reads it: left becomes block left, right becomes block right.
int32_t BlockAlignment(int32_t value);

inline constexpr TListEntry VerticalAlignments[] = {
    {Translatable("Top"), -1}, {Translatable("Center"), 0}, {Translatable("Bottom"), 1}};

inline constexpr TListEntry CurveTypes[] = {{Translatable("Catmull-Rom"), 0},
                                            {Translatable("Legacy"), 1},
                                            {Translatable("Bézier"), 2},
                                            {Translatable("Line segments"), 3}};

// The index of the entry that stores code, or -1.
int EntryOfCode(std::span<const TListEntry> entries, int32_t code);

// Document units in a quarter point: line widths and text margins are shown in these.
inline constexpr double QuarterPointUnits = 222.25;

// A line end as stored: marker style in the low byte, size in the next; the style "None" stores 0 whatever
// the size.
int32_t LineEndCode(uint8_t style, int32_t size);

// 0..100 percent as 0..255.
int32_t OpacityFromPercent(long double percent);
long double PercentFromOpacity(int32_t opacity);

// Degrees clockwise on the screen as the float32 radians the objects store, and back.
float RadiansFromDegrees(long double degrees);
long double DegreesFromRadians(float radians);

} // namespace vt
