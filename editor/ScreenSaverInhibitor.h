// Keeps the screen saver off for as long as an object of this class lives, through the desktop's
// ScreenSaver service on the session bus (org.freedesktop.ScreenSaver: Inhibit hands out a cookie,
// UnInhibit with it gives the screen saver back).
//
// Desktops without that service, and sessions without a bus, simply keep their screen saver; nothing is
// reported, since the show runs as well without. The calls wait at most CallTimeoutMs for an answer, so a
// service that hangs delays the start of a show by no more than that.
#pragma once

#include <QDBusConnection>
#include <QString>

#include <cstdint>
#include <optional>

namespace vt {

class TScreenSaverInhibitor {
public:
  static constexpr int CallTimeoutMs = 1000;

  // Asks the service on bus (the session bus when none is given) to hold the screen saver off, naming
  // application and reason as the desktop shows them.
  TScreenSaverInhibitor(const QString& application, const QString& reason);
  TScreenSaverInhibitor(const QDBusConnection& bus, const QString& application, const QString& reason);
  // Gives the screen saver back.
  ~TScreenSaverInhibitor();
  TScreenSaverInhibitor(const TScreenSaverInhibitor&) = delete;
  TScreenSaverInhibitor& operator=(const TScreenSaverInhibitor&) = delete;

  // Whether the desktop took the request.
  bool Active() const { return cookie_.has_value(); }

private:
  QDBusConnection bus_;
  std::optional<uint32_t> cookie_;
};

} // namespace vt
