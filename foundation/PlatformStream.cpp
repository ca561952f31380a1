/*
 * Connects the two stream worlds in both directions: a std::streambuf that forwards to a wrapped
 * stream, and a seekable stream that forwards to a std::streambuf. The streambuf side has no write
 * buffer and a read area of at most one byte, filled when a caller peeks. While that byte is held,
 * the wrapped stream stands one byte ahead of the reader. The seekable variant therefore corrects
 * the position before it writes, seeks, resizes or is destroyed.
 */
#include "foundation/PlatformStream.h"

#include "foundation/Errors.h"
#include "foundation/TextFormat.h"

#include <algorithm>
#include <utility>

namespace vt {

namespace {

[[noreturn]] void RaiseStreamError(std::string_view text)
{
  throw EStreamError(LookupString(text));
}

} // namespace

TPlatformStream::TPlatformStream(TBaseStream& stream) : stream(stream), wasStrict(stream.Strict)
{
  stream.SetStrict(false);
}

TPlatformStream::~TPlatformStream()
{
  if (wasStrict) stream.SetStrict(true);
}

// A byte is held only while the read pointer is short of the end; once consumed, the two are
// equal. The value in peeked survives the call, which xsgetn relies on.
bool TPlatformStream::DropPeekedByte()
{
  const bool held = gptr() != egptr();
  setg(nullptr, nullptr, nullptr);
  return held;
}

TPlatformStream::int_type TPlatformStream::underflow()
{
  if (gptr() != egptr()) return traits_type::to_int_type(*gptr());
  if (stream.Read(&peeked, 1) < 1) return traits_type::eof();
  // A one-byte read area lets the base class hand out this byte again, or consume it, without
  // another call here.
  setg(&peeked, &peeked, &peeked + 1);
  return traits_type::to_int_type(peeked);
}

std::streamsize TPlatformStream::xsgetn(char* buffer, std::streamsize count)
{
  if (count <= 0) return 0;
  std::streamsize done = 0;
  // The held byte comes first, as it precedes the wrapped stream's position. For a request of 4
  // with one byte held, the stream is asked for 3.
  if (DropPeekedByte()) buffer[done++] = peeked;
  if (done < count) done += std::max<int64_t>(stream.Read(buffer + done, count - done), 0);
  return done;
}

std::streamsize TPlatformStream::showmanyc()
{
  // The standard in_avail asks here only when the read area is empty, so there is no held byte to
  // add.
  return stream.Available();
}

TPlatformStream::int_type TPlatformStream::overflow(int_type c)
{
  // An eof argument carries no byte to write; not_eof reports success, since eof would mean
  // failure.
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  const char byte = traits_type::to_char_type(c);
  return stream.Write(&byte, 1) == 1 ? c : traits_type::eof();
}

std::streamsize TPlatformStream::xsputn(const char* buffer, std::streamsize count)
{
  return count <= 0 ? 0 : std::max<int64_t>(stream.Write(buffer, count), 0);
}

TPlatformStream::pos_type TPlatformStream::seekoff(off_type, std::ios_base::seekdir, std::ios_base::openmode)
{
  // Even a plain position query raises, because it arrives as seekoff(0, cur).
  RaiseStreamError("Seeking not supported");
}

TPlatformStream::pos_type TPlatformStream::seekpos(pos_type, std::ios_base::openmode)
{
  RaiseStreamError("Seeking not supported");
}

TSeekablePlatformStream::TSeekablePlatformStream(TSeekableStream& stream) : TPlatformStream(stream), seekable(stream)
{
}

TSeekablePlatformStream::~TSeekablePlatformStream()
{
  try {
    // Runs before the base destructor restores Strict.
    ReturnPeekedByte();
  } catch (...) {
    // A stream that cannot seek back now is left one byte further on; a destructor cannot report it.
  }
}

void TSeekablePlatformStream::ReturnPeekedByte()
{
  // With a byte held and the wrapped stream at 8, the reader stands at 7, so the stream goes back
  // to 7.
  if (DropPeekedByte()) seekable.Seek(seekable.GetPosition() - 1);
}

TSeekablePlatformStream::int_type TSeekablePlatformStream::overflow(int_type c)
{
  // Without this the byte would be written one place after the reader's position.
  ReturnPeekedByte();
  return TPlatformStream::overflow(c);
}

std::streamsize TSeekablePlatformStream::xsputn(const char* buffer, std::streamsize count)
{
  ReturnPeekedByte();
  return TPlatformStream::xsputn(buffer, count);
}

TSeekablePlatformStream::pos_type TSeekablePlatformStream::seekoff(off_type offset, std::ios_base::seekdir origin,
                                                                   std::ios_base::openmode)
{
  int64_t base = 0;
  switch (origin) {
  case std::ios_base::beg: break;
  // A held byte is not yet read as far as the caller knows: with the wrapped stream at 8, the
  // current position is 7.
  case std::ios_base::cur: base = seekable.GetPosition() - (gptr() != egptr() ? 1 : 0); break;
  case std::ios_base::end: base = seekable.GetSize(); break;
  default: RaiseStreamError("Unknown seek origin");
  }
  // Must follow the computation of base, which needs to know whether a byte was held. Even a
  // position query drops it and seeks back, so the next read fetches it again.
  DropPeekedByte();
  seekable.Seek(base + offset);
  return pos_type(base + offset);
}

TSeekablePlatformStream::pos_type TSeekablePlatformStream::seekpos(pos_type position, std::ios_base::openmode which)
{
  return seekoff(off_type(position), std::ios_base::beg, which);
}

void TSeekablePlatformStream::SetSize(int64_t size)
{
  ReturnPeekedByte();
  const int64_t position = seekable.GetPosition();
  seekable.Seek(size);
  // Truncate cuts at the current position, hence the Seek first. Shrinking to 4 from position 10
  // leaves the stream at 4; from position 2 it returns to 2.
  if (size < seekable.GetSize()) {
    seekable.Truncate();
    if (position < size) seekable.Seek(position);
  } else {
    seekable.Seek(position);
  }
}

TPlatformFilterStream::TPlatformFilterStream(std::streambuf& platformStream, ResizeFunction resize,
                                             std::ios_base::openmode positionMode)
  : platformStream(platformStream), resize(std::move(resize)), positionMode(positionMode)
{
  CanRead = true;
  CanWrite = true;
}

int64_t TPlatformFilterStream::Write(const void* buffer, int64_t count)
{
  if (count <= 0) return 0;
  const int64_t n = platformStream.sputn(static_cast<const char*>(buffer), count);
  // The bytes that were accepted stay written when this raises.
  if (Strict && n < count) RaiseInOutError("Error writing to stream - %s", {ClassName()});
  return n;
}

int64_t TPlatformFilterStream::Read(void* buffer, int64_t count)
{
  if (count <= 0) return 0;
  const int64_t n = platformStream.sgetn(static_cast<char*>(buffer), count);
  if (Strict && n < count) RaiseInOutError("Read less than expected");
  return n;
}

int64_t TPlatformFilterStream::GetPosition()
{
  const auto position = platformStream.pubseekoff(0, std::ios_base::cur, positionMode);
  if (position == std::streambuf::pos_type(-1)) RaiseStreamError("Seeking not supported");
  return position;
}

int64_t TPlatformFilterStream::GetSize()
{
  const int64_t position = GetPosition();
  const auto end = platformStream.pubseekoff(0, std::ios_base::end, positionMode);
  // Measuring the size moves the buffer's position, so it is put back before the result is
  // checked; a failed measurement then raises with the position restored.
  platformStream.pubseekpos(position, positionMode);
  if (end == std::streambuf::pos_type(-1)) RaiseStreamError("Seeking not supported");
  return end;
}

void TPlatformFilterStream::Seek(int64_t position)
{
  // Names both directions, so that a std::stringbuf open for reading and writing has its two
  // positions moved together.
  if (platformStream.pubseekpos(position, std::ios_base::in | std::ios_base::out) == std::streambuf::pos_type(-1))
    RaiseInOutError("Error moving stream pointer");
}

void TPlatformFilterStream::Truncate()
{
  if (!resize) RaiseStreamError("Truncating not supported");
  // The owner's function receives the current position as the new size.
  resize(GetPosition());
}

} // namespace vt
