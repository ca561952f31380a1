#include "foundation/SafeFileSave.h"

#include "foundation/BufferedStream.h"
#include "foundation/FileStream.h"
#include "foundation/TextFormat.h"

#include <cerrno>
#include <cstdlib>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace vt {

namespace {

namespace fs = std::filesystem;

// The file a save replaces and what is known about it before anything is written.
struct TSaveTarget {
  std::string Name;    // as the caller gave it, for messages
  fs::path Path;       // the end of a chain of symbolic links
  fs::path Folder;     // where the new file is made
  bool Exists = false;
  struct stat Old {};  // the old file's mode and owner, when it exists
};

// The process's umask. umask() can only be read by setting it, and for that moment every file that another
// thread creates would go without it (saves run on worker threads too), so the kernel's report of it comes
// first; the set-and-restore is left for systems without one.
mode_t ProcessUmask()
{
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("Umask:", 0) != 0) continue;
    char* end = nullptr;
    const unsigned long mask = std::strtoul(line.c_str() + 6, &end, 8);
    if (end != line.c_str() + 6) return static_cast<mode_t>(mask & 0777);
  }
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

// The permissions a newly created file would get: rw for everyone, less the process's umask.
mode_t NewFileMode() { return 0666 & ~ProcessUmask(); }

TSaveTarget CheckTarget(const std::string& fileName)
{
  TSaveTarget target;
  target.Name = fileName;
  target.Path = fileName;
  std::error_code error;
  if (fs::is_symlink(fileName, error)) {
    fs::path resolved = fs::weakly_canonical(fileName, error);
    if (!error) target.Path = std::move(resolved);
  }
  target.Folder = target.Path.parent_path();
  if (target.Folder.empty()) target.Folder = ".";
  target.Exists = ::stat(target.Path.c_str(), &target.Old) == 0;
  // A folder, a FIFO or a device would be replaced by a plain file (or, opened for writing, be written to).
  if (target.Exists && !S_ISREG(target.Old.st_mode)) RaiseInOutError("Not a regular file");
  if (target.Exists && ::access(target.Path.c_str(), W_OK) != 0)
    RaiseInOutError("Error opening \"%s\" - %s", {fileName, SystemErrorText(errno)});
  return target;
}

// Past a file size limit a write fails with EFBIG, and only that, once the signal is ignored.
void IgnoreFileSizeSignal()
{
  struct sigaction current {};
  if (::sigaction(SIGXFSZ, nullptr, &current) != 0) return;
  if (!(current.sa_flags & SA_SIGINFO) && current.sa_handler == SIG_DFL) ::signal(SIGXFSZ, SIG_IGN);
}

// Gives the new file the old one's owner, group and permissions. Only the owner may be refused (an
// ordinary user cannot give a file away); the file then stays the saving user's, as any new file would.
void KeepAttributes(int fd, const TSaveTarget& target)
{
  if (target.Exists && ::fchown(fd, target.Old.st_uid, target.Old.st_gid) != 0 && errno != EPERM)
    RaiseInOutError("Error opening \"%s\" - %s", {target.Name, SystemErrorText(errno)});
  if (::fchmod(fd, target.Exists ? target.Old.st_mode & 07777 : NewFileMode()) != 0)
    RaiseInOutError("Error opening \"%s\" - %s", {target.Name, SystemErrorText(errno)});
}

// Writes the new file completely and hands it to the storage device.
void WriteNewFile(TFileStream& file, const TSaveTarget& target, const std::function<void(TBaseStream&)>& write)
{
  KeepAttributes(file.Handle, target);
  TBufferedStream buffered(&file, 0, -1);
  write(buffered);
  buffered.Flush();
  file.Flush();
}

// The directory entry of the new name survives a crash only once the folder is written out too; a failure
// here loses no data, the file has its name already.
void SyncFolder(const fs::path& folder)
{
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Hidden names are ".NAME.PID.XXXXXX": the saving process's id, then six random characters. A save killed
// between giving its new file such a name and renaming it over the target leaves the complete new file
// under it; the process id tells a later save that nobody is coming back for it.
std::string HiddenPrefix(const fs::path& name)
{
  return "." + name.filename().string() + ".";
}

std::string OwnHiddenPattern(const fs::path& folder, const fs::path& name)
{
  return (folder / (HiddenPrefix(name) + std::to_string(::getpid()) + ".")).string();
}

// Removes the hidden files that saves of name, killed before they ended, left in folder: those whose process
// no longer runs. A process that still runs (or whose id was taken over) keeps its files.
void RemoveLeftovers(const fs::path& folder, const fs::path& name)
{
  const std::string prefix = HiddenPrefix(name);
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    const std::string file = entry.path().filename().string();
    if (file.rfind(prefix, 0) != 0) continue;
    const std::string rest = file.substr(prefix.size());
    const size_t dot = rest.find('.');
    if (dot == std::string::npos || dot == 0 || rest.size() - dot != 7) continue;
    char* end = nullptr;
    const long pid = std::strtol(rest.c_str(), &end, 10);
    if (end != rest.c_str() + dot || pid <= 0) continue;
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) ::unlink(entry.path().c_str());
  }
}

// Makes a name "<pattern>XXXXXX" with make (false with errno when it fails) and returns it; empty when no
// name could be made.
std::string MakeUnderHiddenName(const std::string& pattern, const std::function<bool(const std::string&)>& make)
{
  static constexpr std::string_view Letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::random_device device;
  std::uniform_int_distribution<size_t> pick(0, Letters.size() - 1);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = pattern;
    for (int i = 0; i < 6; ++i) name += Letters[pick(device)];
    if (make(name)) return name;
    if (errno != EEXIST) break;
  }
  return {};
}

// How the old file was kept before the new one takes its name.
enum class TKept { Not, ByLink, ByRename };

// Gives the old file the backup name, replacing an older backup in one step: a second hard link under a
// hidden name renamed over the backup name, or, without hard links, the old file itself renamed there.
TKept KeepOldFile(const TSaveTarget& target, const fs::path& backup, std::string& problem)
{
  const std::string linked = MakeUnderHiddenName(OwnHiddenPattern(target.Folder, backup),
      [&](const std::string& name) { return ::link(target.Path.c_str(), name.c_str()) == 0; });
  if (!linked.empty()) {
    if (::rename(linked.c_str(), backup.c_str()) == 0) return TKept::ByLink;
    problem = SystemErrorText(errno);
    ::unlink(linked.c_str());
    return TKept::Not;
  }
  if (::rename(target.Path.c_str(), backup.c_str()) == 0) return TKept::ByRename;
  problem = SystemErrorText(errno);
  return TKept::Not;
}

// Puts the new file under the target's name, after keeping the old one when backupProblem asks for it.
void ReplaceTarget(const std::string& hidden, const TSaveTarget& target, std::string* backupProblem)
{
  const fs::path backup = target.Path.string() + ".bak";
  TKept kept = TKept::Not;
  if (backupProblem && target.Exists) {
    std::string problem;
    kept = KeepOldFile(target, backup, problem);
    if (kept == TKept::Not)
      *backupProblem = FormatText(LookupString("The previous version could not be kept as \"%s\" - %s"),
                                  {backup.string(), problem});
  }
  if (::rename(hidden.c_str(), target.Path.c_str()) != 0) {
    const int error = errno;
    ::unlink(hidden.c_str());
    // The old file goes back to its name; a backup by link is an older version kept, which does no harm.
    if (kept == TKept::ByRename) ::rename(backup.c_str(), target.Path.c_str());
    RaiseInOutError("Error replacing \"%s\" - %s", {target.Name, SystemErrorText(error)});
  }
  SyncFolder(target.Folder);
}

// Gives the unnamed file behind fd the name path; false with errno when that is not possible. Linking by
// descriptor needs a privilege; the path under /proc serves every process that has the file open.
bool LinkUnnamed(int fd, const fs::path& path)
{
  if (::linkat(fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0) return true;
  const std::string byProc = "/proc/self/fd/" + std::to_string(fd);
  return ::linkat(AT_FDCWD, byProc.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

std::string HiddenPattern(const TSaveTarget& target)
{
  return OwnHiddenPattern(target.Folder, target.Path);
}

// Links the unnamed file under a fresh hidden name next to the target and returns that name; empty when no
// link could be made.
std::string LinkUnnamedHidden(int fd, const TSaveTarget& target)
{
  return MakeUnderHiddenName(HiddenPattern(target), [fd](const std::string& name) { return LinkUnnamed(fd, name); });
}

// The save through a file without a name. A new target gets its name in one step, so nothing else ever
// appears in the folder; an existing one is replaced by renaming, which needs a name to rename from for
// the moment between the two calls. Returns false, having left nothing behind, when the file system or
// the system cannot make or link such a file.
bool SaveThroughUnnamedFile(const TSaveTarget& target, const std::function<void(TBaseStream&)>& write,
                            std::string* backupProblem)
{
  const int fd = ::open(target.Folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  std::string hidden;
  {
    TFileStream file(fd);
    WriteNewFile(file, target, write);
    if (!target.Exists && LinkUnnamed(fd, target.Path)) {
      SyncFolder(target.Folder);
      return true;
    }
    hidden = LinkUnnamedHidden(fd, target);
    if (hidden.empty()) return false;
  }
  ReplaceTarget(hidden, target, backupProblem);
  return true;
}

void SaveThroughHiddenFile(const TSaveTarget& target, const std::function<void(TBaseStream&)>& write,
                           std::string* backupProblem)
{
  std::string hidden = HiddenPattern(target) + "XXXXXX";
  const int fd = ::mkostemp(hidden.data(), O_CLOEXEC);
  if (fd < 0) RaiseInOutError("Error opening \"%s\" - %s", {target.Name, SystemErrorText(errno)});
  try {
    TFileStream file(fd);
    WriteNewFile(file, target, write);
  } catch (...) {
    ::unlink(hidden.c_str());
    throw;
  }
  ReplaceTarget(hidden, target, backupProblem);
}

} // namespace

void SaveFileSafelyByName(const std::string& fileName, const std::function<void(const std::string&)>& write)
{
  IgnoreFileSizeSignal();
  const TSaveTarget target = CheckTarget(fileName);
  const std::string extension = target.Path.extension().string();
  std::string name = ".";
  name += target.Path.stem().string();
  name += "-XXXXXX";
  name += extension;
  std::string hidden = (target.Folder / name).string();
  const int fd = ::mkostemps(hidden.data(), int(extension.size()), O_CLOEXEC);
  if (fd < 0) RaiseInOutError("Error opening \"%s\" - %s", {target.Name, SystemErrorText(errno)});
  try {
    TFileStream file(fd);
    KeepAttributes(fd, target);
    write(hidden);
    // The writer wrote through a descriptor of its own onto the same file.
    file.Flush();
  } catch (...) {
    ::unlink(hidden.c_str());
    throw;
  }
  ReplaceTarget(hidden, target, nullptr);
}

void SaveFileSafely(const std::string& fileName, const std::function<void(TBaseStream&)>& write,
                    TSaveTemporary temporary, std::string* backupProblem)
{
  IgnoreFileSizeSignal();
  if (backupProblem) backupProblem->clear();
  const TSaveTarget target = CheckTarget(fileName);
  RemoveLeftovers(target.Folder, target.Path);
  RemoveLeftovers(target.Folder, target.Path.string() + ".bak");
  if (temporary == TSaveTemporary::Unnamed && SaveThroughUnnamedFile(target, write, backupProblem)) return;
  SaveThroughHiddenFile(target, write, backupProblem);
}

} // namespace vt
