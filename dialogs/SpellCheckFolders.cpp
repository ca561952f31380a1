/*
 * Collects the folders in which the spell check looks for word lists, user dictionaries and the
 * system's hunspell dictionaries.
 */
#include "dialogs/SpellCheckFolders.h"

#include "services/DataFolders.h"
#include "services/SettingsKeys.h"

#include <QDir>
#include <QStandardPaths>

namespace vt {

namespace {

std::string Folder(const QString& path) { return QDir::cleanPath(path).toStdString(); }

} // namespace

TDictionaryFolders SpellCheckFolders(const std::string& dictionaryPath)
{
  TDictionaryFolders folders;
  folders.User = UserDataFolder(QStringLiteral("dictionaries")).toStdString();
  // Both paths are cleaned before comparison, so a trailing slash or a "." segment does not make
  // the program's folder look like a different one.
  const bool programFolder =
      dictionaryPath.empty() || Folder(QString::fromStdString(dictionaryPath)) == Folder(QString::fromStdString(ProgramFolder()));
  const std::string chosen =
      programFolder ? InstalledDataFolder(QStringLiteral("dictionaries")).toStdString()
                    : Folder(QString::fromStdString(dictionaryPath));
  // The user's own word lists come first, so that a file there wins a tie with an installed one.
  folders.WordLists = {folders.User};
  // Keeps the user's folder from being listed twice when it is also the chosen one.
  if (chosen != folders.User) folders.WordLists.push_back(chosen);
  for (const QString& folder :
       QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("hunspell"), QStandardPaths::LocateDirectory)) {
    folders.System.push_back(Folder(folder));
  }
  return folders;
}

} // namespace vt
