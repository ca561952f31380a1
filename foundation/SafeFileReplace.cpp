#include "foundation/SafeFileReplace.h"

#include "foundation/Streams.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace vt {

namespace {

// The permissions a newly created file would get: rw for everyone, less the process's umask.
mode_t NewFileMode()
{
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// The file a save really replaces: the end of a chain of symbolic links.
std::filesystem::path SaveTarget(const std::string& fileName)
{
  std::error_code error;
  if (std::filesystem::is_symlink(fileName, error)) {
    std::filesystem::path resolved = std::filesystem::weakly_canonical(fileName, error);
    if (!error) return resolved;
  }
  return fileName;
}

// The temporary file's directory entry survives only if the directory is written out too; a failure here
// loses no data, the rename itself has happened.
void SyncDirectory(const std::filesystem::path& dir)
{
  const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

} // namespace

void ReplaceFileSafely(const std::string& fileName,
                       const std::function<void(int descriptor, const std::string& temporaryName)>& write)
{
  const std::filesystem::path target = SaveTarget(fileName);
  struct stat old {};
  const bool exists = ::stat(target.c_str(), &old) == 0;
  if (exists && ::access(target.c_str(), W_OK) != 0)
    RaiseInOutError("Error opening \"%s\" - %s", {fileName, SystemErrorText(errno)});

  const std::filesystem::path dir = target.parent_path();
  // A hidden name that keeps the extension, for writers that go by the name.
  const std::string extension = target.extension().string();
  std::string temporary = (dir / ("." + target.stem().string() + "-XXXXXX" + extension)).string();
  const int fd = ::mkostemps(temporary.data(), int(extension.size()), O_CLOEXEC);
  if (fd < 0) RaiseInOutError("Error opening \"%s\" - %s", {fileName, SystemErrorText(errno)});

  try {
    if (::fchmod(fd, exists ? old.st_mode & 07777 : NewFileMode()) != 0)
      RaiseInOutError("Error opening \"%s\" - %s", {fileName, SystemErrorText(errno)});
    write(fd, temporary);
  } catch (...) {
    ::close(fd);
    ::unlink(temporary.c_str());
    throw;
  }
  // The data is on the device already (write's duty), so what close says adds nothing.
  ::close(fd);
  if (::rename(temporary.c_str(), target.c_str()) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    RaiseInOutError("Error replacing \"%s\" - %s", {fileName, SystemErrorText(error)});
  }
  SyncDirectory(dir);
}

} // namespace vt
