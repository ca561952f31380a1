// TDeflateStream's block structure, mode switches, stream rules and its handling of corrupt data.
#include "DeflateTestSupport.h"

#include "foundation/Errors.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <set>
#include <string>

namespace vt {
namespace {

using test::Bytes;

std::string ErrorOf(const Bytes& compressed, size_t readSize)
{
  try {
    test::DecompressOurs(compressed, readSize);
  } catch (const Exception& e) {
    return e.Message();
  }
  return "no error";
}

// The header of a dynamic block whose code-length code gives symbols 18 "0", 0 "10" and 1 "11": enough
// to send 256 zero lengths (two 18s), then the lengths that follow.
test::TBitWriter DynamicHeader(int hlitValue, int hdistValue)
{
  test::TBitWriter w;
  w.Bits(1, 1).Bits(2, 2);                     // BFINAL, BTYPE dynamic
  w.Bits(hlitValue, 5).Bits(hdistValue, 5);    // HLIT - 257, HDIST - 1
  w.Bits(14, 4);                               // HCLEN - 4: lengths up to symbol 1, the 18th in order
  const int lengths[18] = {0, 0, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2}; // 16 17 18 0 8 ... 1
  for (int length : lengths) w.Bits(length, 3);
  return w;
}

TEST(DeflateDecoder, RaisesOnCorruptData)
{
  const std::string corrupt = "Error in compressed data";
  struct TCase {
    const char* name;
    Bytes data;
    size_t readSize;
    std::string error;
  };
  std::vector<TCase> cases;
  cases.push_back({"block type 3", test::TBitWriter().Bits(1, 1).Bits(3, 2).data, 1, corrupt});
  cases.push_back({"stored NLEN not the complement",
                   test::TBitWriter().Bits(1, 1).Bits(0, 2).Align().Bits(5, 16).Bits(0xFFFF ^ 4, 16).data, 5, corrupt});
  // Fixed code: symbols 280..287 are the 8-bit codes 11000000 + (symbol - 280).
  cases.push_back({"literal/length symbol 286", test::TBitWriter().Bits(1, 1).Bits(1, 2).Code(0xC6, 8).data, 1, corrupt});
  // A literal, then length 3 (symbol 257, 7-bit code 0000001) with distance symbol 30 (5-bit code 11110).
  cases.push_back({"distance symbol 30",
                   test::TBitWriter().Bits(1, 1).Bits(1, 2).Code(0x30 + 'x', 8).Code(1, 7).Code(30, 5).data, 4, corrupt});
  // A literal, then length 3 at distance 2 (symbol 1): one byte of history only.
  cases.push_back({"distance before the first byte",
                   test::TBitWriter().Bits(1, 1).Bits(1, 2).Code(0x30 + 'x', 8).Code(1, 7).Code(1, 5).data, 4, corrupt});
  cases.push_back({"HLIT 287", DynamicHeader(30, 0).data, 1, corrupt});
  cases.push_back({"HDIST 31", DynamicHeader(0, 30).data, 1, corrupt});
  {
    test::TBitWriter w;
    w.Bits(1, 1).Bits(2, 2).Bits(0, 5).Bits(0, 5).Bits(0, 4);
    for (int i = 0; i < 3; ++i) w.Bits(1, 3); // 16, 17 and 18 all of length 1
    w.Bits(0, 3);
    cases.push_back({"over-subscribed code-length code", w.data, 1, corrupt});
  }
  {
    test::TBitWriter w = DynamicHeader(0, 0);
    w.Code(0, 1).Bits(127, 7).Code(0, 1).Bits(127, 7); // 138 + 138 zeros of 258 lengths
    cases.push_back({"repeat past HLIT + HDIST", w.data, 1, corrupt});
  }
  {
    test::TBitWriter w;
    w.Bits(1, 1).Bits(2, 2).Bits(0, 5).Bits(0, 5).Bits(0, 4);
    const int lengths[4] = {1, 0, 0, 0}; // only symbol 16, "0"
    for (int length : lengths) w.Bits(length, 3);
    w.Code(0, 1).Bits(0, 2);
    cases.push_back({"repeat with no previous length", w.data, 1, corrupt});
  }
  {
    // Only the end-of-block code, "0", and no distance codes; the data then sends "1", which starts no code.
    test::TBitWriter w = DynamicHeader(0, 0);
    w.Code(0, 1).Bits(127, 7).Code(0, 1).Bits(107, 7); // 256 zeros
    w.Code(3, 2).Code(2, 2);                           // length 1 for symbol 256, length 0 for distance 0
    test::TBitWriter valid = w;
    valid.Code(0, 1);
    cases.push_back({"undefined code: control, the same block ending at once", valid.data, 0, "no error"});
    w.Code(1, 1);
    cases.push_back({"undefined code", w.data, 1, corrupt});
  }
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ErrorOf(c.data, c.readSize), c.error);
  }
}

TEST(DeflateDecoder, TruncatedDataRaisesTheShortReadError)
{
  const Bytes data = test::TextSample(20000, 21);
  for (const Bytes& compressed : {test::CompressOurs(data), test::CompressOurs(data, TDeflateMode::Stored),
                                  test::DeflateZlib(data, 9), test::DeflateZlib(data, 6, Z_FIXED)}) {
    for (size_t cut = 0; cut < compressed.size(); cut += 1 + cut / 7) {
      SCOPED_TRACE(cut);
      const Bytes prefix(compressed.begin(), compressed.begin() + cut);
      for (auto kind : {test::TSourceKind::Seekable, test::TSourceKind::Forwarding})
        EXPECT_THROW(test::DecompressOurs(prefix, data.size(), kind), EInOutError);
    }
  }
}

TEST(DeflateDecoder, FlippedBitsEndInOutputOrAnError)
{
  // Whatever a flipped bit does, the decoder either delivers bytes or raises one of its errors: the
  // corrupt-data error, or the short read of a stream that the damage made it read past.
  const Bytes data = test::MixedSample(30000, 22);
  std::mt19937 random(23);
  const std::set<std::string> decoderErrors = {"Error in compressed data", "Read less than expected",
                                               "Error reading from stream - TMemBlockStream"};
  for (const Bytes& compressed : {test::CompressOurs(data), test::CompressOurs(data, TDeflateMode::Fixed),
                                  test::DeflateZlib(data, 1)}) {
    int failed = 0;
    for (int trial = 0; trial < 300; ++trial) {
      Bytes damaged = compressed;
      for (int flips = 1 + trial % 3; flips > 0; --flips) damaged[random() % damaged.size()] ^= uint8_t(1 << random() % 8);
      TMemBlockStream in(damaged.data(), static_cast<int64_t>(damaged.size()));
      TDeflateStream inflater(&in, TDeflateStream::Decompress);
      inflater.SetStrict(false);
      Bytes out(data.size() + 1000);
      try {
        EXPECT_GT(inflater.Read(out.data(), static_cast<int64_t>(out.size())), 0) << "no error: some output";
      } catch (const Exception& error) {
        EXPECT_TRUE(decoderErrors.count(error.what())) << error.what();
        ++failed;
      }
    }
    EXPECT_GT(failed, 0) << "damage that no trial noticed";
  }
}

// What a decoder makes of some data: the bytes it delivered, and the message it stopped with.
struct TDecoded {
  Bytes Delivered;
  std::string Error;
  friend bool operator==(const TDecoded&, const TDecoded&) = default;
};

TDecoded DecodeInPieces(const Bytes& compressed, test::TSourceKind kind, size_t piece)
{
  TMemBlockStream block(compressed.data(), static_cast<int64_t>(compressed.size()));
  TBufferedStream forwarder(&block, 0, 0);
  TDeflateStream inflater(kind == test::TSourceKind::Seekable ? static_cast<TBaseStream*>(&block) : &forwarder,
                          TDeflateStream::Decompress);
  inflater.SetStrict(false);
  TDecoded result;
  Bytes buffer(piece);
  try {
    while (const int64_t n = inflater.Read(buffer.data(), static_cast<int64_t>(piece)))
      result.Delivered.insert(result.Delivered.end(), buffer.begin(), buffer.begin() + n);
  } catch (const Exception& e) {
    result.Error = e.what();
  }
  return result;
}

TEST(DeflateDecoder, FastAndCarefulDecodingAgreeOnEveryStream)
{
  // A seekable source is decoded by the fast loop while enough input is at hand, a byte-wise one always
  // by the careful loop: sound or damaged, they must deliver the same bytes and stop with the same error.
  const Bytes data = test::MixedSample(200000, 24);
  std::mt19937 random(25);
  for (const Bytes& compressed : {test::CompressOurs(data), test::CompressOurs(data, TDeflateMode::Fixed),
                                  test::DeflateZlib(data, 1), test::DeflateZlib(test::TextSample(150000, 26), 9)}) {
    for (int trial = 0; trial < 60; ++trial) {
      Bytes damaged = compressed;
      for (int flips = trial % 4; flips > 0; --flips) damaged[random() % damaged.size()] ^= uint8_t(1 << random() % 8);
      if (trial % 5 == 4) damaged.resize(random() % damaged.size());
      const size_t piece = std::array<size_t, 4>{1 << 16, 300, 7, 1 << 20}[trial % 4];
      EXPECT_TRUE(DecodeInPieces(damaged, test::TSourceKind::Seekable, piece) ==
                  DecodeInPieces(damaged, test::TSourceKind::Forwarding, piece))
        << "trial " << trial;
    }
  }
}

TEST(DeflateStream, ReadingPastTheEndFollowsStrict)
{
  const Bytes data = test::TextSample(3000, 24);
  const Bytes compressed = test::CompressOurs(data);
  TMemBlockStream in(compressed.data(), static_cast<int64_t>(compressed.size()));
  TDeflateStream inflater(&in, TDeflateStream::Decompress);
  Bytes out(data.size() + 1);
  try {
    inflater.Read(out.data(), static_cast<int64_t>(out.size()));
    ADD_FAILURE() << "no error";
  } catch (const EInOutError& e) {
    EXPECT_EQ(e.Message(), "Read less than expected");
  }
  out.resize(data.size());
  EXPECT_EQ(out, data);
  inflater.SetStrict(false);
  EXPECT_EQ(inflater.Read(out.data(), 10), 0);
  EXPECT_TRUE(inflater.EndOfStream());
}

TEST(DeflateStream, DirectionAndMisuse)
{
  TMemStream memory;
  const Bytes compressed = test::CompressOurs(test::TextSample(100, 25));
  TMemBlockStream readOnly(compressed.data(), static_cast<int64_t>(compressed.size()));
  struct TCase {
    const char* name;
    TBaseStream* source;
    int direction;
    bool canWrite, canRead;
  };
  const TCase cases[] = {
      {"compress", &memory, TDeflateStream::Compress, true, false},
      {"decompress", &memory, TDeflateStream::Decompress, false, true},
      {"either way, writable source", &memory, TDeflateStream::EitherWay, true, false},
      {"either way, read-only source", &readOnly, TDeflateStream::EitherWay, false, true},
      {"compress into a read-only source", &readOnly, TDeflateStream::Compress, false, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TDeflateStream stream(c.source, c.direction);
    EXPECT_EQ(stream.CanWrite, c.canWrite);
    EXPECT_EQ(stream.CanRead, c.canRead);
    uint8_t byte = 1;
    if (!c.canWrite) {
      EXPECT_THROW(stream.Write(&byte, 1), EInOutError);
    }
    if (!c.canRead) {
      EXPECT_THROW(stream.Read(&byte, 1), EInOutError);
    }
  }

  TDeflateStream finished(&memory, TDeflateStream::Compress);
  finished.Finish();
  uint8_t byte = 1;
  EXPECT_THROW(finished.Write(&byte, 1), EInOutError);
}

TEST(DeflateStream, EmptyDataIsOneFinalBlock)
{
  // Dynamic: BFINAL 1, BTYPE 10 in the first three bits, and the whole data decodes to nothing.
  const Bytes dynamic = test::CompressOurs({});
  EXPECT_EQ(dynamic[0] & 7, 5);
  EXPECT_TRUE(test::InflateZlib(dynamic).empty());
  // Fixed: BFINAL 1, BTYPE 01, the 7-bit end-of-block code 0000000.
  EXPECT_EQ(test::CompressOurs({}, TDeflateMode::Fixed), (Bytes{0x03, 0x00}));
  // Stored: BFINAL 1, BTYPE 00, LEN 0, NLEN FFFF.
  EXPECT_EQ(test::CompressOurs({}, TDeflateMode::Stored), (Bytes{0x01, 0x00, 0x00, 0xFF, 0xFF}));
}

TEST(DeflateStream, RunOfOneByteIsMatchesAtDistanceTwo)
{
  // Two literals, then 258-byte matches at distance 2: the pair at the current position is entered only
  // once its second byte is consumed.
  constexpr int matches = 40;
  const Bytes data(2 + 258 * matches, 'a');
  test::TBitWriter expected;
  expected.Bits(0, 1).Bits(1, 2);                       // not final, fixed
  expected.Code(0x30 + 'a', 8).Code(0x30 + 'a', 8);     // literals: 8-bit codes 00110000 + byte
  for (int i = 0; i < matches; ++i) expected.Code(0xC5, 8).Code(1, 5); // length 258 (285), distance 2 (1)
  expected.Code(0, 7);                                  // end of block
  expected.Bits(1, 1).Bits(1, 2).Code(0, 7);            // the final block Finish adds, empty
  EXPECT_EQ(test::CompressOurs(data, TDeflateMode::Fixed), expected.data);
}

// The uncompressed offsets at which the blocks of raw DEFLATE data end, found with zlib.
std::vector<size_t> BlockEnds(const Bytes& compressed)
{
  z_stream z{};
  inflateInit2(&z, -15);
  z.next_in = const_cast<Bytef*>(compressed.data());
  z.avail_in = static_cast<uInt>(compressed.size());
  std::vector<size_t> ends;
  Bytes out(1 << 20);
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  int status = Z_OK;
  while (status == Z_OK) {
    status = inflate(&z, Z_BLOCK);
    if ((z.data_type & 128) && !(z.data_type & 64) && (ends.empty() || ends.back() != z.total_out))
      ends.push_back(z.total_out);
  }
  if (status == Z_STREAM_END) ends.push_back(z.total_out);
  inflateEnd(&z);
  return ends;
}

TEST(DeflateStream, DynamicBlockEndsAfter65526Tokens)
{
  // Every byte pair once (a de Bruijn sequence), so no position has a match candidate: one token a byte.
  Bytes data;
  for (int a = 0; a < 256; ++a) {
    data.push_back(uint8_t(a));
    for (int b = a + 1; b < 256; ++b) data.insert(data.end(), {uint8_t(a), uint8_t(b)});
  }
  data.resize(150000, 0);
  const Bytes compressed = test::CompressOurs(data);
  const std::vector<size_t> ends = BlockEnds(compressed);
  ASSERT_GE(ends.size(), 2u);
  EXPECT_EQ(ends[0], 65527u);
  EXPECT_EQ(ends.back(), data.size());
  EXPECT_EQ(test::InflateZlib(compressed), data);
}

// Writes each piece in its mode, switching with SetCompression, and finishes. Returns the compressed data;
// expected gets the pieces one after the other.
struct TModePiece {
  TDeflateMode mode;
  const Bytes& data;
  size_t size;
};
Bytes CompressInModes(std::initializer_list<TModePiece> pieces, Bytes& expected)
{
  TMemStream out;
  TDeflateStream deflater(&out, TDeflateStream::Compress);
  for (const TModePiece& piece : pieces) {
    deflater.SetCompression(piece.mode);
    deflater.Write(piece.data.data(), static_cast<int64_t>(piece.size));
    expected.insert(expected.end(), piece.data.begin(), piece.data.begin() + piece.size);
  }
  deflater.Finish();
  return MemStreamBytes(out);
}

TEST(DeflateStream, ModeSwitchesCloseTheOpenBlock)
{
  const Bytes text = test::TextSample(1000, 26);
  Bytes expected;
  const Bytes compressed = CompressInModes({{TDeflateMode::Dynamic, text, 1000}, {TDeflateMode::Stored, text, 100},
                                            {TDeflateMode::Fixed, text, 500}, {TDeflateMode::Dynamic, text, 300}},
                                           expected);
  // Stored data waits in no open block, so the 100 stored bytes go into the fixed block that follows.
  EXPECT_EQ(BlockEnds(compressed), (std::vector<size_t>{1000, 1600, 1900}));
  EXPECT_EQ(test::InflateZlib(compressed), expected);
}

TEST(DeflateStream, StoredBacklogThenHuffmanModeFindsOnlyHistoryStillInTheWindow)
{
  // 40000 bytes of history with one "zz" 20000 bytes back, then 60000 bytes of 'z' waiting in stored mode.
  // Switching to dynamic (no block is open, so nothing is flushed) encodes the backlog with matches; the
  // "zz" has been overwritten in the window by then (only 5536 bytes of history remain), so it must not
  // be used as a match.
  Bytes first(40000, 'a');
  first[20000] = first[20001] = 'z';
  const Bytes backlog(60000, 'z');
  Bytes expected;
  const Bytes compressed = CompressInModes({{TDeflateMode::Dynamic, first, 40000}, {TDeflateMode::Stored, backlog, 60000},
                                            {TDeflateMode::Dynamic, first, 1000}},
                                           expected);
  EXPECT_EQ(test::InflateZlib(compressed), expected);
}

TEST(DeflateStream, FlushClosesABlockThatIsNotFinal)
{
  const Bytes text = test::TextSample(5000, 29);
  TMemStream out;
  TDeflateStream deflater(&out, TDeflateStream::Compress);
  deflater.Write(text.data(), 2000);
  deflater.Flush();
  deflater.Flush(); // nothing pending: no further block
  deflater.Write(text.data() + 2000, 3000);
  deflater.Finish();
  EXPECT_EQ(BlockEnds(MemStreamBytes(out)), (std::vector<size_t>{2000, 5000}));
}

TEST(DeflateStream, CopyFromDeliversEverythingAndStops)
{
  const Bytes data = test::TextSample(70000, 30);
  for (TDeflateMode mode : {TDeflateMode::Dynamic, TDeflateMode::Stored}) {
    const Bytes compressed = test::CompressOurs(data, mode);
    TMemBlockStream in(compressed.data(), static_cast<int64_t>(compressed.size()));
    TDeflateStream inflater(&in, TDeflateStream::Decompress);
    TMemStream out;
    out.CopyFrom(inflater);
    EXPECT_EQ(MemStreamBytes(out), data);
    EXPECT_TRUE(inflater.Strict); // CopyFrom gives the source its strictness back
  }
}

} // namespace
} // namespace vt
