#include "editor/ScreenSaverInhibitor.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>

namespace vt {

namespace {

const QString Service = QStringLiteral("org.freedesktop.ScreenSaver");
const QString Path = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString Interface = QStringLiteral("org.freedesktop.ScreenSaver");

} // namespace

TScreenSaverInhibitor::TScreenSaverInhibitor(const QString& application, const QString& reason)
    : TScreenSaverInhibitor(QDBusConnection::sessionBus(), application, reason)
{
}

TScreenSaverInhibitor::TScreenSaverInhibitor(const QDBusConnection& bus, const QString& application,
                                             const QString& reason)
    : bus_(bus)
{
  // Asking the bus first keeps a desktop without the service from starting one on demand or from letting
  // the call wait out its timeout.
  if (!bus_.isConnected() || !bus_.interface() || !bus_.interface()->isServiceRegistered(Service)) return;
  QDBusMessage call = QDBusMessage::createMethodCall(Service, Path, Interface, QStringLiteral("Inhibit"));
  call << application << reason;
  const QDBusMessage reply = bus_.call(call, QDBus::Block, CallTimeoutMs);
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1) return;
  bool ok = false;
  const uint32_t cookie = reply.arguments().front().toUInt(&ok);
  if (ok) cookie_ = cookie;
}

TScreenSaverInhibitor::~TScreenSaverInhibitor()
{
  if (!cookie_) return;
  QDBusMessage call = QDBusMessage::createMethodCall(Service, Path, Interface, QStringLiteral("UnInhibit"));
  call << *cookie_;
  // Nothing is done with the answer: a screen saver that missed the release lets go of the request anyway
  // once the program leaves the bus.
  bus_.call(call, QDBus::Block, CallTimeoutMs);
}

} // namespace vt
