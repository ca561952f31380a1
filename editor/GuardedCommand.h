// How a command handler of the main window runs: an error it raises is shown to the user (an unexpected
// one goes to the error report) instead of leaving the event handler, and afterwards the keys go to the
// window again rather than to the control that last had the focus.
//
// The two halves serve on their own as well: the mouse and key handlers of the canvas and the commands
// that leave the focus where it is only show the error, and the window hands the keys back to itself
// without running a command.
#pragma once

#include <functional>

class QWidget;

namespace vt {

class TUserPrompts;

// Both halves: the command, then the keys back to window.
void RunGuardedCommand(QWidget& window, TUserPrompts& prompts, const std::function<void()>& command);

// Runs command; an error it raises is shown through prompts, an unexpected one reported as raised in window.
void RunShowingErrors(QWidget& window, TUserPrompts& prompts, const std::function<void()>& command);

// The control of window that has the focus loses it, and window takes it.
void ReturnFocusToWindow(QWidget& window);

} // namespace vt
