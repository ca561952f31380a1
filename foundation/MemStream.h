// Streams held in memory: TMemStream, a growable stream kept as a chain of chunks, and TMemBlockStream,
// a stream over a fixed block that the caller provides.
//
// TMemStream never moves data once written: a write that runs past the last chunk appends a new chunk of
// at least 4096 bytes (or the whole rest of that write, if larger), so a large stream costs no reallocation
// copies. Positions inside the chain are kept as (Current chunk, Offset in it); a chunk whose Offset equals
// its capacity is exhausted, and the next transfer steps to the following chunk.
#pragma once

#include "foundation/Streams.h"

#include <cstddef>
#include <cstdint>

namespace vt {

// One block of a TMemStream: its capacity, the next chunk, then Capacity bytes of data.
struct TMemChunk {
  uint32_t Capacity;
  TMemChunk* Next;

  std::byte* Data() { return reinterpret_cast<std::byte*>(this + 1); }
};

class TMemStream : public TSeekableStream {
public:
  TMemStream();
  ~TMemStream() override;

  int64_t Write(const void* buffer, int64_t count) override;
  int64_t Read(void* buffer, int64_t count) override;
  int64_t Available() override { return Size - Position; }
  int64_t GetPosition() override { return Position; }
  int64_t GetSize() override { return Size; }
  void Seek(int64_t newPosition) override;
  void Truncate() override;
  const char* ClassName() const override { return "TMemStream"; }

  // Drops all data: frees every chunk; size and position become 0.
  void Reset();

  // The start of the chunk chain (none while the stream has never held data), for inspection.
  const TMemChunk* FirstChunk() const { return First; }

private:
  void FreeChunksAfter(TMemChunk* chunk);
  void AppendChunk(int64_t wanted);

  TMemChunk* First = nullptr;
  TMemChunk* Current;  // the chunk that holds the position; the shared empty chunk while First is none
  int64_t Offset = 0;  // position inside Current
  int64_t Size = 0;
  int64_t Position = 0;
};

// A stream over a fixed block: reads and writes stay inside the first Size bytes. The block from the position
// to Size is the read window (see Streams.h), and the window pointers are the position and size.
class TMemBlockStream final : public TSeekableStream {
public:
  // A block the stream may write to. An owned block is released with std::free, so allocate it with
  // std::malloc.
  TMemBlockStream(void* data, int64_t size, bool ownsData = false);
  // A read-only view of constant data: writes raise.
  TMemBlockStream(const void* data, int64_t size);
  ~TMemBlockStream() override;

  int64_t Write(const void* buffer, int64_t count) override;
  int64_t Read(void* buffer, int64_t count) override;
  int64_t Available() override { return WindowEnd - WindowNext; }
  int64_t GetPosition() override { return WindowNext - Data; }
  // The bytes of the block that hold data; also the write limit.
  int64_t GetSize() override { return WindowEnd - Data; }
  void Seek(int64_t newPosition) override;
  void Truncate() override { WindowEnd = WindowNext; }
  const char* ClassName() const override { return "TMemBlockStream"; }

private:
  std::byte* Data;
  bool OwnsData;
};

} // namespace vt
