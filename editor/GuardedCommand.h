// How a command handler of the main window runs: an error it raises is shown to the user (an unexpected
// one goes to the error report) instead of leaving the event handler, and afterwards the keys go to the
// window again rather than to the control that last had the focus.
#pragma once

#include <functional>

class QWidget;

namespace vt {

class TUserPrompts;

void RunGuardedCommand(QWidget& window, TUserPrompts& prompts, const std::function<void()>& command);

} // namespace vt
