// The texts and cursors the canvas shows about what lies under the mouse: lengths and positions in the
// display unit the user chose, and the cursor over each kind of handle.
#pragma once

#include "editor/canvas/CanvasToolsHost.h"
#include "services/DisplayUnits.h"

#include <QString>

#include <cstdint>

namespace vt {

class TBaseObject;

// A length in document units written in the display unit, without its label.
QString FormatLength(double documentUnits, const TDisplayUnit& unit);

// "x=12.0 mm  y=3.5 mm"
QString PositionText(TPoint position, const TDisplayUnit& unit);
// While an object is dragged: a line's name and length ("Line (L=25.0 mm)"), a rectangle's name, width
// and height ("Box (W=20.0 mm, H=10.0 mm)"); empty for other objects.
QString DraggedSizeText(const TBaseObject& object, const TDisplayUnit& unit);

// The cursor over handle of object (0 is the body).
TCanvasCursor HandleCursor(const TBaseObject& object, int handle);

} // namespace vt
