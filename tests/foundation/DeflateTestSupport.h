// Shared by the DEFLATE tests: sample data, our codec over memory streams, and zlib (raw DEFLATE,
// windowBits -15) as the independent reference.
#pragma once

#include "foundation/BufferedStream.h"
#include "foundation/Deflate.h"
#include "foundation/MemStream.h"
#include "foundation/MemStreamBytes.h"

#include <zlib.h>

#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace vt::test {

using Bytes = std::vector<uint8_t>;

// Words drawn from a small vocabulary with skewed frequencies: compresses like prose.
inline Bytes TextSample(size_t size, uint32_t seed = 1)
{
  static const char* const words[] = {"the ", "stream ", "of ", "diagram ", "page ", "layer ", "and ",
                                      "object ", "a ", "connector ", "text, ", "glued ", "to ", "link.\n"};
  std::mt19937 random(seed);
  std::geometric_distribution<int> pick(0.25);
  Bytes out;
  while (out.size() < size) {
    const char* word = words[std::min<int>(pick(random), std::size(words) - 1)];
    out.insert(out.end(), word, word + std::char_traits<char>::length(word));
  }
  out.resize(size);
  return out;
}

inline Bytes NoiseSample(size_t size, uint32_t seed = 2)
{
  std::mt19937 random(seed);
  Bytes out(size);
  for (auto& b : out) b = static_cast<uint8_t>(random());
  return out;
}

// Smooth ramps with a little noise and occasional runs, like pixel rows.
inline Bytes MixedSample(size_t size, uint32_t seed = 3)
{
  std::mt19937 random(seed);
  Bytes out(size);
  for (size_t i = 0; i < size; ++i) {
    if ((i / 4096) % 5 == 4) out[i] = 0x7F;
    else out[i] = static_cast<uint8_t>((i % 251) + (random() % 5));
  }
  return out;
}

// Builds DEFLATE data by hand, field by field.
class TBitWriter {
public:
  // A field packed least significant bit first (lengths, extra bits, header fields).
  TBitWriter& Bits(uint32_t value, int count)
  {
    for (int i = 0; i < count; ++i) Bit((value >> i) & 1);
    return *this;
  }
  // A Huffman code, packed most significant bit first.
  TBitWriter& Code(uint32_t code, int length)
  {
    for (int i = length - 1; i >= 0; --i) Bit((code >> i) & 1);
    return *this;
  }
  TBitWriter& Align()
  {
    used = 8;
    return *this;
  }
  Bytes data;

private:
  void Bit(uint32_t bit)
  {
    if (used == 8) {
      data.push_back(0);
      used = 0;
    }
    data.back() |= static_cast<uint8_t>(bit << used++);
  }
  int used = 8;
};

// Our compressor in one mode, with the input written in pieces of writeSize bytes.
inline Bytes CompressOurs(const Bytes& data, TDeflateMode mode = TDeflateMode::Dynamic, size_t writeSize = 100000)
{
  TMemStream out;
  {
    TDeflateStream deflater(&out, TDeflateStream::Compress);
    deflater.SetCompression(mode);
    for (size_t done = 0; done < data.size(); done += writeSize)
      deflater.Write(data.data() + done, static_cast<int64_t>(std::min(writeSize, data.size() - done)));
    deflater.Finish();
  }
  return MemStreamBytes(out);
}

// Which way the decoder gets its input: a seekable source is read ahead, any other a byte at a time.
enum class TSourceKind { Seekable, Forwarding };

// Our decoder: reads exactly size bytes, then checks that the data ends there.
inline Bytes DecompressOurs(const Bytes& compressed, size_t size, TSourceKind kind = TSourceKind::Seekable)
{
  TMemBlockStream block(compressed.data(), static_cast<int64_t>(compressed.size()));
  TBufferedStream forwarder(&block, 0, 0);
  TBaseStream* in = kind == TSourceKind::Seekable ? static_cast<TBaseStream*>(&block) : &forwarder;
  TDeflateStream inflater(in, TDeflateStream::Decompress);
  Bytes out(size);
  if (size > 0) inflater.Read(out.data(), static_cast<int64_t>(size));
  inflater.SetStrict(false);
  uint8_t extra;
  if (inflater.Read(&extra, 1) != 0) throw std::runtime_error("more data than expected");
  return out;
}

// zlib's raw inflate; throws unless the data ends with a final block.
inline Bytes InflateZlib(const Bytes& compressed)
{
  z_stream z{};
  if (inflateInit2(&z, -15) != Z_OK) throw std::runtime_error("inflateInit2");
  Bytes out;
  uint8_t chunk[65536];
  z.next_in = const_cast<Bytef*>(compressed.data());
  z.avail_in = static_cast<uInt>(compressed.size());
  int status;
  do {
    z.next_out = chunk;
    z.avail_out = sizeof chunk;
    status = inflate(&z, Z_NO_FLUSH);
    out.insert(out.end(), chunk, chunk + (sizeof chunk - z.avail_out));
  } while (status == Z_OK);
  inflateEnd(&z);
  if (status != Z_STREAM_END) throw std::runtime_error(std::string("zlib inflate: ") + (z.msg ? z.msg : "no end"));
  return out;
}

// zlib's raw deflate; flushEvery > 0 feeds the input in pieces of that size, each ended with flushMode.
inline Bytes DeflateZlib(const Bytes& data, int level, int strategy = Z_DEFAULT_STRATEGY, size_t flushEvery = 0,
                         int flushMode = Z_SYNC_FLUSH)
{
  z_stream z{};
  if (deflateInit2(&z, level, Z_DEFLATED, -15, 8, strategy) != Z_OK) throw std::runtime_error("deflateInit2");
  Bytes out(deflateBound(&z, static_cast<uLong>(data.size())) + 64 + (flushEvery ? data.size() / flushEvery * 16 : 0));
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  size_t piece = flushEvery ? flushEvery : data.size();
  size_t done = 0;
  do {
    size_t n = std::min(piece, data.size() - done);
    z.next_in = const_cast<Bytef*>(data.data() + done);
    z.avail_in = static_cast<uInt>(n);
    done += n;
    int flush = done == data.size() ? Z_FINISH : flushMode;
    if (deflate(&z, flush) == Z_STREAM_ERROR) throw std::runtime_error("deflate");
  } while (done < data.size());
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

} // namespace vt::test
