// Raw DEFLATE data of any shape into the decoder. The first byte picks the source (seekable, read ahead;
// or forwarding, read a byte at a time) and the size of the reads. Output is capped, since a few bytes of
// matches can stand for megabytes. Data that decodes completely is compressed again and must come back.
#include "foundation/BufferedStream.h"
#include "foundation/Deflate.h"
#include "foundation/Errors.h"
#include "foundation/MemStream.h"
#include "foundation/MemStreamBytes.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

constexpr int64_t OutputLimit = 4 << 20;

std::vector<uint8_t> Inflate(const uint8_t* data, size_t size, bool forwarding, int64_t readSize, bool& complete)
{
  vt::TMemBlockStream block(data, static_cast<int64_t>(size));
  vt::TBufferedStream forwarder(&block, 0, 0);
  vt::TDeflateStream inflater(forwarding ? static_cast<vt::TBaseStream*>(&forwarder) : &block,
                              vt::TDeflateStream::Decompress);
  inflater.SetStrict(false);
  std::vector<uint8_t> out;
  std::vector<uint8_t> piece(static_cast<size_t>(readSize));
  complete = false;
  while (static_cast<int64_t>(out.size()) < OutputLimit) {
    const int64_t n = inflater.Read(piece.data(), readSize);
    if (n == 0) {
      complete = true;
      break;
    }
    out.insert(out.end(), piece.begin(), piece.begin() + n);
  }
  return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  if (size < 1) return 0;
  const bool forwarding = data[0] & 1;
  const int64_t readSize = int64_t(1) << ((data[0] >> 1) % 17); // 1 .. 64 KiB
  bool complete = false;
  std::vector<uint8_t> out;
  try {
    out = Inflate(data + 1, size - 1, forwarding, readSize, complete);
  } catch (const vt::Exception&) {
    return 0;
  }
  if (!complete) return 0;

  vt::TMemStream compressed;
  {
    vt::TDeflateStream deflater(&compressed, vt::TDeflateStream::Compress);
    deflater.SetCompression(static_cast<vt::TDeflateMode>(data[0] % 3));
    deflater.Write(out.data(), static_cast<int64_t>(out.size()));
    deflater.Finish();
  }
  const std::vector<uint8_t> again = vt::MemStreamBytes(compressed);
  bool roundTrip = false;
  if (Inflate(again.data(), again.size(), !forwarding, 65536, roundTrip) != out || !roundTrip) std::abort();
  return 0;
}
