// The list of recently used documents behind the recent files menu: at most five paths, most recent first,
// stored as one path per line in the setting "RecentFileList".
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace vt {

class TRecentFiles {
public:
  static constexpr int MaxCount = 5;

  // From the stored text, one path per line; empty lines are skipped and entries beyond five dropped.
  void Load(const QString& stored);
  QString Stored() const;

  // Puts path at the front; a path already in the list moves there instead of appearing twice.
  void Add(const QString& path);

  const QStringList& Paths() const { return paths_; }
  int Count() const { return paths_.size(); }

private:
  QStringList paths_;
};

// One entry of the menu, which lists the oldest file first as number 1 and the most recent last.
struct TRecentFileItem {
  QString Path;
  QString Caption;  // the number, a space and the file name without folder and extension, "&" doubled
  QString Hint;     // "Open " and the full path
};
QList<TRecentFileItem> RecentFileMenuItems(const TRecentFiles& files);

// Where a file lies, for deciding whether a missing one can be offered.
enum class TVolumeKind { Local, RemoteOrRemovable };
using TVolumeClassifier = std::function<TVolumeKind(const QString& path)>;

// A network or removable volume may simply not be mounted right now, so its entries stay enabled; an
// entry on a local disk is enabled only while the file exists.
bool IsRecentFileAvailable(const QString& path, const TVolumeClassifier& classify);

// The classifier of the running system: network file systems and the mount folders of removable media.
TVolumeKind ClassifyVolume(const QString& path);

} // namespace vt
