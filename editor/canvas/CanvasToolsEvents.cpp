/*
 * Turns a canvas pixel into the mouse event the tools work with. The view converts the pixel to a
 * document point, the grid rounds that point, and both go into the event beside the point of the
 * last press. A press stores that point; moves and releases only read it.
 */
#include "editor/canvas/CanvasToolsEvents.h"

#include "foundation/Rounding.h"
#include "model/Geometry.h"

#include <algorithm>

namespace vt {

TPoint SnapToGrid(TPoint p, TPoint grid)
{
  // Keeps the divisor above zero. With a spacing of 10, 27 becomes 2.7, rounds to 3 and gives 30;
  // the product is formed in 64 bits before it is narrowed.
  const int64_t gx = std::max<int32_t>(grid.X, 1), gy = std::max<int32_t>(grid.Y, 1);
  return {SaturatedInt32(gx * RoundInt64(double(p.X) / double(gx))),
          SaturatedInt32(gy * RoundInt64(double(p.Y) / double(gy)))};
}

TCanvasMouseEvent TCanvasPointer::Make(const TDrawContext& view, TPoint grid, TPoint pixel, uint8_t buttons,
                                       uint8_t modifiers, int64_t timeMs) const
{
  TCanvasMouseEvent event;
  event.Pixel = pixel;
  event.Position = DocFromDevice(view, pixel);
  event.Snapped = SnapToGrid(event.Position, grid);
  event.PressPosition = pressPosition_;
  event.Buttons = buttons;
  event.Modifiers = modifiers;
  event.TimeMs = timeMs;
  return event;
}

TCanvasMouseEvent TCanvasPointer::Press(const TDrawContext& view, TPoint grid, TPoint pixel, TCanvasButton button,
                                        uint8_t buttons, uint8_t modifiers, int64_t timeMs)
{
  // Must be set before Make, which copies it into the event; otherwise a press would carry the
  // point of the previous one.
  pressPosition_ = DocFromDevice(view, pixel);
  TCanvasMouseEvent event = Make(view, grid, pixel, buttons, modifiers, timeMs);
  event.Button = button;
  return event;
}

TCanvasMouseEvent TCanvasPointer::Move(const TDrawContext& view, TPoint grid, TPoint pixel, uint8_t buttons,
                                       uint8_t modifiers, int64_t timeMs) const
{
  return Make(view, grid, pixel, buttons, modifiers, timeMs);
}

TCanvasMouseEvent TCanvasPointer::Release(const TDrawContext& view, TPoint grid, TPoint pixel,
                                          TCanvasButton button, uint8_t buttons, uint8_t modifiers,
                                          int64_t timeMs) const
{
  TCanvasMouseEvent event = Make(view, grid, pixel, buttons, modifiers, timeMs);
  event.Button = button;
  return event;
}

} // namespace vt
