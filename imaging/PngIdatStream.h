// TIDATStream: the image data of a PNG as one stream, although the file may split it over any number of
// consecutive IDAT chunks.
//
// It reads from the CRC stream of the chunk reader, so the CRC of the chunk being read keeps running. At the
// end of a chunk it reads that chunk's CRC and the next chunk's length straight from the file stream below,
// resets the CRC and reads the next type through the CRC stream; a type other than IDAT raises "Invalid PNG
// data". Only the last chunk's CRC is compared, by the chunk loop, once the image is read.
//
// Chunk data is fetched in blocks, never beyond the end of the current chunk. The stream is seekable
// backwards over the current block and the last bytes before it: a decompressor may read ahead in large
// pieces and give back what it did not use, so the bytes after the compressed data (the Adler-32 trailer)
// are read from here afterwards wherever they lie. Available() reports the current block only, so that no
// read ahead crosses into a block that would replace the one it may have to seek back into.
#pragma once

#include "foundation/Streams.h"

#include <cstdint>
#include <memory>

namespace vt {

class TCRC32Stream;

class TIDATStream : public TSeekableStream {
public:
  // file: the stream the chunk lengths and CRCs are read from; crc: the CRC stream over it, which
  // delivers chunk types and data. remaining: the data length of the IDAT chunk whose type was just read.
  TIDATStream(TBaseStream& file, TCRC32Stream& crc, uint32_t remaining);

  int64_t Read(void* buffer, int64_t count) override;
  int64_t Write(const void* buffer, int64_t count) override;
  int64_t Available() override;
  // Positions count the image data delivered since the first IDAT chunk.
  int64_t GetPosition() override { return blockStart + (pos - KeepBack); }
  int64_t GetSize() override { return GetPosition() + (fill - pos) + Remaining; }
  // Only back into the bytes still held, or forward within them; anything else raises.
  void Seek(int64_t position) override;
  void Truncate() override;
  const char* ClassName() const override { return "TIDATStream"; }

  // Drops what is left of the current chunk's data, so that its CRC is next in the file.
  void SkipRestOfChunk();

  // The bytes of the current chunk not yet fetched from the file.
  uint32_t Remaining;

private:
  // Bytes before the current block kept for seeking back: a read-ahead that ended in the previous block
  // leaves at most a few bytes of it unused.
  static constexpr int64_t KeepBack = 64;

  void NextChunk();
  void FetchBlock();

  TBaseStream& file;
  TCRC32Stream& crc;
  // KeepBack bytes for the tail of the previous block, then the current block.
  std::unique_ptr<uint8_t[]> block;
  int64_t held = KeepBack;  // index of the oldest byte still held
  int64_t pos = KeepBack;
  int64_t fill = KeepBack;
  int64_t blockStart = 0;   // stream position of the byte at index KeepBack
};

} // namespace vt
