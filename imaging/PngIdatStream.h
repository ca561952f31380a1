// TIDATStream: the image data of a PNG as one stream, although the file may split it over any number of
// consecutive IDAT chunks.
//
// It reads from the CRC stream of the chunk reader, so the CRC of the chunk being read keeps running. At the
// end of a chunk it reads that chunk's CRC and the next chunk's length straight from the file stream below,
// resets the CRC and reads the next type through the CRC stream; a type other than IDAT raises "Invalid PNG
// data". Only the last chunk's CRC is compared, by the chunk loop, once the image is read.
//
// Chunk data is fetched in large blocks, never beyond the end of the current chunk, so that the decompressor
// can take its input a byte at a time cheaply and the bytes that follow the compressed data (the Adler-32
// trailer) are still here to be read afterwards.
#pragma once

#include "foundation/Streams.h"

#include <cstdint>
#include <memory>

namespace vt {

class TCRC32Stream;

class TIDATStream : public TFilterStream {
public:
  // file: the stream the chunk lengths and CRCs are read from; crc: the CRC stream over it, which
  // delivers chunk types and data. remaining: the data length of the IDAT chunk whose type was just read.
  TIDATStream(TBaseStream& file, TCRC32Stream& crc, uint32_t remaining);

  // The chain below stays strict while the image is read, whatever the decompressor above asks for.
  void SetStrict(bool value) override { Strict = value; }
  int64_t Read(void* buffer, int64_t count) override;
  int64_t Write(const void* buffer, int64_t count) override;
  int64_t Available() override { return Remaining + (fill - pos); }
  const char* ClassName() const override { return "TIDATStream"; }

  // Drops what is left of the current chunk's data, so that its CRC is next in the file.
  void SkipRestOfChunk();

  // The bytes of the current chunk not yet fetched from the file.
  uint32_t Remaining;

private:
  void NextChunk();

  TBaseStream& file;
  TCRC32Stream& crc;
  std::unique_ptr<uint8_t[]> block;
  int64_t pos = 0;
  int64_t fill = 0;
};

} // namespace vt
