// The canvas cursors as the window system shows them: the program's eight own cursors from its resources
// and the system's arrow and sizing cursors.
#pragma once

#include "editor/canvas/CanvasToolsHost.h"

#include <QCursor>

namespace vt {

QCursor CanvasCursor(TCanvasCursor cursor);

} // namespace vt
