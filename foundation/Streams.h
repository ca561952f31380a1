// The byte-stream family every stored format of the system is written and read through:
// an abstract stream, filters that wrap another stream, and seekable streams.
//
// Counts and positions are 64-bit. Streams are strict after construction: a transfer that moves fewer
// bytes than requested is an error; each class says how it reports it.
//
// Records are read field by field, a few bytes at a time, and a virtual Read per field would cost more than
// the field itself. A stream that already holds the next bytes in memory (a read buffer, a memory block)
// therefore shows them as its read window, and the readers of small fields (ReadSmall, ReadValue, the string
// readers) take bytes from there inline. Taking n bytes from the window is the same as a Read of n bytes that
// the stream serves in full; a read the window cannot serve in full goes through Read, so short reads,
// strictness and their errors stay those of Read. Such a stream keeps its position in the window pointers
// themselves, so that the two never disagree, and is final, since the window bypasses Read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

namespace vt {

class TBaseStream {
public:
  virtual ~TBaseStream() = default;
  TBaseStream() = default;
  TBaseStream(const TBaseStream&) = delete;
  TBaseStream& operator=(const TBaseStream&) = delete;

  bool CanWrite = false;
  bool CanRead = false;
  bool Strict = true;

  virtual void SetStrict(bool value);
  // Returns the number of bytes taken.
  virtual int64_t Write(const void* buffer, int64_t count) = 0;
  // Returns the number of bytes delivered.
  virtual int64_t Read(void* buffer, int64_t count) = 0;
  virtual bool EndOfStream();
  // Bytes still readable.
  virtual int64_t Available() = 0;
  virtual void Flush();
  // A reader about to read count bytes into storage it allocates for them first says so here, so that a
  // stream that knows it will not deliver them (one that counts bytes against a budget) can refuse before
  // the memory is taken. The others ignore it; the read itself stays the check.
  virtual void ExpectToRead(int64_t count) {}
  // Appends everything that remains in source.
  virtual void CopyFrom(TBaseStream& source);
  // Moves up to count bytes from this stream to dest; with no dest the bytes are read and dropped.
  // Returns the bytes moved.
  int64_t CopyTo(TBaseStream* dest, int64_t count);

  // The class name used in error messages ("Error reading from stream - TMemStream").
  virtual const char* ClassName() const { return "TBaseStream"; }

  // Bytes in the read window.
  size_t WindowSize() const { return static_cast<size_t>(WindowEnd - WindowNext); }

  // Takes count bytes from the read window and returns where they lie, valid until the next call on this
  // stream; none when the window holds fewer bytes, and then nothing is taken.
  const std::byte* TakeFromWindow(size_t count)
  {
    if (WindowSize() < count) return nullptr;
    const std::byte* taken = WindowNext;
    WindowNext += count;
    return taken;
  }

  // Read for the small fixed-size fields of a record: inline from the read window when it holds all count
  // bytes, else through Read.
  int64_t ReadSmall(void* buffer, size_t count)
  {
    if (WindowSize() < count) return Read(buffer, static_cast<int64_t>(count));
    std::memcpy(buffer, WindowNext, count);
    WindowNext += count;
    return static_cast<int64_t>(count);
  }

protected:
  // The read window [WindowNext, WindowEnd): bytes the next Read would deliver, already in memory. Empty
  // unless the class maintains it (see the top of this file).
  const std::byte* WindowNext = nullptr;
  const std::byte* WindowEnd = nullptr;
};

// A stream that wraps another one. It does not own its source unless released with FreeChain.
class TFilterStream : public TBaseStream {
public:
  explicit TFilterStream(TBaseStream* source) : Source(source) {}

  TBaseStream* Source;

  void SetStrict(bool value) override;
  int64_t Write(const void* buffer, int64_t count) override;
  int64_t Read(void* buffer, int64_t count) override;
  int64_t Available() override;
  const char* ClassName() const override { return "TFilterStream"; }

  // Destroys this stream, then the stream it wraps, descending while that is again a filter,
  // so that one call on the outermost filter also closes the file at the bottom of a chain.
  // The filters must have been allocated with new.
  void FreeChain();
};

// Deleter for owning pointers to the outermost filter of a chain: releases the whole chain with FreeChain.
struct TFreeChain {
  void operator()(TFilterStream* stream) const { stream->FreeChain(); }
};
template <class T>
using TStreamChain = std::unique_ptr<T, TFreeChain>;

class TSeekableStream : public TBaseStream {
public:
  virtual int64_t GetPosition() = 0;
  virtual int64_t GetSize() = 0;
  // Absolute position from the start.
  virtual void Seek(int64_t position) = 0;
  // The data ends at the current position.
  virtual void Truncate() = 0;
  const char* ClassName() const override { return "TSeekableStream"; }
};

// Raises EInOutError with the translated message pattern, its placeholders filled from args.
[[noreturn]] void RaiseInOutError(std::string_view pattern, std::initializer_list<std::string_view> args = {});

// The operating system's text for an errno value.
std::string SystemErrorText(int errorNumber);

} // namespace vt
