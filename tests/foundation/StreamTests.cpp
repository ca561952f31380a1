// The memory, file and buffered streams, bulk copies and filter chains.
#include "foundation/BufferedStream.h"
#include "foundation/Errors.h"
#include "foundation/FileStream.h"
#include "foundation/MemStream.h"
#include "tests/foundation/StreamTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fcntl.h>
#include <memory>
#include <random>
#include <unistd.h>

namespace vt {
namespace {

using test::Fill;
using test::MessageOf;
using test::Pattern;
using test::Rest;
using test::TRecordingStream;

// Checks memory, file and buffered streams by their exact contents, positions, sizes and error
// texts. Recording streams list the size of each call that reaches them, which makes the buffering
// rules visible. A write leaves the position behind its bytes, so contents are compared after a
// seek to the start, and buffered bytes reach the sink when the buffer fills, on Flush or on
// release. Strictness is passed down to wrapped streams, so several tests also check when it
// changes and when it is put back.
std::vector<uint32_t> ChunkCapacities(const TMemStream& stream)
{
  std::vector<uint32_t> capacities;
  // A stream that has been reset has no first chunk, and the result is then empty.
  for (const TMemChunk* chunk = stream.FirstChunk(); chunk; chunk = chunk->Next) capacities.push_back(chunk->Capacity);
  return capacities;
}

// A new chunk is sized for the part of the current write that did not fit, but for at least 4096
// bytes. With 4000 and then 5000 bytes, 96 fill up the first chunk and the other 4904 size the
// second.
TEST(MemStream, ChunkSizesFollowTheWrites)
{
  struct Case { std::vector<size_t> writes; std::vector<uint32_t> chunks; };
  const Case cases[] = {
    {{10}, {4096}},
    {{10000}, {10000}},
    {{4096}, {4096}},
    {{4000, 100}, {4096, 4096}},      // the second write spills 4 bytes into a new minimum chunk
    {{4000, 5000}, {4096, 4904}},     // ... or into a chunk sized for the rest of that write
  };
  for (const auto& c : cases) {
    TMemStream stream;
    size_t total = 0;
    for (size_t n : c.writes) {
      stream.Write(Pattern(n).data(), static_cast<int64_t>(n));
      total += n;
    }
    EXPECT_EQ(ChunkCapacities(stream), c.chunks) << c.writes.size() << " writes, first " << c.writes[0];
    EXPECT_EQ(stream.GetSize(), static_cast<int64_t>(total));
  }
}

// Random writes, seeks, reads and truncations against a std::string holding what the stream should hold;
// chunk boundaries are crossed and landed on in every direction.
TEST(MemStream, BehavesLikeAByteArrayAcrossChunkBoundaries)
{
  // The fixed seed repeats the same operations on each run, so a step number in a failure message
  // leads back to the same state.
  std::mt19937 random(7);
  TMemStream stream;
  std::string model;
  int64_t position = 0;
  for (int step = 0; step < 3000; ++step) {
    const int op = random() % 10;
    if (op < 4) {
      // About a third of the writes may be up to 8999 bytes long, enough to span more than one
      // minimum chunk; the others stay below 300. Zero is possible in both.
      const size_t n = random() % 3 == 0 ? random() % 9000 : random() % 300;
      // Cutting off the first step bytes makes writes of different steps start at different points
      // of the pattern, so old content left in place is noticed.
      const std::string bytes = Pattern(n + step).substr(step);
      stream.Write(bytes.data(), static_cast<int64_t>(n));
      // The model grows only if the write passes its end. A write in the middle overwrites and
      // must neither shift nor cut what follows.
      if (model.size() < position + n) model.resize(position + n);
      model.replace(position, n, bytes);
      position += n;
    } else if (op < 7) {
      // Either rounds the position down to a multiple of the minimum chunk size, such as 9000 to
      // 8192, or picks any offset from 0 to the size inclusive. The + 1 allows the end as a target
      // and avoids a modulo by zero while the model is empty.
      const int64_t target = random() % 4 == 0 ? (position / 4096) * 4096 : random() % (model.size() + 1);
      stream.Seek(target);
      position = target;
    } else if (op < 9) {
      // Capped at what remains, because the stream is strict and would raise on a short read. At
      // the end this is a read of 0 bytes.
      const int64_t n = std::min<int64_t>(random() % 5000, model.size() - position);
      std::string got(n, '\0');
      ASSERT_EQ(stream.Read(got.data(), n), n);
      ASSERT_EQ(got, model.substr(position, n)) << "step " << step;
      position += n;
    } else if (random() % 4 == 0) {
      // Cuts at the current position, which itself stays where it is.
      stream.Truncate();
      model.resize(position);
    }
    ASSERT_EQ(stream.GetPosition(), position);
    ASSERT_EQ(stream.GetSize(), static_cast<int64_t>(model.size()));
  }
  stream.Seek(0);
  EXPECT_EQ(Rest(stream), model);
}

TEST(MemStream, ShortReadRaisesOnlyWhenStrict)
{
  TMemStream stream;
  Fill(stream, "abc");
  char buffer[8] = {};
  EXPECT_EQ(MessageOf<EInOutError>([&] { stream.Read(buffer, 5); }), "Error reading from stream - TMemStream");
  EXPECT_EQ(std::string(buffer, 3), "abc");  // what remained was delivered before the error
  // Two of the three bytes lie behind position 1, so the lenient read returns 2.
  stream.Seek(1);
  stream.SetStrict(false);
  EXPECT_EQ(stream.Read(buffer, 5), 2);
  EXPECT_TRUE(stream.EndOfStream());
}

TEST(MemStream, ResetDropsEverything)
{
  TMemStream stream;
  Fill(stream, Pattern(9000));
  stream.Reset();
  EXPECT_EQ(stream.GetSize(), 0);
  EXPECT_EQ(stream.FirstChunk(), nullptr);
  // Writing after a reset must start at position 0 again with a new chunk list.
  Fill(stream, "again");
  EXPECT_EQ(Rest(stream), "again");
}

TEST(MemoryStreams, SeekAcceptsZeroToSizeOnly)
{
  char block[10] = {};
  TMemStream mem;
  Fill(mem, std::string(10, 'x'));
  TMemBlockStream fixed(block, 10);
  for (TSeekableStream* stream : std::initializer_list<TSeekableStream*>{&mem, &fixed}) {
    stream->Seek(10);
    EXPECT_TRUE(stream->EndOfStream()) << stream->ClassName();
    stream->Seek(0);
    EXPECT_EQ(stream->Available(), 10) << stream->ClassName();
    // The size itself is a valid target, meaning end of stream; these two lie just outside the
    // range on either side.
    for (int64_t bad : {11, -1})
      EXPECT_EQ(MessageOf<EInOutError>([&] { stream->Seek(bad); }), "Error moving stream pointer")
        << stream->ClassName() << " " << bad;
  }
}

TEST(MemBlockStream, WritesStayInsideTheBlock)
{
  char block[8] = "1234567";
  TMemBlockStream stream(block, 8);
  stream.Seek(6);
  // 6 + 3 passes the end at 8. The write is refused as a whole: neither the position nor the byte
  // that would still have fit changes.
  EXPECT_EQ(MessageOf<EInOutError>([&] { stream.Write("abc", 3); }), "Error writing to stream - TMemBlockStream");
  EXPECT_EQ(stream.GetPosition(), 6);
  EXPECT_EQ(std::string(block), "1234567");
  stream.Write("ab", 2);
  // The two bytes fill the block exactly and replace its terminating zero, so the comparison needs
  // an explicit length.
  EXPECT_EQ(std::string(block, 8), std::string("123456ab", 8));

  stream.Seek(3);
  // Lowers the stream's size to 3 although the block keeps its 8 bytes; those behind the cut can
  // no longer be read.
  stream.Truncate();
  stream.Seek(0);
  EXPECT_EQ(Rest(stream), "123");
  char tail[4];
  EXPECT_EQ(MessageOf<EInOutError>([&] { stream.Read(tail, 1); }), "Error reading from stream - TMemBlockStream");
}

TEST(MemBlockStream, ConstantDataIsReadOnlyAndOwnedDataIsFreed)
{
  static const char text[] = "const";
  TMemBlockStream view(static_cast<const void*>(text), 5);
  EXPECT_FALSE(view.CanWrite);
  EXPECT_EQ(MessageOf<EInOutError>([&] { view.Write("x", 1); }), "Error writing to stream - TMemBlockStream");
  EXPECT_EQ(Rest(view), "const");

  void* owned = std::malloc(16);  // released by the stream; the leak checker would report it otherwise
  TMemBlockStream owner(owned, 16, true);
  owner.Write("x", 1);
}

// Gives each test a directory of its own, named after the process id and the test so that parallel
// runs do not collide, and removes it with whatever the test left inside.
class FileStreamTest : public testing::Test {
protected:
  void SetUp() override
  {
    dir = std::filesystem::temp_directory_path() /
          ("vt-streams-" + std::to_string(::getpid()) + "-" + testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::string Path(const char* name) const { return (dir / name).string(); }

  std::filesystem::path dir;
};

TEST_F(FileStreamTest, OpenErrorsNameTheFileAndTheReason)
{
  // Creation and sharing flags give no access mode by themselves, so the open is refused.
  EXPECT_EQ(MessageOf<EInOutError>([&] { TFileStream(Path("a"), fmCreate | fmShareRead); }),
            "Either read, write or full access must be specified in call to CreateFile");
  EXPECT_EQ(MessageOf<EInOutError>([&] { TFileStream(Path("missing"), fmRead); }),
            "Error opening \"" + Path("missing") + "\" - No such file or directory");
  EXPECT_FALSE(MessageOf<EInOutError>([&] { TFileStream(-1); }).empty());
}

TEST_F(FileStreamTest, ReadsWritesSeeksAndTruncates)
{
  {
    TFileStream file(Path("f"), fmRead | fmWrite | fmCreate);
    EXPECT_TRUE(file.CanRead && file.CanWrite);
    file.Write("hello world", 11);
    file.Seek(6);
    char word[5];
    file.Read(word, 5);
    EXPECT_EQ(std::string(word, 5), "world");
    file.Seek(5);
    file.Truncate();
    file.Flush();
    EXPECT_EQ(file.GetSize(), 5);
    // Unlike the memory streams, a file stream adds the system's reason to its message.
    EXPECT_EQ(MessageOf<EInOutError>([&] { file.Seek(-1); }), "Error moving file pointer - Invalid argument");
  }
  // The first stream has been closed by its scope, so this one sees what was really left in the
  // file: the 5 bytes before the cut.
  TFileStream file(Path("f"), fmRead);
  EXPECT_FALSE(file.CanWrite);
  EXPECT_EQ(file.Available(), 5);
  char buffer[8];
  EXPECT_EQ(MessageOf<EInOutError>([&] { file.Read(buffer, 8); }), "Read less than expected");
  EXPECT_EQ(MessageOf<EInOutError>([&] { file.Write("x", 1); }), "Error writing to stream - Bad file descriptor");
  file.Seek(0);
  file.SetStrict(false);
  EXPECT_EQ(file.Read(buffer, 8), 5);
  EXPECT_TRUE(file.EndOfStream());
}

TEST_F(FileStreamTest, CreateTruncatesAndHandlesAreTakenOver)
{
  { TFileStream(Path("f"), fmWrite | fmCreate).Write("long content", 12); }
  { TFileStream(Path("f"), fmWrite | fmCreate).Write("new", 3); }
  // The stream takes over the descriptor, so the test must not close it: a second close could hit
  // a number already reused for another file.
  const int fd = ::open(Path("f").c_str(), O_RDONLY | O_CLOEXEC);
  TFileStream adopted(fd);
  EXPECT_EQ(adopted.Handle, fd);
  EXPECT_EQ(adopted.GetSize(), 3);
}

TEST_F(FileStreamTest, CloseAndDeleteRemovesTheFile)
{
  // On success CloseAndDelete ends the stream object as well, so the pointer must not be used or
  // deleted afterwards. If it raises, the object survives, which is why the second case holds it
  // in a unique_ptr.
  auto* file = new TFileStream(Path("temp"), fmWrite | fmCreate);
  file->Write("x", 1);
  file->CloseAndDelete();
  EXPECT_FALSE(std::filesystem::exists(Path("temp")));

  // A file that is already gone: the error names it, and the stream stays usable for destruction.
  auto failing = std::make_unique<TFileStream>(Path("gone"), fmWrite | fmCreate);
  std::filesystem::remove(Path("gone"));
  EXPECT_EQ(MessageOf<EInOutError>([&] { failing->CloseAndDelete(); }),
            "Error deleting \"" + Path("gone") + "\" - No such file or directory");
  // The file was closed before its deletion failed, so the destructor has no handle left to close.
  EXPECT_EQ(failing->Handle, -1);
}

TEST_F(FileStreamTest, BufferedFileRoundTripAndChainRelease)
{
  const std::string data = Pattern(200000);
  {
    auto writer = OpenBufferedFile(Path("b"), true);
    // The small first write leaves the buffer partly filled, so the large one has to be joined to
    // it in the right order. The reads below do the same with 3 bytes.
    writer->Write(data.data(), 10);
    writer->Write(data.data() + 10, static_cast<int64_t>(data.size()) - 10);
    // No Flush: releasing the chain flushes the buffer into the file before the file closes.
  }
  auto reader = OpenBufferedFile(Path("b"), false);
  EXPECT_FALSE(reader->CanWrite);
  std::string back(data.size(), '\0');
  reader->Read(back.data(), 3);
  reader->Read(back.data() + 3, static_cast<int64_t>(data.size()) - 3);
  EXPECT_EQ(back, data);
  EXPECT_TRUE(reader->EndOfStream());
  EXPECT_EQ(MessageOf<EInOutError>([&] { OpenBufferedFile(Path("none"), false); }),
            "Error opening \"" + Path("none") + "\" - No such file or directory");
}

TEST_F(FileStreamTest, BufferedReaderLeavesTheFileNonStrictWhileItLives)
{
  { TFileStream(Path("s"), fmWrite | fmCreate).Write("abc", 3); }
  TFileStream file(Path("s"), fmRead);
  {
    // The buffer asks for 16 bytes where the file has 3, which a strict file would refuse. The
    // wrapper therefore relaxes the file and applies its own strictness to what the caller asks
    // for.
    TBufferedStream buffered(&file, 16, 0);
    EXPECT_FALSE(file.Strict);
    EXPECT_TRUE(buffered.Strict);
    // The copy switches strictness off and back on; the file must stay non-strict for the read-ahead.
    TMemStream copy;
    copy.CopyFrom(buffered);
    EXPECT_FALSE(file.Strict);
    EXPECT_EQ(copy.GetSize(), 3);
    char c;
    EXPECT_EQ(MessageOf<EInOutError>([&] { buffered.Read(&c, 1); }), "Read less than expected");
  }
  EXPECT_TRUE(file.Strict);
}

TEST(BufferedStream, BufferSizes)
{
  TMemStream source;
  // For each direction 0 means no buffer and -1 the default size, so -2 is the first invalid
  // negative value. A buffer of one byte is refused too.
  for (int64_t bad : {1, -2})
    EXPECT_EQ(MessageOf<EStreamCreate>([&] { TBufferedStream(&source, bad, 0); }), "Invalid buffer size") << bad;
  EXPECT_EQ(MessageOf<EStreamCreate>([&] { TBufferedStream(&source, 16, 1); }), "Invalid buffer size");
  EXPECT_TRUE(source.Strict);  // a failed construction leaves the source as it was

  // The default is shared by the whole process, so it has to be set back at the end of the test or
  // later tests would get 32-byte buffers.
  SetDefaultBufferSize(32);
  TRecordingStream recorded;
  Fill(recorded, Pattern(100));
  {
    TBufferedStream defaults(&recorded, -1, -1);
    char c;
    defaults.Read(&c, 1);
    EXPECT_EQ(recorded.Reads, std::vector<int64_t>{32});
  }
  SetDefaultBufferSize(0x10000);
}

TEST(BufferedStream, ReadsAheadInBufferSizedPiecesAndPassesLargeReadsThrough)
{
  TRecordingStream source;
  Fill(source, Pattern(100));
  TBufferedStream buffered(&source, 16, 0);
  std::string got(100, '\0');
  buffered.Read(got.data(), 3);        // fills the buffer
  buffered.Read(got.data() + 3, 10);   // served from it
  buffered.Read(got.data() + 13, 40);  // 3 from the buffer, 37 straight from the source
  buffered.Read(got.data() + 53, 5);   // a new buffer load
  // The last load fetched 16 bytes and 5 were used: 11 remain in the buffer and 31 in the source.
  // The next read takes those 11 and fetches the 31 directly, as they exceed a buffer load.
  EXPECT_EQ(buffered.Available(), 42);
  buffered.Read(got.data() + 58, 42);
  EXPECT_EQ(got, Pattern(100));
  EXPECT_EQ(source.Reads, (std::vector<int64_t>{16, 37, 16, 31}));
  buffered.SetStrict(false);
  char c;
  EXPECT_EQ(buffered.Read(&c, 1), 0);

  TRecordingStream plain;
  Fill(plain, "abcdef");
  // Fill wrote through the recording stream, so its own entry must go before the writes are
  // compared.
  plain.Writes.clear();
  TBufferedStream unbuffered(&plain, 0, 0);
  unbuffered.Read(&c, 1);
  unbuffered.Write("xy", 2);
  EXPECT_EQ(plain.Reads, std::vector<int64_t>{1});
  EXPECT_EQ(plain.Writes, std::vector<int64_t>{2});
}

TEST(BufferedStream, GathersWritesAndFlushesOnRequest)
{
  TRecordingStream sink;
  TBufferedStream buffered(&sink, 0, 8);
  const std::string data = Pattern(40);
  buffered.Write(data.data(), 5);       // kept
  buffered.Write(data.data() + 5, 6);   // fills up: 8 to the sink, 3 kept
  buffered.Write(data.data() + 11, 20); // fills up: 8 to the sink, then 15 straight through
  // Even with an empty buffer the call is split into a full load and a rest, not passed on as 9
  // bytes.
  buffered.Write(data.data() + 31, 9);  // fills up: 8 to the sink, 1 kept
  EXPECT_EQ(sink.GetSize(), 39);
  buffered.Flush();
  EXPECT_EQ(sink.Writes, (std::vector<int64_t>{8, 8, 15, 8, 1}));
  sink.Seek(0);
  EXPECT_EQ(Rest(sink), data);
}

TEST(BufferedStream, ASourceThatTakesFewerBytesRaisesAndKeepsTheRest)
{
  TRecordingStream sink;
  sink.WriteLimit = 5;
  TBufferedStream buffered(&sink, 0, 8);
  buffered.Write("abcdef", 6);
  // The sink takes 5 of the 6 bytes. The buffer has to drop exactly those, or the second flush
  // would write them twice.
  EXPECT_EQ(MessageOf<EInOutError>([&] { buffered.Flush(); }), "Error writing to stream - TBufferedStream");
  sink.WriteLimit = INT64_MAX;
  buffered.Flush();  // the byte the sink refused is still there
  sink.Seek(0);
  EXPECT_EQ(Rest(sink), "abcdef");

  sink.WriteLimit = 3;
  const std::string big = Pattern(30);
  // 30 bytes overflow the 8-byte buffer, so the sink's refusal already surfaces in Write, without
  // a Flush.
  EXPECT_EQ(MessageOf<EInOutError>([&] { buffered.Write(big.data(), 30); }),
            "Error writing to stream - TBufferedStream");
}

// Reports one byte available for ever but delivers nothing, as a finished decoder with a stale count might.
class TStuckStream : public TBaseStream {
public:
  TStuckStream() { CanRead = true; }
  int64_t Write(const void*, int64_t) override { return 0; }
  int64_t Read(void*, int64_t) override { return 0; }
  int64_t Available() override { return 1; }
};

TEST(StreamCopies, CopyAndSkip)
{
  const std::string data = Pattern(10000);
  TMemStream source;
  Fill(source, data);
  TMemStream dest;
  dest.CopyFrom(source);
  EXPECT_TRUE(source.Strict);
  dest.Seek(0);
  EXPECT_EQ(Rest(dest), data);

  source.Seek(0);
  // Without a destination the bytes are read and dropped, but still counted.
  EXPECT_EQ(source.CopyTo(nullptr, 9000), 9000);  // a skip
  TMemStream tail;
  EXPECT_THROW(source.CopyTo(&tail, 5000), EInOutError);  // a strict stream must hold all it is asked for
  // The failed copy may have moved the source and left bytes in the destination, so both are set
  // back first. From 9000 only 1000 bytes remain.
  source.Seek(9000);
  tail.Reset();
  source.SetStrict(false);
  EXPECT_EQ(source.CopyTo(&tail, 5000), 1000);
  tail.Seek(0);
  EXPECT_EQ(Rest(tail), data.substr(9000));

  // Available stays at 1 while Read gives 0, so a copy looping until nothing is available would
  // never end. It has to stop at a read that delivers nothing.
  TStuckStream stuck;
  dest.CopyFrom(stuck);
  EXPECT_EQ(stuck.CopyTo(&dest, 100), 0);
  EXPECT_EQ(dest.GetSize(), 10000);
}

// Notes its size when destroyed, to see FreeChain reach the bottom of a chain after the filters above it
// have handed over their buffered bytes.
class TBottomStream : public TMemStream {
public:
  // The destructor writes through this reference, so the variable must outlive the stream.
  explicit TBottomStream(int64_t& sizeAtDestruction) : sizeAtDestruction(sizeAtDestruction) {}
  // The TMemStream part is still intact while this body runs, so the size can be asked for here.
  ~TBottomStream() override { sizeAtDestruction = GetSize(); }
  int64_t& sizeAtDestruction;
};

TEST(FilterStream, FreeChainReleasesOuterToInner)
{
  int64_t sizeAtDestruction = -1;
  auto* bottom = new TBottomStream(sizeAtDestruction);
  auto* inner = new TBufferedStream(bottom, 0, 16);
  TStreamChain<TBufferedStream> outer(new TBufferedStream(inner, 0, 16));
  outer->Write("chained", 7);
  outer->SetStrict(false);
  EXPECT_FALSE(bottom->Strict);  // filters pass strictness down
  // The outer buffer hands its 7 bytes to the inner one, which passes them to the bottom before
  // that is destroyed. In the reverse order a filter would flush into a stream already gone.
  // Afterwards inner and bottom are dangling pointers.
  outer.reset();
  EXPECT_EQ(sizeAtDestruction, 7);
}

} // namespace
} // namespace vt
