// The encoder's choice of literals and matches, checked against a plain rendering of its rule: greedy,
// the longest match among the 64 most recent positions of the byte pair at the current position, the
// first of equal lengths winning. The reference keeps the whole input in one array and compares byte by
// byte; both write fixed-code blocks, so the bytes must agree exactly.
#include "DeflateTestSupport.h"

#include "foundation/DeflateFormat.h"

#include <gtest/gtest.h>

#include <array>

namespace vt {
namespace {

using test::Bytes;
using namespace deflate;

// The fixed literal/length code of RFC 1951, section 3.2.6.
void WriteFixedLitLen(test::TBitWriter& out, int symbol)
{
  if (symbol < 144) out.Code(0x30 + symbol, 8);
  else if (symbol < 256) out.Code(0x190 + symbol - 144, 9);
  else if (symbol < 280) out.Code(symbol - 256, 7);
  else out.Code(0xC0 + symbol - 280, 8);
}

void WriteFixedMatch(test::TBitWriter& out, int length, int distance)
{
  int s = 28;
  while (LengthBase[s] > length) --s;
  WriteFixedLitLen(out, 257 + s);
  out.Bits(length - LengthBase[s], LengthExtra[s]);
  int d = 29;
  while (DistBase[d] > distance) --d;
  out.Code(d, 5);
  out.Bits(distance - DistBase[d], DistExtra[d]);
}

// flushes: offsets after which the data was flushed (each one closes a block that is not the final one;
// the final block then holds only the end code).
Bytes ReferenceFixedEncoding(const Bytes& input, const std::vector<int64_t>& flushes = {})
{
  const int64_t size = static_cast<int64_t>(input.size());
  struct TBucket {
    std::array<int64_t, 64> positions;
    int counter = 0;
  };
  std::vector<TBucket> buckets(65536);
  for (auto& bucket : buckets) bucket.positions.fill(-1000000);
  auto consume = [&](int64_t position) {
    if (position == 0) return;
    TBucket& bucket = buckets[input[position - 1] << 8 | input[position]];
    bucket.positions[bucket.counter++ % 64] = position;
  };

  test::TBitWriter out;
  // Without flushes: input of 258 bytes or more opens a block before the stream finishes; finishing then
  // adds an empty final block. Shorter input goes into the final block at once.
  std::vector<int64_t> ends = flushes;
  ends.push_back(size);
  const bool separateFinalBlock = !flushes.empty() || size > 257;
  int64_t p = 0;
  for (const int64_t end : ends) {
    if (p == end) continue;
    out.Bits(separateFinalBlock ? 0 : 1, 1);
    out.Bits(1, 2);
    while (p < end) {
      int best = 2;
      int64_t bestDistance = 0;
      if (end - p >= 3) {
        const TBucket& bucket = buckets[input[p] << 8 | input[p + 1]];
        const int64_t limit = std::min<int64_t>(258, end - p);
        for (int i = 1; i <= 64; ++i) {
          const int64_t distance = p - bucket.positions[(bucket.counter - i + 6400) % 64] + 1;
          if (distance < 1 || distance > 32768) break;
          if (best == limit) break; // no later candidate can be longer; the byte at p + best is past the input
          if (input[p + best] != input[p + best - distance]) continue;
          int length = 2;
          while (length < limit && input[p + length] == input[p + length - distance]) ++length;
          if (length > best) {
            best = length;
            bestDistance = distance;
          }
        }
      }
      const int step = best >= 3 ? best : 1;
      if (best >= 3) WriteFixedMatch(out, best, static_cast<int>(bestDistance));
      else WriteFixedLitLen(out, input[p]);
      for (int k = 0; k < step; ++k) consume(p + k);
      p += step;
    }
    WriteFixedLitLen(out, 256);
  }
  if (separateFinalBlock) {
    out.Bits(1, 1);
    out.Bits(1, 2);
    WriteFixedLitLen(out, 256);
  }
  return out.data;
}

// Our fixed-code output, flushed after each of the given offsets and at the end.
Bytes CompressFlushed(const Bytes& data, const std::vector<int64_t>& flushes)
{
  TMemStream out;
  TDeflateStream deflater(&out, TDeflateStream::Compress);
  deflater.SetCompression(TDeflateMode::Fixed);
  int64_t done = 0;
  for (const int64_t end : flushes) {
    deflater.Write(data.data() + done, end - done);
    deflater.Flush();
    done = end;
  }
  deflater.Write(data.data() + done, static_cast<int64_t>(data.size()) - done);
  deflater.Flush();
  deflater.Finish();
  return MemStreamBytes(out);
}

// A long run of bytes starting with a pair, then that pair again between times times (with other bytes
// after it), then the run again: its first copy is the candidate after times - 1 of them, and no longer one
// after 64 of them.
Bytes PairRepeatedBetween(int times)
{
  const Bytes noise = test::NoiseSample(64 + 3 * times, 56);
  Bytes data = {'q', 'z'};
  data.insert(data.end(), noise.begin(), noise.begin() + 60);
  const Bytes run = data;
  for (int i = 0; i < times; ++i) {
    data.insert(data.end(), {'q', 'z'});
    data.insert(data.end(), noise.begin() + 64 + 3 * i, noise.begin() + 67 + 3 * i);
  }
  data.insert(data.end(), run.begin(), run.end());
  data.resize(data.size() + 300, 'k');
  return data;
}

TEST(DeflateParsing, MatchesTheReferenceChoiceByChoice)
{
  Bytes periodic = test::NoiseSample(60000, 51);
  for (size_t i = 0; i < periodic.size(); ++i)
    if (i % 7 < 5) periodic[i] = "vtvtl"[i % 5]; // many candidates of equal length
  Bytes fourLetters = test::NoiseSample(200000, 57);
  for (uint8_t& byte : fourLetters) byte = "acgt"[byte % 4]; // many candidates of four bytes and more
  const struct { const char* name; Bytes data; } samples[] = {
      {"short", test::TextSample(200, 52)},
      {"four letters", fourLetters},
      {"pair 63 times between", PairRepeatedBetween(63)},
      {"pair 64 times between", PairRepeatedBetween(64)},
      {"text", test::TextSample(150000, 53)},
      {"mixed", test::MixedSample(300000, 54)},
      {"noise", test::NoiseSample(70000, 55)},
      {"periodic", periodic},
      {"run", Bytes(100000, 'q')},
  };
  for (const auto& sample : samples) {
    SCOPED_TRACE(sample.name);
    EXPECT_EQ(test::CompressOurs(sample.data, TDeflateMode::Fixed), ReferenceFixedEncoding(sample.data));
  }
}

TEST(DeflateParsing, FlushesEndMatchesButNotTheHistory)
{
  // Flushes leave the last bytes of a piece with fewer than four or three bytes after them; the next piece
  // must still find the positions before them.
  const Bytes text = test::TextSample(40000, 58);
  const std::vector<int64_t> flushes = {1, 2, 5, 258, 259, 1000, 1003, 1004, 20000, 20002};
  EXPECT_EQ(CompressFlushed(text, flushes), ReferenceFixedEncoding(text, flushes));
}

} // namespace
} // namespace vt
