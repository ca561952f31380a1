// The route of an axis-aligned connector between its start S and end E, and the drawing of that route with
// optionally rounded bends.
//
// The first leg leaves S horizontally or vertically, the last reaches E horizontally or vertically. Equal
// directions take two bends through the middle M of the rectangle S-E, different ones a single bend:
//   horizontal, horizontal   S -> (M.x, S.y) -> (M.x, E.y) -> E
//   horizontal, vertical     S -> (E.x, S.y) -> E
//   vertical, horizontal     S -> (S.x, E.y) -> E
//   vertical, vertical       S -> (S.x, M.y) -> (E.x, M.y) -> E
// Every leg runs towards E on its axis, so one signed bend size per axis serves every bend of a route.
#pragma once

#include "platform/Canvas.h"

#include <array>
#include <cstdint>
#include <span>

namespace vt {

struct TAxisRoute {
  std::array<TPoint, 4> Points;
  int Count = 0;
  std::span<const TPoint> View() const { return {Points.data(), size_t(Count)}; }
};

// M is S + (E - S) div 2 on each axis, rounded towards zero, in whatever units the points are.
TAxisRoute RouteAxisLine(TPoint start, TPoint end, bool startHorizontal, bool endHorizontal);

// The rounded bends of a route in device pixels: the quarter ellipse of a bend fits a box of |DX| x |DY|
// pixels that has the bend point as its corner, and the legs stop (and start again) OX or OY pixels short
// of the bend point. All four carry the sign of E - S on their axis; all are 0 for sharp bends.
struct TBendSize {
  int32_t DX = 0, DY = 0, OX = 0, OY = 0;
  bool Rounded() const { return DX != 0 || DY != 0; }
};

// diameterX and diameterY are twice the corner radius in device pixels; a box never exceeds the route's
// extent on its axis.
TBendSize BendSizeOf(TPoint start, TPoint end, int64_t diameterX, int64_t diameterY);

// Draws a route in device pixels with the canvas's pen: the straight legs when legs is set, and the quarter
// ellipses of rounded bends when arcs is set. A point where the route turns is a bend; points in line with
// their neighbours continue the leg.
void DrawAxisRoute(TCanvas& canvas, const TAxisRoute& route, const TBendSize& bends, bool legs, bool arcs);

} // namespace vt
