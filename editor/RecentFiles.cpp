/*
 * Keeps the list of recent files, newest first, and derives the menu entries from it. The list is
 * stored as one text with a path on each line; Load and Stored convert between the two forms. A
 * separate check decides whether an entry can be offered, using a classifier passed in by the
 * caller, for which ClassifyVolume is the real one.
 */
#include "editor/RecentFiles.h"

#include "foundation/TextFormat.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace vt {

void TRecentFiles::Load(const QString& stored)
{
  paths_.clear();
  for (const QString& line : stored.split(QLatin1Char('\n'))) {
    const QString path = line.trimmed();
    // For a repeated path the first and therefore newest place counts.
    if (path.isEmpty() || paths_.contains(path)) continue;
    paths_.append(path);
    if (paths_.size() == MaxCount) break;
  }
}

QString TRecentFiles::Stored() const { return paths_.join(QLatin1Char('\n')); }

void TRecentFiles::Add(const QString& path)
{
  // A known path moves to the front instead of appearing twice: adding b to a, b, c gives b, a, c.
  paths_.removeAll(path);
  paths_.prepend(path);
  while (paths_.size() > MaxCount) paths_.removeLast();
}

QList<TRecentFileItem> RecentFileMenuItems(const TRecentFiles& files)
{
  QList<TRecentFileItem> items;
  const int n = files.Count();
  // Runs from the oldest path to the newest. With three paths, index 2 becomes number 1 and index
  // 0 becomes number 3.
  for (int i = n - 1; i >= 0; --i) {
    const QString& path = files.Paths()[i];
    QString name = QFileInfo(path).completeBaseName();
    name.replace(QLatin1Char('&'), QStringLiteral("&&"));
    items.append({path, QString::number(n - i) + QLatin1Char(' ') + name, QString::fromStdString(LookupString("Open")) + QLatin1Char(' ') + path});
  }
  return items;
}

bool IsRecentFileAvailable(const QString& path, const TVolumeClassifier& classify)
{
  if (path.isEmpty()) return false;
  // A missing file on a remote or removable volume stays on offer, since the volume may come back.
  return QFileInfo::exists(path) || classify(path) == TVolumeKind::RemoteOrRemovable;
}

namespace {

bool IsNetworkFileSystem(const QByteArray& type)
{
  static const QByteArrayList networkTypes = {"nfs", "nfs4", "cifs", "smbfs", "smb3", "sshfs", "fuse.sshfs",
                                              "9p", "afs", "ceph", "glusterfs", "fuse.gvfsd-fuse", "davfs"};
  return networkTypes.contains(type);
}

// Removable media are mounted below these folders by the desktop's automounter.
bool IsRemovableMountPoint(const QString& folder)
{
  // The closing slash keeps folders such as /mediafiles from matching.
  return folder.startsWith(QStringLiteral("/media/")) || folder.startsWith(QStringLiteral("/run/media/")) ||
         folder.startsWith(QStringLiteral("/mnt/"));
}

} // namespace

TVolumeKind ClassifyVolume(const QString& path)
{
  const QString absolute = QFileInfo(path).absoluteFilePath();
  // Tested by name before the disk is asked, so it also holds while the medium is not mounted.
  if (IsRemovableMountPoint(absolute)) return TVolumeKind::RemoteOrRemovable;
  // A missing file has no volume of its own: ask for the nearest folder that exists.
  QString folder = QFileInfo(absolute).path();
  while (!QFileInfo::exists(folder) && folder != QDir::rootPath()) folder = QFileInfo(folder).path();
  const QStorageInfo volume(folder);
  if (volume.isValid() && IsNetworkFileSystem(volume.fileSystemType())) return TVolumeKind::RemoteOrRemovable;
  return TVolumeKind::Local;
}

} // namespace vt
