// The input the canvas tools receive: mouse events with the document position, the grid-snapped position
// and the position of the press already computed from the view, and key and wheel events reduced to what
// the tools look at. The widget side builds them (TCanvasPointer), and so do the tests.
#pragma once

#include "model/DrawContext.h"

#include <cstdint>

namespace vt {

enum TCanvasButton : uint8_t { cbNone = 0, cbLeft = 1, cbRight = 2, cbMiddle = 4 };

// The bit order is that of the objects' move flags: Shift resizes about the centre, Ctrl keeps
// proportions (squares, axis-aligned line ends).
enum TCanvasModifier : uint8_t { kmShift = 1, kmAlt = 2, kmCtrl = 4 };

struct TCanvasMouseEvent {
  TPoint Pixel;          // canvas pixel under the mouse
  TPoint Position;       // the document point under the mouse
  TPoint Snapped;        // Position rounded to the nearest grid point
  TPoint PressPosition;  // the document point where the last button went down
  TCanvasButton Button = cbNone;  // the button pressed or released; none for moves
  uint8_t Buttons = 0;   // the buttons held, after this event
  uint8_t Modifiers = 0;
  int64_t TimeMs = 0;    // a monotonic clock, for telling quick clicks apart

  bool Holds(TCanvasButton button) const { return Buttons & button; }
  bool With(TCanvasModifier modifier) const { return Modifiers & modifier; }
};

struct TCanvasKeyEvent {
  int Key = 0;           // a Qt::Key code
  uint8_t Modifiers = 0;
  bool Keypad = false;   // the key is on the number pad
  bool AutoRepeat = false;
};

// Computes the positions of mouse events from the view and the grid, and remembers where the last press
// happened.
class TCanvasPointer {
public:
  TCanvasMouseEvent Press(const TDrawContext& view, TPoint grid, TPoint pixel, TCanvasButton button,
                          uint8_t buttons, uint8_t modifiers, int64_t timeMs);
  TCanvasMouseEvent Move(const TDrawContext& view, TPoint grid, TPoint pixel, uint8_t buttons, uint8_t modifiers,
                         int64_t timeMs) const;
  TCanvasMouseEvent Release(const TDrawContext& view, TPoint grid, TPoint pixel, TCanvasButton button,
                            uint8_t buttons, uint8_t modifiers, int64_t timeMs) const;

private:
  TCanvasMouseEvent Make(const TDrawContext& view, TPoint grid, TPoint pixel, uint8_t buttons, uint8_t modifiers,
                         int64_t timeMs) const;

  TPoint pressPosition_;
};

// The grid point nearest to p; a spacing below 1 counts as 1.
TPoint SnapToGrid(TPoint p, TPoint grid);

} // namespace vt
