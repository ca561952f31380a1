// Our DEFLATE streams against zlib in both directions: what we write, zlib reads back; what zlib writes
// at every level, strategy and flush pattern, we read back.
#include "DeflateTestSupport.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

using test::Bytes;

// Sends generated samples through a compressor and a decompressor, one of them usually zlib's, and
// expects the original bytes back. Several tests decode the same data a second time from a
// Forwarding source, so that both ways of taking input are covered. The last two tests build their
// TDeflateStream directly, because they control the size of each Read or inspect the source
// afterwards. The SCOPED_TRACE lines name the combination that failed, since one test runs many.
struct TSample {
  const char* name;
  Bytes data;
};

// The shortest samples lie around DEFLATE's minimum match length of 3. The 70000 bytes of noise
// exceed the 65535 a single stored block can hold, so stored mode has to split them.
std::vector<TSample> Samples()
{
  return {
      {"empty", {}},
      {"one byte", {42}},
      {"two bytes", {7, 7}},
      {"three equal", {9, 9, 9}},
      {"text 1000", test::TextSample(1000)},
      {"text 300k", test::TextSample(300000)},
      {"noise 70k", test::NoiseSample(70000)},
      {"mixed 3M", test::MixedSample(3 << 20)},
      {"zeros 200k", Bytes(200000, 0)},
  };
}

TEST(DeflateInterop, EveryModeInflatesWithZlib)
{
  for (const TSample& sample : Samples()) {
    for (TDeflateMode mode : {TDeflateMode::Dynamic, TDeflateMode::Fixed, TDeflateMode::Stored}) {
      SCOPED_TRACE(std::string(sample.name) + ", mode " + std::to_string(int(mode)));
      const Bytes compressed = test::CompressOurs(sample.data, mode);
      // zlib judges the stream first: when this passes and the next two checks fail, the decoder
      // is at fault and not the encoder.
      EXPECT_EQ(test::InflateZlib(compressed), sample.data);
      EXPECT_EQ(test::DecompressOurs(compressed, sample.data.size()), sample.data);
      EXPECT_EQ(test::DecompressOurs(compressed, sample.data.size(), test::TSourceKind::Forwarding), sample.data);
    }
  }
}

TEST(DeflateInterop, WritePiecesDoNotChangeTheOutput)
{
  // The encoder's decisions depend on the data only, not on how it arrives.
  const Bytes data = test::TextSample(200000, 9);
  const Bytes whole = test::CompressOurs(data);
  // 258 is the longest match DEFLATE allows and 32767 is one short of its largest distance, so
  // pieces end at awkward places for the match search.
  for (size_t piece : {1u, 7u, 258u, 4096u, 32767u, 65536u}) {
    SCOPED_TRACE(piece);
    EXPECT_EQ(test::CompressOurs(data, TDeflateMode::Dynamic, piece), whole);
  }
}

TEST(DeflateInterop, ReadsZlibAtEveryLevelAndStrategy)
{
  const Bytes data = test::MixedSample(400000, 5);
  const Bytes text = test::TextSample(150000, 6);
  const struct { int strategy; const char* name; } strategies[] = {
      {Z_DEFAULT_STRATEGY, "default"}, {Z_FILTERED, "filtered"}, {Z_HUFFMAN_ONLY, "huffman only"},
      {Z_RLE, "rle"}, {Z_FIXED, "fixed"}};
  // At level 0 zlib stores the data whatever the strategy, so the strategies differ only at the
  // other three levels.
  for (int level : {0, 1, 6, 9}) {
    for (const auto& strategy : strategies) {
      for (const Bytes* input : {&data, &text}) {
        SCOPED_TRACE(std::string(strategy.name) + " level " + std::to_string(level));
        const Bytes compressed = test::DeflateZlib(*input, level, strategy.strategy);
        EXPECT_EQ(test::DecompressOurs(compressed, input->size()), *input);
        EXPECT_EQ(test::DecompressOurs(compressed, input->size(), test::TSourceKind::Forwarding), *input);
      }
    }
  }
}

TEST(DeflateInterop, ReadsManyBlockStreamsAndEmptyOnes)
{
  const Bytes data = test::TextSample(500000, 7);
  // Sync and full flushes end with an empty stored block, which aligns the stream to a byte; a
  // partial flush adds an empty fixed block, and Z_BLOCK adds nothing, so the next block header
  // may start in the middle of a byte.
  for (int flushMode : {Z_SYNC_FLUSH, Z_FULL_FLUSH, Z_PARTIAL_FLUSH, Z_BLOCK}) {
    for (size_t every : {1000u, 65536u, 100000u}) {
      SCOPED_TRACE("flush " + std::to_string(flushMode) + " every " + std::to_string(every));
      const Bytes compressed = test::DeflateZlib(data, 6, Z_DEFAULT_STRATEGY, every, flushMode);
      EXPECT_EQ(test::DecompressOurs(compressed, data.size()), data);
    }
  }
  for (int level : {0, 6}) EXPECT_TRUE(test::DecompressOurs(test::DeflateZlib({}, level), 0).empty());
}

TEST(DeflateInterop, ReadsStoredBlocksThatPassTheWindowEnd)
{
  // Level 0 makes stored blocks of up to 65535 bytes: over 3 MiB their data crosses the end of the 64 KiB
  // ring many times, at changing offsets.
  const Bytes data = test::NoiseSample((3 << 20) + 12345, 8);
  const Bytes compressed = test::DeflateZlib(data, 0);
  EXPECT_EQ(test::DecompressOurs(compressed, data.size()), data);
  EXPECT_EQ(test::DecompressOurs(compressed, data.size(), test::TSourceKind::Forwarding), data);

  // Stored and compressed blocks mixed: matches reach back across stored data.
  Bytes mixed = test::TextSample(100000, 10);
  const Bytes noise = test::NoiseSample(70000, 11);
  mixed.insert(mixed.end(), noise.begin(), noise.end());
  mixed.insert(mixed.end(), mixed.begin() + 140000, mixed.begin() + 170000);
  EXPECT_EQ(test::DecompressOurs(test::DeflateZlib(mixed, 6), mixed.size()), mixed);
}

TEST(DeflateInterop, ReadsInSmallAndOddPieces)
{
  const Bytes data = test::TextSample(100000, 12);
  const Bytes compressed = test::DeflateZlib(data, 9);
  for (size_t piece : {1u, 3u, 257u, 65535u}) {
    SCOPED_TRACE(piece);
    TMemBlockStream in(compressed.data(), static_cast<int64_t>(compressed.size()));
    TDeflateStream inflater(&in, TDeflateStream::Decompress);
    Bytes out(data.size());
    // One inflater serves all the reads, so it must resume in the middle of a match or block. The
    // last read is cut to what remains, as a strict stream raises an error when asked for more:
    // with pieces of 65535 the second read takes 34465.
    for (size_t done = 0; done < data.size(); done += piece)
      inflater.Read(out.data() + done, static_cast<int64_t>(std::min(piece, data.size() - done)));
    EXPECT_EQ(out, data);
  }
}

TEST(DeflateInterop, StopsAtTheEndOfTheCompressedData)
{
  // What follows the compressed data (a zlib trailer, say) stays in the source for the caller.
  const Bytes data = test::TextSample(5000, 13);
  for (TDeflateMode mode : {TDeflateMode::Dynamic, TDeflateMode::Fixed, TDeflateMode::Stored}) {
    for (bool forwarding : {false, true}) {
      // An odd number in the trace means the forwarding source.
      SCOPED_TRACE(int(mode) * 2 + forwarding);
      Bytes compressed = test::CompressOurs(data, mode);
      const size_t length = compressed.size();
      compressed.insert(compressed.end(), {0xDE, 0xAD, 0xBE, 0xEF});
      TMemBlockStream block(compressed.data(), static_cast<int64_t>(compressed.size()));
      TBufferedStream forwarder(&block, 0, 0);
      TDeflateStream inflater(forwarding ? static_cast<TBaseStream*>(&forwarder) : &block, TDeflateStream::Decompress);
      // The second Read below asks for 4910 bytes when only 4900 are left; without strictness it
      // returns the smaller count instead of raising an error.
      inflater.SetStrict(false);
      Bytes out(data.size() + 10);
      EXPECT_EQ(inflater.Read(out.data(), 100), 100);
      EXPECT_EQ(inflater.Read(out.data() + 100, static_cast<int64_t>(out.size() - 100)), int64_t(data.size() - 100));
      out.resize(data.size());
      EXPECT_EQ(out, data);
      // The position is taken from the block itself even when the inflater reads through the
      // forwarder, so neither may leave it past the compressed data, inside the four extra bytes.
      EXPECT_EQ(block.GetPosition(), int64_t(length));
      EXPECT_EQ(inflater.Available(), 0);
    }
  }
}

} // namespace
} // namespace vt
