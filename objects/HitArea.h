// The hit-canvas styles of lines and figures. A line or an outline is hit on a pen at least 3 pixels wide,
// so that a one-pixel line can still be caught; filled figures are hit everywhere inside, unfilled ones only
// on their outline.
#pragma once

#include "platform/Canvas.h"

#include <algorithm>
#include <cstdint>

namespace vt {

// penPixels is the width of the visible pen; an object without a line colour gets a zero-width hit pen.
inline TPen HitLinePen(uint32_t hitColor, TColor lineColor, int32_t penPixels)
{
  return TPen{hitColor, lineColor == clNone ? 0 : std::max(penPixels, 3), TPenStyle::Solid};
}

// outlinePixels is the width of the visible outline pen.
inline void SetFigureHitStyle(TCanvas& hit, uint32_t hitColor, TColor lineColor, int32_t outlinePixels,
                              TColor fillColor)
{
  hit.SetPen(HitLinePen(hitColor, lineColor, outlinePixels));
  hit.SetBrush(fillColor == clNone ? TBrush::ClearBrush() : TBrush::SolidBrush(hitColor));
}

} // namespace vt
