// The selection handles of classes that show only some of the eight standard handles (groups) or handles
// of their own (curve points): the same squares, brush and hit encoding as every other object's.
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
