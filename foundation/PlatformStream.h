// Adapters between our streams and the standard C++ stream interface, which the image codecs consume.
// Plain C++, no Qt: the "platform stream" on our side is std::streambuf, used through std::istream and
// std::ostream.
//
// TPlatformStream       a std::streambuf whose bytes come from and go to a TBaseStream; it cannot seek.
// TSeekablePlatformStream  the same over a TSeekableStream, with seeking and SetSize.
// TPlatformFilterStream a TSeekableStream over a std::streambuf.
//
// Errors of the wrapped stream leave the streambuf as exceptions. std::istream and std::ostream turn an
// exception from their buffer into badbit and rethrow it only when exceptions(std::ios::badbit) is set, so
// callers that want the original message set that mask.
#pragma once

#include "foundation/Streams.h"

#include <cstdint>
#include <functional>
#include <ios>
#include <streambuf>

namespace vt {

class TPlatformStream : public std::streambuf {
public:
  // Switches stream's Strict off for the adapter's lifetime (the standard interface reports short transfers
  // by their counts) and restores it afterwards.
  explicit TPlatformStream(TBaseStream& stream);
  ~TPlatformStream() override;
  TPlatformStream(const TPlatformStream&) = delete;
  TPlatformStream& operator=(const TPlatformStream&) = delete;

protected:
  // Reads take exactly the bytes asked for, so the wrapped stream can be read on directly after the adapter
  // is gone. Only a byte that was peeked at (underflow) is held here until it is consumed.
  int_type underflow() override;
  std::streamsize xsgetn(char* buffer, std::streamsize count) override;
  std::streamsize showmanyc() override;
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* buffer, std::streamsize count) override;
  // Raise EStreamError "Seeking not supported".
  pos_type seekoff(off_type offset, std::ios_base::seekdir origin, std::ios_base::openmode which) override;
  pos_type seekpos(pos_type position, std::ios_base::openmode which) override;

  // Forgets the peeked byte, if any, and tells whether there was one.
  bool DropPeekedByte();

private:
  TBaseStream& stream;
  bool wasStrict;
  char peeked = 0;
};

class TSeekablePlatformStream : public TPlatformStream {
public:
  explicit TSeekablePlatformStream(TSeekableStream& stream);
  // Gives a peeked byte back to the wrapped stream, so that its position is where the reader stopped.
  ~TSeekablePlatformStream() override;

  // Shrinks the data to size (the position stays if it is still inside); a larger size leaves the data as
  // it is.
  void SetSize(int64_t size);

protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* buffer, std::streamsize count) override;
  // Origins: beg from the start, cur from the position, end from the size; returns the new position.
  pos_type seekoff(off_type offset, std::ios_base::seekdir origin, std::ios_base::openmode which) override;
  pos_type seekpos(pos_type position, std::ios_base::openmode which) override;

private:
  // Moves the wrapped stream back over a peeked byte, so that it stands where the reader stands.
  void ReturnPeekedByte();

  TSeekableStream& seekable;
};

// A seekable stream over a std::streambuf; CanRead and CanWrite are true. Positions are asked for in
// positionMode (std::ios::in by default; std::ios::out for a buffer that is only written, as a
// std::stringbuf keeps separate read and write positions). std::streambuf cannot change its size, so
// Truncate needs a resize function from the owner of the buffer; without one it raises EStreamError.
class TPlatformFilterStream : public TSeekableStream {
public:
  using ResizeFunction = std::function<void(int64_t size)>;

  explicit TPlatformFilterStream(std::streambuf& platformStream, ResizeFunction resize = {},
                                 std::ios_base::openmode positionMode = std::ios_base::in);

  int64_t Write(const void* buffer, int64_t count) override;
  int64_t Read(void* buffer, int64_t count) override;
  int64_t Available() override { return GetSize() - GetPosition(); }
  int64_t GetPosition() override;
  int64_t GetSize() override;
  void Seek(int64_t position) override;
  void Truncate() override;
  const char* ClassName() const override { return "TPlatformFilterStream"; }

private:
  std::streambuf& platformStream;
  ResizeFunction resize;
  std::ios_base::openmode positionMode;
};

} // namespace vt
