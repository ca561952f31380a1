#include "platform/GuiSession.h"

#include <QGuiApplication>

namespace vt {

void EnsureGuiApplication()
{
  if (QCoreApplication::instance() != nullptr) return;
  // The application object keeps references to argc and argv, so they must outlive it.
  static int argc = 3;
  static char name[] = "vantrel";
  static char platformOption[] = "-platform";
  static char platform[] = "offscreen";
  static char* argv[] = {name, platformOption, platform, nullptr};
  // Deliberately never destroyed: tearing the font system down during static destruction is unsafe.
  static QGuiApplication* application = new QGuiApplication(argc, argv);
  (void)application;
}

bool GuiApplicationRuns()
{
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

} // namespace vt
