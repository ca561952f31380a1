// The dash styles of connector lines: the codes stored in LineStyle, the names the property editor lists
// in this order, and the pattern of each in document units, so a dashed line keeps its look at every zoom.
//
// A pattern is dash, gap, dash, gap, repeated from the start point. Two codes are not dashes: lsDouble
// draws a wide line with a thinner one of the fill colour along it, and lsMarkersOnly (used only inside
// the antialiased pass) draws no straight line at all, only markers and rounded bends. Unknown codes draw a
// continuous line.
#pragma once

#include "foundation/TextFormat.h"
#include "model/DrawContext.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace vt {

enum TLineStyleCode : int32_t {
  lsSolid = 0x00,
  lsDouble = 0x61,
  lsMarkersOnly = 0xFF,
};

struct TDashStyle {
  int32_t Code;
  std::string_view Name;
  std::array<int32_t, 4> Pattern;  // dash, gap, dash, gap; all zero for the styles without a pattern
};

inline constexpr std::array<TDashStyle, 11> DashStyles = {{
    {lsSolid, Translatable("Solid"), {}},
    {0x11, "\u00B7\u00B7\u00B7\u00B7\u00B7\u00B7\u00B7\u00B7\u00B7\u00B7\u00B7\u00B7\u00B7\u00B7\u00B7\u00B7\u00B7",
     {889, 889, 889, 889}},
    {0x12, "\u00B7 \u00B7 \u00B7 \u00B7 \u00B7 \u00B7 \u00B7 \u00B7 \u00B7", {889, 1778, 889, 1778}},
    {0x21, "-----------------", {3556, 1778, 3556, 1778}},
    {0x22, "- - - - - - - - -", {3556, 7112, 3556, 7112}},
    {0x31, "-- -- -- -- -- --", {7112, 3556, 7112, 3556}},
    {0x32, "--  --  --  --  -", {7112, 7112, 7112, 7112}},
    {0x41, "-\u00B7-\u00B7-\u00B7-\u00B7-\u00B7-\u00B7-\u00B7-\u00B7-", {889, 1778, 3556, 1778}},
    {0x42, "--\u00B7--\u00B7--\u00B7--\u00B7--\u00B7--", {889, 1778, 7112, 1778}},
    {0x51, "-- - -- - -- - --", {3556, 1778, 7112, 1778}},
    {lsDouble, "========", {}},
}};

// The dash pattern of a code, or none for solid, double, markers-only and unknown codes.
const std::array<int32_t, 4>* FindDashPattern(int32_t code);

// Draws the dashes of pattern along the segment between two document points with the canvas's pen. Every
// dash end is mapped to the device separately, so the pattern scales with the zoom. Only the dashes that
// can reach the canvas are drawn; a segment of zero length draws nothing.
void DrawDashedSegment(TCanvas& canvas, const TDrawContext& context, TPoint from, TPoint to,
                       const std::array<int32_t, 4>& pattern);

} // namespace vt
