// Fonts, text measurement and the font matcher need a running GUI application object. The editor makes
// its own; command-line tools, the plug-in library and the tests get one here, on the offscreen platform
// so that no display is needed.
#pragma once

namespace vt {

// Creates an offscreen GUI application object unless one exists. It lives until the program ends.
void EnsureGuiApplication();

// Whether a GUI application object exists; a program with only a core application object cannot draw text.
bool GuiApplicationRuns();

} // namespace vt
