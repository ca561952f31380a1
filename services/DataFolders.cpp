/*
 * Only puts the paths together; neither function checks that the folder exists or creates it.
 */
#include "services/DataFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace vt {

QString UserDataFolder(const QString& name)
{
  return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                         QStringLiteral("/Kelmaro/Vantrel/") + name);
}

QString InstalledDataFolder(const QString& name)
{
  // For a program in /usr/bin, "palettes" gives /usr/share/vantrel/palettes.
  return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/vantrel/") + name);
}

} // namespace vt
