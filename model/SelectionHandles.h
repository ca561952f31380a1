// The selection handle squares that every object shows: the eight standard handles of TBaseObject, the
// subsets of them that groups show, curve points and connector ends all use the same squares, brush and
// hit encoding.
#pragma once

#include "model/DrawContext.h"

#include <cstdint>

namespace vt {

// Alternating black and white pixels: the 2 x 2 pattern with black at (0, 0) and (1, 1).
TBrush HandleBrush();

// The square (x - 4, y - 4) to (x + 5, y + 5) around the device point: framed with the handle brush on the
// canvas, filled on the hit canvas, when there is one, with hitColor | id << 16.
void DrawHandle(TCanvas& canvas, const TDrawContext& context, TPoint at, uint32_t hitColor, int id);

} // namespace vt
