// The markers a connector can carry at its ends: arrow heads, bars, circles, diamonds. A marker code is the
// style in its low byte and the size in its next byte; the size counts points, so a marker of size s spans
// s x 889 document units along its line (S below) and scales with the zoom.
//
// Every figure is built from the tip T, d = the unit direction of the line towards T times S, and n = d
// turned by 90 degrees; each coordinate is rounded once per sum (x = T.x + round(-2 d.x - d.y)), so the
// same figure comes out whichever way round the line is drawn.
#pragma once

#include "foundation/TextFormat.h"
#include "platform/Canvas.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace vt {

enum TMarkerStyle : uint8_t {
  msNone = 0x00,
  msStop = 0x11,         // bar across the line, T + n to T - n
  msCircle = 0x21,       // unfilled circle around T
  msBall = 0x22,         // filled circle around T
  msDiamond = 0x23,      // filled rhombus T, T - d + n, T - 2d, T - d - n
  msArrowOpen = 0x31,    // lines from T - 2d + n and T - 2d - n to T
  msArrowFilled = 0x32,  // filled triangle T, T - 2d + n, T - 2d - n
  msArrowBarbed = 0x33,  // filled T, T - 2d + n, T - d, T - 2d - n
  msDoubleArrow = 0x41,  // two filled triangles, the second 2d behind the first
  msUmlIsA = 0x51,       // as msArrowFilled, filled with the connector's fill colour
  msUmlHasA = 0x52,      // as msDiamond, filled with the connector's fill colour
};

struct TMarkerStyleInfo {
  uint8_t Code;
  std::string_view Name;
};

// The order and names of the property editor's list, which the line end buttons cycle through.
inline constexpr std::array<TMarkerStyleInfo, 11> MarkerStyles = {{
    {msNone, Translatable("None")},
    {msArrowOpen, Translatable("Arrow 1")},
    {msArrowFilled, Translatable("Arrow 2")},
    {msArrowBarbed, Translatable("Arrow 3")},
    {msDoubleArrow, Translatable("Double arrow")},
    {msStop, Translatable("Stop")},
    {msCircle, Translatable("Circle")},
    {msBall, Translatable("Ball")},
    {msDiamond, Translatable("Diamond")},
    {msUmlIsA, Translatable("UML is a")},
    {msUmlHasA, Translatable("UML has a")},
}};

constexpr uint8_t MarkerStyleOf(int32_t code) { return static_cast<uint8_t>(code); }
constexpr uint8_t MarkerSizeOf(int32_t code) { return static_cast<uint8_t>(code >> 8); }
constexpr int32_t MarkerCode(uint8_t style, uint8_t size) { return style | int32_t(size) << 8; }

// What a marker takes from its line besides the geometry.
struct TMarkerPaint {
  double ScaleX = 1;          // device pixels per document unit
  TColor Fill = clBlack;      // brush of the filled figures; clNone fills nothing
  int32_t CircleRadius = 0;   // device pixels, for msCircle and msBall
  bool DoubleLine = false;    // the line is drawn double: thinner outlines, heads pushed over the line end
  bool FirstAntialiasPass = false;  // only markers that stay crisp are drawn
};

// Draws the marker of code at device point tip for a line arriving from device point from, outlined with
// the canvas's current pen (which it leaves as it found it). A line of zero length points the marker in +X.
// Size 0, an unknown style and a non-positive scale draw nothing.
void DrawMarker(TCanvas& canvas, int32_t code, TPoint from, TPoint tip, const TMarkerPaint& paint);

} // namespace vt
