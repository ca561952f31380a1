/*
 * Stores a window's position and size as packed integers in the settings and applies them again,
 * correcting positions that lie off the desktop. Saving and restoring share the packing pair, so
 * the order of the halves must match in both. Restoring settles the position, then the size, then
 * the left and top edges, because the last check needs the final size.
 */
#include "services/WindowPlacement.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <limits>

namespace vt {

namespace {

std::uint32_t Half(int value)
{
  const int clamped = std::clamp<int>(value, std::numeric_limits<std::int16_t>::min(),
                                      std::numeric_limits<std::int16_t>::max());
  // The unsigned 16-bit step stops a negative value from spreading ones into the other half: -5
  // becomes 65531, and 40000 is first clamped to 32767.
  return static_cast<std::uint16_t>(static_cast<std::int16_t>(clamped));
}

QRect DesktopOf(const QWidget& window)
{
  if (const QScreen* screen = window.screen()) return screen->availableVirtualGeometry();
  if (const QScreen* primary = QGuiApplication::primaryScreen()) return primary->availableVirtualGeometry();
  return {};
}

} // namespace

std::int32_t PackCoordinatePair(int low, int high)
{
  // For -5 and 100 this gives 65531 + 100 * 65536 = 6619131.
  return static_cast<std::int32_t>(Half(low) | (Half(high) << 16));
}

void UnpackCoordinatePair(std::int32_t packed, int& low, int& high)
{
  const auto bits = static_cast<std::uint32_t>(packed);
  low = static_cast<std::int16_t>(static_cast<std::uint16_t>(bits & 0xFFFF));
  high = static_cast<std::int16_t>(static_cast<std::uint16_t>(bits >> 16));
}

void SaveWindowPlacement(const QWidget& window, TProgramSetup& store)
{
  const bool maximized = window.isMaximized();
  store.WriteBool(SettingKey::IsMaximized, maximized);
  // Leaving early keeps the position and size saved while the window was last not maximized.
  if (maximized) return;
  const QRect placement = window.geometry();
  store.WriteInteger(SettingKey::TopLeft, PackCoordinatePair(placement.x(), placement.y()));
  store.WriteInteger(SettingKey::WidthHeight, PackCoordinatePair(placement.width(), placement.height()));
}

bool RestoreWindowPlacement(QWidget& window, TProgramSetup& store)
{
  return RestoreWindowPlacement(window, store, DesktopOf(window));
}

bool RestoreWindowPlacement(QWidget& window, TProgramSetup& store, const QRect& screen)
{
  if (store.ReadBoolDefault(SettingKey::IsMaximized, false)) {
    window.setWindowState(window.windowState() | Qt::WindowMaximized);
    return true;
  }

  QRect placement = window.geometry();
  bool moved = false;
  std::int32_t packed = 0;
  if (store.ReadInteger(SettingKey::TopLeft, packed)) {
    int left = 0, top = 0;
    UnpackCoordinatePair(packed, left, top);
    // Only the right and bottom edges are tested here: on a screen 1920 wide starting at 0, a left
    // of 1919 is accepted and 1920 is ignored.
    if (left < screen.x() + screen.width() && top < screen.y() + screen.height()) {
      placement.moveTo(left, top);
      moved = true;
    }
  }
  if (store.ReadInteger(SettingKey::WidthHeight, packed)) {
    int width = 0, height = 0;
    UnpackCoordinatePair(packed, width, height);
    // A size of zero or less is damage, not a placement.
    if (width > 0 && height > 0) placement.setSize({width, height});
  }
  // Must follow the size: at x = -800 a window 800 wide ends at 0 and is moved to the edge, while
  // at -799 it stays.
  if (placement.x() + placement.width() <= screen.x()) placement.moveLeft(screen.x()), moved = true;
  if (placement.y() + placement.height() <= screen.y()) placement.moveTop(screen.y()), moved = true;

  // A window that keeps its position is left to the window manager to place.
  if (moved) {
    window.setGeometry(placement);
  } else {
    window.resize(placement.size());
  }
  return moved;
}

} // namespace vt
