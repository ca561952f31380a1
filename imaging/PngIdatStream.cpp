#include "imaging/PngIdatStream.h"

#include "foundation/CRC32Stream.h"
#include "imaging/PngFormat.h"

#include <algorithm>
#include <cstring>

namespace vt {

namespace {

// Large enough that the per-block overhead vanishes, small enough to stay in the cache with the window.
constexpr int64_t BlockSize = 32768;

} // namespace

TIDATStream::TIDATStream(TBaseStream& file, TCRC32Stream& crc, uint32_t remaining)
  : Remaining(remaining), file(file), crc(crc), block(new uint8_t[KeepBack + BlockSize])
{
  CanRead = true;
}

int64_t TIDATStream::Read(void* buffer, int64_t count)
{
  auto* out = static_cast<uint8_t*>(buffer);
  int64_t done = 0;
  while (done < count) {
    if (pos == fill) {
      FetchBlock();
      if (pos == fill) break;
    }
    const int64_t n = std::min(count - done, fill - pos);
    std::memcpy(out + done, block.get() + pos, size_t(n));
    pos += n;
    done += n;
  }
  return done;
}

int64_t TIDATStream::Available()
{
  if (pos == fill && Remaining > 0) FetchBlock();
  return fill - pos;
}

void TIDATStream::FetchBlock()
{
  while (Remaining == 0) NextChunk();  // empty IDAT chunks carry nothing
  // Keep the tail of the block that is being replaced in front of the new one.
  const int64_t keep = std::min(KeepBack, fill - held);
  std::memmove(block.get() + KeepBack - keep, block.get() + fill - keep, size_t(keep));
  blockStart += fill - KeepBack;
  held = KeepBack - keep;
  const int64_t got = crc.Read(block.get() + KeepBack, std::min<int64_t>(Remaining, BlockSize));
  Remaining -= uint32_t(got);
  pos = KeepBack;
  fill = KeepBack + got;
}

int64_t TIDATStream::Write(const void*, int64_t)
{
  RaiseInOutError("Stream not open for write");
}

void TIDATStream::Seek(int64_t position)
{
  const int64_t index = position - blockStart + KeepBack;
  if (index < held || index > fill) RaiseInOutError("Error moving stream pointer");
  pos = index;
}

void TIDATStream::Truncate()
{
  RaiseInOutError("Stream not open for write");
}

void TIDATStream::NextChunk()
{
  uint8_t field[4] = {};
  file.Read(field, 4);  // the finished chunk's CRC, compared only for the last chunk
  file.Read(field, 4);
  const uint32_t length = png::LoadBigEndian32(field);
  crc.ResetCRC();
  crc.Read(field, 4);
  if (png::LoadBigEndian32(field) != png::IDAT || length > png::MaxChunkLength) png::RaisePngError(png::TextInvalidData);
  Remaining = length;
}

void TIDATStream::SkipRestOfChunk()
{
  pos = fill;
  crc.CopyTo(nullptr, Remaining);
  Remaining = 0;
}

} // namespace vt
