// Holding the screen saver off, against a screen saver service of the test's own on a private session bus.
#include "editor/ScreenSaverInhibitor.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QMutex>
#include <QProcess>
#include <QStringList>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

namespace vt {
namespace {

// The desktop's side: hands out cookie 42 and notes what it was asked. It answers on a thread of its own,
// since the program's calls wait for the answer without running the event loop.
class TFakeScreenSaver : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
  QStringList Calls() const
  {
    QMutexLocker lock(&mutex_);
    return calls_;
  }

public Q_SLOTS:
  uint Inhibit(const QString& application, const QString& reason)
  {
    QMutexLocker lock(&mutex_);
    calls_.append(QStringLiteral("Inhibit %1: %2").arg(application, reason));
    return 42;
  }
  void UnInhibit(uint cookie)
  {
    QMutexLocker lock(&mutex_);
    calls_.append(QStringLiteral("UnInhibit %1").arg(cookie));
  }

private:
  mutable QMutex mutex_;
  QStringList calls_;
};

// A session bus daemon for the test alone, and a connection of the program to it.
class ScreenSaverInhibitorTest : public testing::Test {
protected:
  void SetUp() override
  {
    if (!QCoreApplication::instance()) application_ = std::make_unique<QCoreApplication>(argc_, argv_);
    daemon_.start(QStringLiteral("dbus-daemon"), {"--session", "--nofork", "--print-address=1"});
    ASSERT_TRUE(daemon_.waitForStarted()) << "dbus-daemon is part of the test packages";
    while (!daemon_.canReadLine()) ASSERT_TRUE(daemon_.waitForReadyRead(5000));
    address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
  }

  void TearDown() override
  {
    if (serviceThread_.isRunning()) {
      QDBusConnection::disconnectFromBus(QStringLiteral("service"));
      serviceThread_.quit();
      serviceThread_.wait();
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("program"));
    daemon_.kill();
    daemon_.waitForFinished();
  }

  QDBusConnection ProgramBus() { return QDBusConnection::connectToBus(address_, QStringLiteral("program")); }

  void OfferScreenSaver()
  {
    fake_.moveToThread(&serviceThread_);
    serviceThread_.start();
    QDBusConnection service = QDBusConnection::connectToBus(address_, QStringLiteral("service"));
    ASSERT_TRUE(service.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), &fake_,
                                       QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.ScreenSaver")));
  }

  TFakeScreenSaver fake_;

private:
  int argc_ = 1;
  char name_[16] = "vt_tests_dbus";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QCoreApplication> application_;
  QProcess daemon_;
  QString address_;
  QThread serviceThread_;
};

TEST_F(ScreenSaverInhibitorTest, HoldsTheScreenSaverOffUntilItGoes)
{
  OfferScreenSaver();
  {
    const TScreenSaverInhibitor inhibitor(ProgramBus(), QStringLiteral("Vantrel"), QStringLiteral("Slide show"));
    EXPECT_TRUE(inhibitor.Active());
    EXPECT_EQ(fake_.Calls(), QStringList{QStringLiteral("Inhibit Vantrel: Slide show")});
  }
  EXPECT_EQ(fake_.Calls(), (QStringList{QStringLiteral("Inhibit Vantrel: Slide show"), QStringLiteral("UnInhibit 42")}));
}

TEST_F(ScreenSaverInhibitorTest, ADesktopWithoutTheServiceOrABusKeepsItsScreenSaver)
{
  EXPECT_FALSE(TScreenSaverInhibitor(ProgramBus(), QStringLiteral("Vantrel"), QStringLiteral("Slide show")).Active());
  const QDBusConnection none = QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent"), "none");
  EXPECT_FALSE(TScreenSaverInhibitor(none, QStringLiteral("Vantrel"), QStringLiteral("Slide show")).Active());
  QDBusConnection::disconnectFromBus(QStringLiteral("none"));
}

} // namespace
} // namespace vt

#include "ScreenSaverInhibitorTests.moc"
