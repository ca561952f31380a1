// Saving and restoring where a top-level window stands and how large it is.
//
// "IsMaximized" is a Boolean; "TopLeft" and "WidthHeight" each pack two signed 16-bit halves into one
// integer, the first (left, width) in the low half and the second (top, height) in the high half.
// Position and size are those of the window's contents, without the frame: a window manager adds its frame
// only once the window is on screen, so a frame position saved at one start cannot be given back before
// the window is shown at the next, and the window would creep by the frame's size at every start.
#pragma once

#include "services/ProgramSetup.h"

#include <cstdint>
#include <string_view>

class QRect;
class QWidget;

namespace vt {

namespace SettingKey {
inline constexpr std::string_view IsMaximized = "IsMaximized";
inline constexpr std::string_view TopLeft = "TopLeft";
inline constexpr std::string_view WidthHeight = "WidthHeight";
} // namespace SettingKey

// Two signed 16-bit halves in one integer; values outside the 16-bit range are clamped to it.
std::int32_t PackCoordinatePair(int low, int high);
void UnpackCoordinatePair(std::int32_t packed, int& low, int& high);

// Writes "IsMaximized" and, for a window that is not maximized, its position and size.
void SaveWindowPlacement(const QWidget& window, TProgramSetup& store);

// Maximizes the window when it was saved maximized (true). Otherwise moves it to the saved position when
// that starts on the screen (true), applies the saved size when there is one, and brings a window that lies
// entirely left of or above the screen back to its left or top edge. The first form uses the desktop the
// window is on.
bool RestoreWindowPlacement(QWidget& window, TProgramSetup& store);
bool RestoreWindowPlacement(QWidget& window, TProgramSetup& store, const QRect& screen);

} // namespace vt
