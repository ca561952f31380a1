/*
 * Hides the Qt canvas behind TCanvas, asking for exact colours when the canvas serves hit testing.
 */
#include "platform/BitmapCanvas.h"

#include "platform/QtCanvas.h"

namespace vt {

std::unique_ptr<TCanvas> CreateBitmapCanvas(const TPixelBufferView& target, TCanvasKind kind)
{
  return std::make_unique<TQtCanvas>(target, kind == TCanvasKind::Hit ? TColorFidelity::Exact : TColorFidelity::Display);
}

} // namespace vt
