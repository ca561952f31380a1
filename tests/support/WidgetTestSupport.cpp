/*
 * Registers a googletest environment that creates the application object and a temporary settings
 * folder before the first test and destroys both after the last. The other functions hook into
 * Qt's event loop and URL dispatch, so they work against that application.
 */
#include "tests/support/WidgetTestSupport.h"

#include "services/ErrorReport.h"

#include <QDesktopServices>
#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace vt::test {

namespace {

class TWidgetEnvironment : public testing::Environment {
public:
  void SetUp() override
  {
    // Static because Qt refers to argc and argv for as long as the application object lives, which
    // is longer than this call.
    static int argc = 1;
    static char name[] = "vt_tests_services";
    static char* argv[] = {name, nullptr};
    application_ = std::make_unique<TErrorReportingApplication>(argc, argv);
    // Never the user's own settings, whatever XDG_CONFIG_HOME says.
    settingsFolder_ = std::make_unique<QTemporaryDir>();
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder_->path());
  }

  void TearDown() override
  {
    settingsFolder_.reset();
    application_.reset();
  }

private:
  std::unique_ptr<TErrorReportingApplication> application_;
  std::unique_ptr<QTemporaryDir> settingsFolder_;
};

[[maybe_unused]] testing::Environment* const Environment = testing::AddGlobalTestEnvironment(new TWidgetEnvironment);

} // namespace

void AnswerNextModal(std::function<void(QWidget& window)> answer)
{
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, poll, [poll, answer = std::move(answer)] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible()) return;
    poll->stop();
    // The timer owns the running lambda, so its deletion waits for the event loop.
    poll->deleteLater();
    answer(*modal);
  });
  poll->start(10);
}

TUrlRecorder::TUrlRecorder(const QString& scheme) : scheme_(scheme)
{
  QDesktopServices::setUrlHandler(scheme_, this, "Record");
}

TUrlRecorder::~TUrlRecorder()
{
  QDesktopServices::unsetUrlHandler(scheme_);
}

} // namespace vt::test
