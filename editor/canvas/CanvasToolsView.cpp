// Zooming, scrolling and panning the canvas.
#include "editor/canvas/CanvasTools.h"

#include <algorithm>

namespace vt {

void TCanvasTools::ZoomAt(bool in, TPoint at)
{
  const double zoom = host_.ZoomFactor();
  host_.ApplyZoom(in ? std::min(zoom * 2, MaxClickZoom) : std::max(zoom / 2, MinClickZoom));
  // The scroll ranges were measured with the origin at (0, 0); scrolling to a pixel of that view puts the
  // pixel at the canvas's top-left corner.
  TDrawContext unscrolled = host_.View();
  unscrolled.OriginX = unscrolled.OriginY = 0;
  const TPoint centre = DocToDevice(unscrolled, at);
  const TSize size = host_.CanvasSize();
  host_.SetScrollPosition({centre.X - size.Width / 2, centre.Y - size.Height / 2});
}

void TCanvasTools::Wheel(int delta, uint8_t modifiers)
{
  if (delta == 0) return;
  if (modifiers & kmCtrl) {
    ZoomAt(delta > 0, mousePos_);
    return;
  }
  // One notch (120) scrolls 60 pixels.
  const TPoint position = host_.ScrollPosition();
  host_.SetScrollPosition({position.X, SaturatedInt32(int64_t(position.Y) - delta / 2)});
}

void TCanvasTools::PanTo(TPoint pixel)
{
  const TPoint position = host_.ScrollPosition();
  host_.SetScrollPosition({SaturatedInt32(int64_t(position.X) + bandAnchor_->X - pixel.X),
                           SaturatedInt32(int64_t(position.Y) + bandAnchor_->Y - pixel.Y)});
  bandAnchor_ = pixel;
}

} // namespace vt
