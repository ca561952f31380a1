#include "foundation/FileStream.h"

#include "foundation/Errors.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string_view>

namespace vt {

namespace {

// One read() or write() call moves at most this much, well inside ssize_t on every platform.
constexpr int64_t MaxTransfer = 1 << 30;

std::string LastErrorText()
{
  return SystemErrorText(errno);
}

// Repeats a read() or write() until count bytes have moved or the file has ended, retrying interrupted
// calls; other failures raise errorPattern with the system's text.
template <class Transfer>
int64_t TransferAll(int64_t count, std::string_view errorPattern, Transfer transfer)
{
  int64_t done = 0;
  while (done < count) {
    const ssize_t n = transfer(done, std::min(count - done, MaxTransfer));
    if (n < 0) {
      if (errno == EINTR) continue;
      RaiseInOutError(errorPattern, {LastErrorText()});
    }
    if (n == 0) break;
    done += n;
  }
  return done;
}

int OpenFlags(int mode)
{
  int flags = O_CLOEXEC;
  if ((mode & fmRead) && (mode & fmWrite))
    flags |= O_RDWR;
  else if (mode & fmWrite)
    flags |= O_WRONLY;
  else
    flags |= O_RDONLY;
  if (mode & fmCreate) flags |= O_CREAT | O_TRUNC;
  return flags;
}

} // namespace

TFileStream::TFileStream(const std::string& fileName, int mode) : FileName(fileName)
{
  if (!(mode & (fmRead | fmWrite)))
    RaiseInOutError("Either read, write or full access must be specified in call to CreateFile");
  do {
    Handle = ::open(fileName.c_str(), OpenFlags(mode), 0666);
  } while (Handle < 0 && errno == EINTR);
  if (Handle < 0) RaiseInOutError("Error opening \"%s\" - %s", {fileName, LastErrorText()});
  CanRead = (mode & fmRead) != 0;
  CanWrite = (mode & fmWrite) != 0;
}

TFileStream::TFileStream(int handle)
{
  if (::fcntl(handle, F_GETFD) < 0) throw EInOutError(LastErrorText());
  Handle = handle;
  CanRead = true;
  CanWrite = true;
}

TFileStream::~TFileStream()
{
  if (Handle >= 0) ::close(Handle);
}

int64_t TFileStream::Write(const void* buffer, int64_t count)
{
  const auto* from = static_cast<const char*>(buffer);
  const int64_t done = TransferAll(count, "Error writing to stream - %s", [&](int64_t offset, int64_t n) {
    return ::write(Handle, from + offset, static_cast<size_t>(n));
  });
  if (Strict && done < count) RaiseInOutError("Read less than expected");
  return done;
}

int64_t TFileStream::Read(void* buffer, int64_t count)
{
  auto* to = static_cast<char*>(buffer);
  const int64_t done = TransferAll(count, "Error reading from stream - %s", [&](int64_t offset, int64_t n) {
    return ::read(Handle, to + offset, static_cast<size_t>(n));
  });
  if (Strict && done < count) RaiseInOutError("Read less than expected");
  return done;
}

void TFileStream::Flush()
{
  // Pipes, terminals and similar descriptors have nothing to hand to a device; every other failure means the
  // data did not reach the storage.
  if (::fsync(Handle) < 0 && errno != EINVAL && errno != EROFS)
    RaiseInOutError("Error writing to stream - %s", {LastErrorText()});
}

int64_t TFileStream::GetPosition()
{
  const off_t position = ::lseek(Handle, 0, SEEK_CUR);
  if (position < 0) RaiseInOutError("IO-error: %s", {LastErrorText()});
  return position;
}

int64_t TFileStream::GetSize()
{
  struct stat status {};
  if (::fstat(Handle, &status) < 0) RaiseInOutError("IO-error: %s", {LastErrorText()});
  return status.st_size;
}

void TFileStream::Seek(int64_t position)
{
  if (::lseek(Handle, position, SEEK_SET) < 0) RaiseInOutError("Error moving file pointer - %s", {LastErrorText()});
}

void TFileStream::Truncate()
{
  const int64_t end = GetPosition();
  int result;
  do {
    result = ::ftruncate(Handle, end);
  } while (result < 0 && errno == EINTR);
  if (result < 0) RaiseInOutError("Error truncating file \"%s\" - %s", {FileName, LastErrorText()});
}

void TFileStream::CloseAndDelete()
{
  // Linux releases the descriptor even when close() reports an error, so it is never closed twice.
  const int handle = Handle;
  Handle = -1;
  if (::close(handle) < 0) RaiseInOutError("Error closing \"%s\" - %s", {FileName, LastErrorText()});
  if (::unlink(FileName.c_str()) < 0) RaiseInOutError("Error deleting \"%s\" - %s", {FileName, LastErrorText()});
  delete this;
}

TStreamChain<TBufferedStream> OpenBufferedFile(const std::string& fileName, bool forWrite)
{
  auto file = forWrite ? std::make_unique<TFileStream>(fileName, fmRead | fmWrite | fmCreate | fmShareRead)
                       : std::make_unique<TFileStream>(fileName, fmRead | fmShareRead | fmShareWrite);
  TStreamChain<TBufferedStream> buffered(new TBufferedStream(file.get(), forWrite ? 0 : -1, forWrite ? -1 : 0));
  file.release();  // owned by the chain from here on
  return buffered;
}

} // namespace vt
