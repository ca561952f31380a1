/*
 * Implements two in-memory streams: one grows along a singly linked chain of chunks, the other
 * works in place on a caller's block. In the growable one, Write, Read and Seek keep Position in
 * step with the pair Current and Offset, and step to the next chunk only when more bytes are
 * needed. Size bounds what can be read, since chunks may have spare room beyond it. The block
 * stream keeps no counters: its two window pointers are its position and its end.
 */
#include "foundation/MemStream.h"

#include "foundation/Errors.h"
#include "foundation/TextFormat.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

namespace vt {

namespace {

constexpr int64_t MinChunkSize = 4096;
// A chunk stores its capacity in 32 bits; larger writes are split over several chunks.
constexpr int64_t MaxChunkSize = std::numeric_limits<uint32_t>::max() & ~(MinChunkSize - 1);

// Stands as the Current chunk of every empty stream, so that the transfer loops need no special case.
TMemChunk SharedEmptyChunk{0, nullptr};

[[noreturn]] void RaiseMovingPointer()
{
  RaiseInOutError("Error moving stream pointer");
}

} // namespace

TMemStream::TMemStream() : Current(&SharedEmptyChunk)
{
  CanRead = true;
  CanWrite = true;
}

TMemStream::~TMemStream()
{
  Reset();
}

void TMemStream::Reset()
{
  for (TMemChunk* chunk = First; chunk;) {
    // The link lies inside the chunk about to be released, so it is read first.
    TMemChunk* next = chunk->Next;
    ::operator delete(chunk);
    chunk = next;
  }
  First = nullptr;
  Current = &SharedEmptyChunk;
  Offset = 0;
  Size = 0;
  Position = 0;
}

void TMemStream::FreeChunksAfter(TMemChunk* chunk)
{
  for (TMemChunk* next = chunk->Next; next;) {
    TMemChunk* following = next->Next;
    ::operator delete(next);
    next = following;
  }
  chunk->Next = nullptr;
}

void TMemStream::AppendChunk(int64_t wanted)
{
  // A request for 10 bytes gets 4096, one for 10000 gets exactly 10000.
  const int64_t capacity = std::clamp(wanted, MinChunkSize, MaxChunkSize);
  // Header and data share one allocation, so a single delete frees both. Nothing is linked yet, so
  // a throw here leaves the chain as it was.
  auto* chunk = static_cast<TMemChunk*>(::operator new(sizeof(TMemChunk) + static_cast<size_t>(capacity)));
  chunk->Capacity = static_cast<uint32_t>(capacity);
  chunk->Next = nullptr;
  // Current must be the last chunk here. In an empty stream it is the shared chunk, which must
  // never be linked to, or other empty streams would see this data.
  if (First)
    Current->Next = chunk;
  else
    First = chunk;
  Current = chunk;
  Offset = 0;
}

int64_t TMemStream::Write(const void* buffer, int64_t count)
{
  if (count <= 0) return 0;
  const auto* from = static_cast<const std::byte*>(buffer);
  int64_t remaining = count;
  while (remaining > 0) {
    if (Offset == Current->Capacity) {
      // After a backward Seek the later chunks still exist; they are overwritten before a new one
      // is added.
      if (Current->Next) {
        Current = Current->Next;
        Offset = 0;
      } else {
        AppendChunk(remaining);
      }
    }
    const int64_t n = std::min(remaining, Current->Capacity - Offset);
    std::memcpy(Current->Data() + Offset, from, static_cast<size_t>(n));
    from += n;
    Offset += n;
    remaining -= n;
    // Kept in step with Offset, so that a failed chunk allocation leaves a consistent stream.
    Position += n;
    Size = std::max(Size, Position);
  }
  return count;
}

int64_t TMemStream::Read(void* buffer, int64_t count)
{
  auto* to = static_cast<std::byte*>(buffer);
  int64_t wanted = std::max<int64_t>(count, 0);
  int64_t done = 0;
  // Size is tested as well as the chunk's capacity, because a chunk can hold stale bytes past Size
  // after Truncate.
  while (wanted > 0 && Position < Size) {
    if (Offset == Current->Capacity) {
      if (!Current->Next) break;
      Current = Current->Next;
      Offset = 0;
    }
    const int64_t n = std::min({wanted, Size - Position, Current->Capacity - Offset});
    std::memcpy(to + done, Current->Data() + Offset, static_cast<size_t>(n));
    Offset += n;
    Position += n;
    done += n;
    wanted -= n;
  }
  // The bytes copied so far stay consumed when this raises.
  if (Strict && wanted > 0) RaiseInOutError("Error reading from stream - %s", {ClassName()});
  return done;
}

void TMemStream::Seek(int64_t newPosition)
{
  if (newPosition == Position) return;
  if (newPosition < 0 || newPosition > Size) RaiseMovingPointer();
  // The links only lead forward, so a backward move restarts at the first chunk.
  if (newPosition < Position) {
    if (!First) throw Exception("Error in MemStream.Seek 2");
    Current = First;
    Offset = 0;
    Position = 0;
  }
  // Walk forward; a target on a chunk boundary stays at the end of the earlier chunk.
  int64_t distance = newPosition - Position;
  // With two chunks of 4096, going from 0 to 5000 leaves 904 for the second; going to 4096 stays
  // in the first with Offset 4096.
  while (distance > Current->Capacity - Offset) {
    distance -= Current->Capacity - Offset;
    if (!Current->Next) throw Exception("Error in MemStream.Seek");
    Current = Current->Next;
    Offset = 0;
  }
  Offset += distance;
  Position = newPosition;
}

void TMemStream::Truncate()
{
  // The chunk at the position is kept with its spare room, even at position 0. The test keeps the
  // shared chunk from being written to.
  if (First) FreeChunksAfter(Current);
  Size = Position;
}

TMemBlockStream::TMemBlockStream(void* data, int64_t size, bool ownsData)
  : Data(static_cast<std::byte*>(data)), OwnsData(ownsData)
{
  CanRead = true;
  CanWrite = true;
  WindowNext = Data;
  WindowEnd = Data + std::max<int64_t>(size, 0);
}

TMemBlockStream::TMemBlockStream(const void* data, int64_t size)
  : TMemBlockStream(const_cast<void*>(data), size, false)
{
  // Write checks this flag before it touches the block, so the constant data stays unchanged.
  CanWrite = false;
}

TMemBlockStream::~TMemBlockStream()
{
  if (OwnsData && Data) std::free(Data);
}

int64_t TMemBlockStream::Read(void* buffer, int64_t count)
{
  const int64_t n = std::clamp<int64_t>(count, 0, Available());
  if (n > 0) std::memcpy(buffer, WindowNext, static_cast<size_t>(n));
  WindowNext += n;
  if (Strict && n < count) RaiseInOutError("Error reading from stream - %s", {ClassName()});
  return n;
}

int64_t TMemBlockStream::Write(const void* buffer, int64_t count)
{
  // A block cannot grow, so a write that does not fit raises before any byte is copied, whatever
  // Strict says.
  if (!CanWrite || count > Available()) RaiseInOutError("Error writing to stream - %s", {ClassName()});
  if (count <= 0) return 0;
  std::memcpy(Data + GetPosition(), buffer, static_cast<size_t>(count));
  WindowNext += count;
  return count;
}

void TMemBlockStream::Seek(int64_t newPosition)
{
  // The end itself is a valid target. After Truncate the limit is the shortened size, so the bytes
  // cut off cannot be reached again.
  if (newPosition < 0 || newPosition > GetSize()) RaiseMovingPointer();
  WindowNext = Data + newPosition;
}

} // namespace vt
