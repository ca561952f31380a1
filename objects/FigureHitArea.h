// The hit-canvas style of a closed figure: filled figures are hit everywhere inside, unfilled ones only on
// their outline, which is made at least 3 pixels wide to be caught (a one-pixel line without an outline).
#pragma once

#include "platform/Canvas.h"

#include <algorithm>
#include <cstdint>

namespace vt {

// outlinePixels is the width of the visible outline pen.
inline void SetFigureHitStyle(TCanvas& hit, uint32_t hitColor, TColor lineColor, int32_t outlinePixels,
                              TColor fillColor)
{
  hit.SetPen(TPen{hitColor, lineColor == clNone ? 0 : std::max(outlinePixels, 3), TPenStyle::Solid});
  hit.SetBrush(fillColor == clNone ? TBrush::ClearBrush() : TBrush::SolidBrush(hitColor));
}

} // namespace vt
