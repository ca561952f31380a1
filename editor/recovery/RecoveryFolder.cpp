#include "editor/recovery/RecoveryFolder.h"

#include "foundation/Streams.h"
#include "services/FileNames.h"
#include "services/StateFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>
#include <map>

namespace vt {

namespace {

// A lock is given up only by its owner or when the owner no longer runs, never for its age: an editor may
// run for weeks.
std::unique_ptr<QLockFile> MakeLock(const QString& path)
{
  auto lock = std::make_unique<QLockFile>(path);
  lock->setStaleLockTime(0);
  return lock;
}

// What the folder holds under an id: its copy, its entry, and hidden temporary files of writes that never
// finished (the safe save's ".NAME.XXXXXX").
struct TFilesOfId {
  bool Copy = false;
  QStringList Leftovers;
};

std::map<QString, TFilesOfId> FilesById(const QString& folder)
{
  static const QRegularExpression name(QStringLiteral("^(\\.?)([0-9A-Za-z-]{1,64})\\.(vtl|entry|lock)(\\.[0-9A-Za-z]{6})?$"));
  std::map<QString, TFilesOfId> ids;
  const QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
  for (const QString& file : files) {
    const QRegularExpressionMatch match = name.match(file);
    if (!match.hasMatch()) continue;
    const bool temporary = !match.captured(1).isEmpty();
    if (temporary != !match.captured(4).isEmpty()) continue;
    TFilesOfId& files = ids[match.captured(2)];
    if (temporary) {
      files.Leftovers.append(file);
    } else if (match.captured(3) == QLatin1String("vtl")) {
      files.Copy = true;
    }
  }
  return ids;
}

TRecoveryEntry ReadEntry(const QString& entryPath, const QString& copyPath)
{
  QFile file(entryPath);
  if (file.open(QIODevice::ReadOnly)) {
    const QByteArray text = file.read(MaxRecoveryEntrySize + 1);
    if (std::optional<TRecoveryEntry> entry = ParseRecoveryEntry(std::string_view(text.constData(), text.size())))
      return *entry;
  }
  // Without its entry the copy still holds the document; only its name is unknown.
  TRecoveryEntry fallback;
  fallback.Saved = QFileInfo(copyPath).lastModified();
  return fallback;
}

} // namespace

TRecoveryOrphan::TRecoveryOrphan() = default;
TRecoveryOrphan::TRecoveryOrphan(TRecoveryOrphan&&) noexcept = default;
TRecoveryOrphan& TRecoveryOrphan::operator=(TRecoveryOrphan&&) noexcept = default;
TRecoveryOrphan::~TRecoveryOrphan() = default;

QString TRecoveryFolder::DefaultPath()
{
  return FromFileSystemName(ProgramStateFolder()) + QStringLiteral("/recovery");
}

TRecoveryFolder::TRecoveryFolder(QString path) : path_(std::move(path)) {}

QString TRecoveryFolder::CopyPath(const QString& id) const { return path_ + QLatin1Char('/') + id + ".vtl"; }

QString TRecoveryFolder::EntryPath(const QString& id) const { return path_ + QLatin1Char('/') + id + ".entry"; }

QString TRecoveryFolder::LockPath(const QString& id) const { return path_ + QLatin1Char('/') + id + ".lock"; }

std::unique_ptr<QLockFile> TRecoveryFolder::CreateOwnLock(QString& id) const
{
  // The copies are the user's documents: the folder is the user's alone.
  if (!QFileInfo::exists(path_)) {
    if (!QDir().mkpath(path_))
      RaiseInOutError("Error creating \"%s\"", {FileSystemName(path_)});
    QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  for (;;) {
    const QString candidate = QStringLiteral("%1-%2").arg(QCoreApplication::applicationPid())
                                  .arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'));
    std::unique_ptr<QLockFile> lock = MakeLock(LockPath(candidate));
    if (lock->tryLock(0)) {
      // A name that a dead instance used is left to its copies' recovery.
      if (QFileInfo::exists(CopyPath(candidate)) || QFileInfo::exists(EntryPath(candidate))) continue;
      id = candidate;
      return lock;
    }
    if (lock->error() != QLockFile::LockFailedError)
      RaiseInOutError("Error creating \"%s\"", {FileSystemName(LockPath(candidate))});
  }
}

std::vector<TRecoveryOrphan> TRecoveryFolder::ClaimOrphans() const
{
  std::vector<TRecoveryOrphan> orphans;
  for (const auto& [id, files] : FilesById(path_)) {
    std::unique_ptr<QLockFile> lock = MakeLock(LockPath(id));
    if (!lock->tryLock(0)) continue;  // its owner runs
    for (const QString& leftover : files.Leftovers) QFile::remove(path_ + QLatin1Char('/') + leftover);
    if (!files.Copy) {
      QFile::remove(EntryPath(id));
      continue;  // the lock goes with `lock`
    }
    TRecoveryOrphan orphan;
    orphan.Id = id;
    orphan.CopyPath = CopyPath(id);
    orphan.Entry = ReadEntry(EntryPath(id), orphan.CopyPath);
    orphan.Lock = std::move(lock);
    orphans.push_back(std::move(orphan));
  }
  std::stable_sort(orphans.begin(), orphans.end(), [](const TRecoveryOrphan& a, const TRecoveryOrphan& b) {
    return a.Entry.Saved > b.Entry.Saved;
  });
  return orphans;
}

void TRecoveryFolder::Discard(TRecoveryOrphan orphan) const
{
  QFile::remove(orphan.CopyPath);
  QFile::remove(EntryPath(orphan.Id));
}

} // namespace vt
