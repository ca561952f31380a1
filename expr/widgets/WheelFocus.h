// The wheel-focus rule of the entry boxes' windows: in a window that holds an entry box with
// FocusOnMouseWheel, turning the wheel over a control that can take the focus but does not have it gives
// it the focus first. A list only takes the focus; another scrollable control takes it and scrolls one
// step; an entry box with spin buttons takes it and spins once. Over anything else, or over the control
// that has the focus, the wheel does what it always does.
//
// One filter on the application sees the wheel events of every window and acts only in the windows that
// asked for it, so controls added to a window later are covered too.
#pragma once

class QWidget;

namespace vt {

// Marks window as following the rule (once is enough; later calls do nothing).
void FollowWheelFocusRule(QWidget& window);

} // namespace vt
