/*
 * Puts memory buffers between a caller and a source stream, independently for each direction.
 * Reads are served from a window inside the read buffer, which is refilled when it runs out;
 * writes collect until the buffer overflows or Flush is called. Transfers at least as large as the
 * buffer bypass it once earlier bytes have been dealt with, so byte order is kept. The source must
 * outlive this stream, because the destructor still writes to it and may restore its strictness.
 */
#include "foundation/BufferedStream.h"

#include "foundation/Errors.h"
#include "foundation/TextFormat.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace vt {

namespace {

// Relaxed access is enough: the number stands alone and publishes no other data.
std::atomic<int64_t> DefaultSize{0x10000};

// Resolves -1 to the default size and checks the rest; 0 stays 0 (no buffer).
int64_t ResolveBufferSize(int64_t size)
{
  // The default is checked here too, so an unusable one set earlier raises only when a stream asks
  // for it.
  if (size == -1) size = DefaultBufferSize();
  if (size != 0 && size < 2) throw EStreamCreate(LookupString("Invalid buffer size"));
  return size;
}

} // namespace

int64_t DefaultBufferSize()
{
  return DefaultSize.load(std::memory_order_relaxed);
}

void SetDefaultBufferSize(int64_t size)
{
  DefaultSize.store(size, std::memory_order_relaxed);
}

TBufferedStream::TBufferedStream(TBaseStream* source, int64_t readBufferSize, int64_t writeBufferSize)
  : TFilterStream(source)
{
  CanRead = source->CanRead;
  CanWrite = source->CanWrite;
  Strict = source->Strict;
  // Sizes are checked before the source is touched, so a failed construction leaves it as it was.
  const int64_t readSize = CanRead ? ResolveBufferSize(readBufferSize) : 0;
  const int64_t writeSize = CanWrite ? ResolveBufferSize(writeBufferSize) : 0;
  if (readSize > 0) {
    ReadBuffer = std::make_unique<std::byte[]>(static_cast<size_t>(readSize));
    ReadBufferSize = readSize;
  }
  if (writeSize > 0) {
    WriteBuffer = std::make_unique<std::byte[]>(static_cast<size_t>(writeSize));
    WriteBufferSize = writeSize;
  }
  // Comes after the allocations: the destructor does not run for a failed constructor, so nothing
  // would switch the source back to strict.
  if (ReadBuffer && source->Strict) {
    source->SetStrict(false);
    RestoreStrict = true;
  }
}

TBufferedStream::~TBufferedStream()
{
  try {
    if (WriteBuffer) Flush();
  } catch (...) {
    // Nothing can be reported from a destructor; writers flush explicitly and see the error there.
  }
  if (RestoreStrict) Source->SetStrict(true);
}

void TBufferedStream::SetStrict(bool value)
{
  if (ReadBuffer)
    Strict = value;
  else
    TFilterStream::SetStrict(value);
}

int64_t TBufferedStream::Read(void* buffer, int64_t count)
{
  if (!ReadBuffer) return Source->Read(buffer, count);
  if (count <= 0) return 0;
  auto* to = static_cast<std::byte*>(buffer);
  const int64_t buffered = WindowEnd - WindowNext;
  if (buffered >= count) {
    std::memcpy(to, WindowNext, static_cast<size_t>(count));
    WindowNext += count;
    return count;
  }
  if (buffered > 0) std::memcpy(to, WindowNext, static_cast<size_t>(buffered));
  // The old bytes are copied out by now; emptying the window before the source is called keeps
  // them from being delivered again if that call raises.
  WindowNext = WindowEnd = ReadBuffer.get();
  const int64_t rest = count - buffered;
  int64_t delivered = buffered;
  if (rest >= ReadBufferSize) {
    delivered += std::max<int64_t>(Source->Read(to + buffered, rest), 0);
  } else {
    // With a 65536 byte buffer, 100 bytes held and 1000 wanted, 900 come from this refill and up
    // to 64636 stay in the window.
    const int64_t fill = std::max<int64_t>(Source->Read(ReadBuffer.get(), ReadBufferSize), 0);
    const int64_t taken = std::min(rest, fill);
    std::memcpy(to + buffered, ReadBuffer.get(), static_cast<size_t>(taken));
    WindowNext += taken;
    WindowEnd += fill;
    delivered += taken;
  }
  if (Strict && delivered < count) RaiseInOutError("Read less than expected");
  return delivered;
}

int64_t TBufferedStream::Write(const void* buffer, int64_t count)
{
  if (!WriteBuffer) return Source->Write(buffer, count);
  if (count <= 0) return 0;
  const auto* from = static_cast<const std::byte*>(buffer);
  if (count <= WriteBufferSize - WriteFill) {
    std::memcpy(WriteBuffer.get() + WriteFill, from, static_cast<size_t>(count));
    WriteFill += count;
    return count;
  }
  // Tops the buffer up first, so that the source gets a full block. With 65000 of 65536 bytes
  // filled, a write of 1000 sends 536 along and keeps 464.
  const int64_t head = WriteBufferSize - WriteFill;
  std::memcpy(WriteBuffer.get() + WriteFill, from, static_cast<size_t>(head));
  WriteFill = WriteBufferSize;
  Flush();
  const int64_t rest = count - head;
  if (rest >= WriteBufferSize) {
    if (Source->Write(from + head, rest) < rest) RaiseInOutError("Error writing to stream - %s", {ClassName()});
  } else {
    std::memcpy(WriteBuffer.get(), from + head, static_cast<size_t>(rest));
    WriteFill = rest;
  }
  return count;
}

void TBufferedStream::Flush()
{
  if (WriteFill == 0) return;
  // The clamp turns a negative result into nothing taken, so the arithmetic below stays within the
  // buffer.
  const int64_t taken = std::clamp<int64_t>(Source->Write(WriteBuffer.get(), WriteFill), 0, WriteFill);
  if (taken < WriteFill) {
    // Keep what the source refused, so that nothing is silently dropped.
    std::memmove(WriteBuffer.get(), WriteBuffer.get() + taken, static_cast<size_t>(WriteFill - taken));
    // The refused bytes now start the buffer, so a later Flush resumes with the first of them.
    WriteFill -= taken;
    RaiseInOutError("Error writing to stream - %s", {ClassName()});
  }
  WriteFill = 0;
}

void TBufferedStream::ExpectToRead(int64_t count)
{
  const int64_t buffered = WindowEnd - WindowNext;
  if (count > buffered) Source->ExpectToRead(count - buffered);
}

int64_t TBufferedStream::Available()
{
  // Bytes in the window have left the source but not reached the caller: 100 left there and 40
  // here make 140.
  return Source->Available() + (WindowEnd - WindowNext);
}

} // namespace vt
