/*
 * Gathers the palette files of the user's folder and the installed one into a single list ordered
 * by caption.
 */
#include "editor/PaletteFolders.h"

#include "services/DataFolders.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace vt {

QString DefaultUserPaletteFolder() { return UserDataFolder(QStringLiteral("palettes")); }

QString InstalledPaletteFolder() { return InstalledDataFolder(QStringLiteral("palettes")); }

bool IsPaletteFileName(const QString& path) { return QFileInfo(path).suffix().compare("vtp", Qt::CaseInsensitive) == 0; }

std::vector<TPaletteFile> ListPaletteFiles(const TPaletteFolders& folders)
{
  std::vector<TPaletteFile> files;
  QStringList seen;
  for (const QString& folder : {folders.User, folders.Installed}) {
    if (folder.isEmpty()) continue;
    // The canonical path is empty for a folder that does not exist, and equal for two paths that
    // lead to one folder through links, so neither gives an error or double entries.
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    if (canonical.isEmpty() || seen.contains(canonical)) continue;
    seen.append(canonical);
    const QDir dir(canonical);
    for (const QFileInfo& file : dir.entryInfoList({QStringLiteral("*")}, QDir::Files | QDir::Readable)) {
      // Only the last suffix is cut: "trees.v2.VTP" gets the caption "trees.v2".
      if (IsPaletteFileName(file.fileName())) files.push_back({file.completeBaseName(), file.absoluteFilePath()});
    }
  }
  // Stable, so that equal captions keep the folder order of the loop above.
  std::stable_sort(files.begin(), files.end(), [](const TPaletteFile& a, const TPaletteFile& b) {
    return a.Caption.compare(b.Caption, Qt::CaseInsensitive) < 0;
  });
  return files;
}

} // namespace vt
