// TFileStream, the library's own file stream over an operating-system file descriptor, and OpenBufferedFile,
// the usual way to read or write a whole file through a 64 KiB buffer.
#pragma once

#include "foundation/BufferedStream.h"
#include "foundation/Streams.h"

#include <string>

namespace vt {

// Open mode bits of TFileStream.
enum : int {
  fmRead = 1,
  fmWrite = 2,
  fmCreate = 4,      // create anew, truncating an existing file; without it the file must exist
  fmShareRead = 8,   // other openers may read
  fmShareWrite = 16, // other openers may write
};

class TFileStream : public TSeekableStream {
public:
  // Opens fileName with the fmXxx bits of mode. Linux has no mandatory share modes: the two share bits are
  // accepted and have no effect, other processes can always open the file.
  TFileStream(const std::string& fileName, int mode);
  // Takes an already open descriptor; the stream closes it. CanRead and CanWrite are both true.
  explicit TFileStream(int handle);
  // Closes the descriptor; an error from close cannot be reported from here.
  ~TFileStream() override;

  int Handle = -1;
  std::string FileName;

  int64_t Write(const void* buffer, int64_t count) override;
  int64_t Read(void* buffer, int64_t count) override;
  int64_t Available() override { return GetSize() - GetPosition(); }
  // Hands the written data to the storage device (fsync).
  void Flush() override;
  int64_t GetPosition() override;
  int64_t GetSize() override;
  void Seek(int64_t position) override;
  void Truncate() override;
  const char* ClassName() const override { return "TFileStream"; }

  // Closes the descriptor, deletes the file, then destroys this stream, which must have been allocated with
  // new. When closing or deleting fails the error is raised and the stream stays alive (its descriptor is
  // closed in any case).
  virtual void CloseAndDelete();
};

// For writing: the file created anew with read, write and shared reading, behind the default write buffer
// and no read buffer. For reading: the existing file with read access and shared reading and writing,
// behind the default read buffer and no write buffer. Writers call Flush() before they consider the file
// written; the chain deleter releases the buffer and the file together.
TStreamChain<TBufferedStream> OpenBufferedFile(const std::string& fileName, bool forWrite);

} // namespace vt
