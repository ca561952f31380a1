/*
 * Supplies the program's folder and its single settings store, a function-local static constructed
 * by the first call.
 */
#include "services/SettingsKeys.h"

#include <QCoreApplication>

namespace vt {

std::string ProgramFolder()
{
  if (!QCoreApplication::instance()) return {};
  return QCoreApplication::applicationDirPath().toStdString();
}

TProgramSetup& SettingsStore()
{
  static TProgramSetupRegistry store(SettingsOrganisation, SettingsApplication);
  return store;
}

} // namespace vt
