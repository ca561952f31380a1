// The adapters between our streams and std::streambuf.
#include "foundation/Errors.h"
#include "foundation/MemStream.h"
#include "foundation/PlatformStream.h"
#include "tests/foundation/StreamTestSupport.h"

#include <gtest/gtest.h>

#include <istream>
#include <ostream>
#include <sstream>

namespace vt {
namespace {

using test::Fill;
using test::MessageOf;
using test::Rest;

// Bridges streams in both directions: one of ours driven through std::istream, std::ostream or
// std::iostream, and a std::stringbuf driven through our own interface. The wrapped stream is
// shared state, so the tests look at its position, contents and strictness while an adapter lives
// or after its scope has closed. The adapter must outlive the standard stream using it, and the
// source must outlive the adapter, which the declaration order ensures.
TEST(PlatformStream, ReadsExactlyWhatIsAskedAndRestoresStrictness)
{
  TMemStream source;
  Fill(source, "header|body");
  {
    TPlatformStream adapter(source);
    // Strictness is off while wrapped, so that a short read returns a smaller count, which
    // std::istream reports as end of file, instead of raising.
    EXPECT_FALSE(source.Strict);
    std::istream in(&adapter);
    char word[6];
    in.read(word, 6);
    EXPECT_EQ(std::string(word, 6), "header");
    EXPECT_EQ(in.get(), '|');
    EXPECT_EQ(source.GetPosition(), 7);  // nothing read ahead: the owner reads on from here
  }
  EXPECT_TRUE(source.Strict);
  EXPECT_EQ(Rest(source), "body");
}

TEST(PlatformStream, ShortReadsEndTheStreamAndSeekingIsRefused)
{
  TMemStream source;
  Fill(source, "abc");
  TPlatformStream adapter(source);
  std::istream in(&adapter);
  char buffer[5];
  in.read(buffer, 5);
  EXPECT_EQ(in.gcount(), 3);
  EXPECT_TRUE(in.eof());

  // The short read left eofbit and failbit set, and seekg does nothing on a failed stream. With
  // badbit in the mask the adapter's exception is rethrown; otherwise the stream would swallow it
  // and only set the bit.
  in.clear();
  in.exceptions(std::ios::badbit);
  EXPECT_EQ(MessageOf<EStreamError>([&] { in.seekg(0); }), "Seeking not supported");
}

TEST(PlatformStream, WritesAndErrorsOfTheWrappedStreamPassThrough)
{
  char block[4];
  TMemBlockStream target(block, 4);
  TPlatformStream adapter(target);
  std::ostream out(&adapter);
  out << "ab";
  out.put('c');
  EXPECT_EQ(std::string(block, 3), "abc");
  out.exceptions(std::ios::badbit);
  // Three of the four bytes are used, so this text cannot fit.
  EXPECT_EQ(MessageOf<EInOutError>([&] { out << "too long"; }), "Error writing to stream - TMemBlockStream");
}

TEST(SeekablePlatformStream, SeekOriginsAndPeekedBytes)
{
  TMemStream source;
  Fill(source, "0123456789");
  {
    TSeekablePlatformStream adapter(source);
    std::iostream io(&adapter);
    struct Case { std::streamoff offset; std::ios::seekdir origin; int expected; };
    // The cases depend on their order, as each cur offset starts where the previous case ended: 3,
    // 3+2=5, 10-1=9, 9-4=5.
    const Case cases[] = {{3, std::ios::beg, 3}, {2, std::ios::cur, 5}, {-1, std::ios::end, 9}, {-4, std::ios::cur, 5}};
    for (const auto& c : cases) {
      io.seekg(c.offset, c.origin);
      EXPECT_EQ(io.tellg(), c.expected);
      EXPECT_EQ(io.peek(), '0' + c.expected);  // the peeked byte does not count as read
    }
    EXPECT_EQ(io.tellg(), 5);
    // Reading and writing share one position: a and b land on 1 and 2, the peek sees index 3, c
    // overwrites that index, and get returns index 4.
    io.seekp(1);
    io.write("ab", 2);
    EXPECT_EQ(io.peek(), '3');
    io.write("c", 1);  // written where the reader stands, not behind the peeked byte
    EXPECT_EQ(io.get(), '4');
    EXPECT_EQ(io.peek(), '5');
  }
  EXPECT_EQ(source.GetPosition(), 5);  // the peeked byte went back at destruction
  source.Seek(0);
  EXPECT_EQ(Rest(source), "0abc456789");
}

TEST(SeekablePlatformStream, SetSize)
{
  struct Case { int64_t position, newSize; int64_t size, positionAfter; };
  const Case cases[] = {
    {2, 5, 5, 2},   // shrink, position inside
    {8, 5, 5, 5},   // shrink, position was past the new end
    {3, 10, 10, 3}, // the same size: nothing changes
  };
  for (const auto& c : cases) {
    TMemStream source;
    Fill(source, "0123456789");
    source.Seek(c.position);
    TSeekablePlatformStream adapter(source);
    adapter.SetSize(c.newSize);
    EXPECT_EQ(source.GetSize(), c.size) << c.newSize;
    EXPECT_EQ(source.GetPosition(), c.positionAfter) << c.newSize;
  }
}

TEST(PlatformFilterStream, OverAStringBuffer)
{
  std::stringbuf buffer("hello world");
  TPlatformFilterStream stream(buffer);
  EXPECT_TRUE(stream.CanRead && stream.CanWrite);
  EXPECT_EQ(stream.GetSize(), 11);
  stream.Seek(6);
  EXPECT_EQ(stream.Available(), 5);
  EXPECT_EQ(Rest(stream), "world");
  char c;
  EXPECT_THROW(stream.Read(&c, 1), EInOutError);
  stream.SetStrict(false);
  EXPECT_EQ(stream.Read(&c, 1), 0);

  stream.Seek(0);
  stream.Write("J", 1);
  EXPECT_EQ(buffer.str(), "Jello world");
  EXPECT_THROW(stream.Seek(50), EInOutError);
  EXPECT_THROW(stream.Truncate(), EStreamError);

  // A std::streambuf has no operation for shortening it, so Truncate needs this callback, which
  // receives the current position as the new size.
  int64_t resizedTo = -1;
  TPlatformFilterStream resizable(buffer, [&](int64_t size) { resizedTo = size; });
  resizable.Seek(4);
  resizable.Truncate();
  EXPECT_EQ(resizedTo, 4);
}

} // namespace
} // namespace vt
