// The inline readers over a read window: values and strings taken from a buffer or a memory block must
// leave the stream exactly where a Read would, and a read the window cannot serve in full must behave as
// Read does (refills, short reads, strictness and their errors).
#include "foundation/BufferedStream.h"
#include "foundation/Errors.h"
#include "foundation/MemStream.h"
#include "foundation/StreamUtils.h"
#include "tests/foundation/StreamTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace vt {
namespace {

using test::Fill;
using test::MessageOf;
using test::Pattern;
using test::TRecordingStream;

std::string Bytes(std::initializer_list<uint8_t> bytes)
{
  return std::string(bytes.begin(), bytes.end());
}

TEST(ReadWindow, ValuesAcrossTheEndOfTheBufferRefillAsReadWould)
{
  TRecordingStream source;
  Fill(source, Bytes({1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 0x34, 0x12}));
  TBufferedStream buffered(&source, 6, 0);
  EXPECT_EQ(ReadValue<int32_t>(buffered), 1);  // fills the buffer with 6 bytes
  EXPECT_EQ(buffered.Available(), 10);
  EXPECT_EQ(ReadValue<int32_t>(buffered), 2);  // 2 from the window, 2 after a refill
  EXPECT_EQ(ReadValue<int32_t>(buffered), 3);  // the rest of the window
  EXPECT_EQ(buffered.Available(), 2);
  EXPECT_EQ(ReadValue<uint16_t>(buffered), 0x1234);  // the last refill delivers only 2 bytes
  EXPECT_EQ(source.Reads, (std::vector<int64_t>{6, 6, 6}));
  EXPECT_TRUE(buffered.EndOfStream());
}

TEST(ReadWindow, ShortValuesAtTheEndFollowTheStreamsStrictness)
{
  TMemStream source;
  Fill(source, Bytes({0xAA, 0xBB, 0xCC}));
  TBufferedStream buffered(&source, 16, 0);
  EXPECT_EQ(ReadValue<uint8_t>(buffered), 0xAA);
  EXPECT_EQ(MessageOf<EInOutError>([&] { ReadValue<int32_t>(buffered); }), "Read less than expected");

  const std::string block = Bytes({0x11, 0x22, 0x33});
  TMemBlockStream memory(block.data(), static_cast<int64_t>(block.size()));
  EXPECT_EQ(MessageOf<EInOutError>([&] { ReadValue<int32_t>(memory); }), "Error reading from stream - TMemBlockStream");
  memory.Seek(0);
  memory.SetStrict(false);
  EXPECT_EQ(ReadValue<uint32_t>(memory), 0x332211u);  // the bytes there were, the rest zero
  EXPECT_EQ(memory.GetPosition(), 3);
}

TEST(ReadWindow, RunsOfValuesReadAsTheirFieldsWouldOneByOne)
{
  const std::string bytes = Bytes({0xFE, 0x78, 0x56, 0x34, 0x12, 0xCD, 0xAB});
  TMemBlockStream memory(bytes.data(), static_cast<int64_t>(bytes.size()));
  EXPECT_EQ((ReadValues<int8_t, uint32_t, uint16_t>(memory)),
            std::make_tuple(int8_t(-2), 0x12345678u, uint16_t(0xABCD)));
  EXPECT_EQ(memory.GetPosition(), 7);

  // The run starts 2 bytes before the end of the buffer, so it is served by Read and a refill.
  TRecordingStream source;
  Fill(source, bytes);
  TBufferedStream buffered(&source, 4, 0);
  EXPECT_EQ(ReadValue<uint16_t>(buffered), 0x78FE);
  EXPECT_EQ((ReadValues<uint16_t, uint8_t, uint16_t>(buffered)),
            std::make_tuple(uint16_t(0x3456), uint8_t(0x12), uint16_t(0xABCD)));
  EXPECT_TRUE(buffered.EndOfStream());

  // Short at the end: a strict stream raises, a lenient one gives the bytes there were and zeros after them.
  memory.Seek(3);
  EXPECT_EQ(MessageOf<EInOutError>([&] { ReadValues<uint16_t, uint32_t>(memory); }),
            "Error reading from stream - TMemBlockStream");
  memory.Seek(3);
  memory.SetStrict(false);
  EXPECT_EQ((ReadValues<uint16_t, uint32_t>(memory)), std::make_tuple(uint16_t(0x1234), 0xABCDu));
  EXPECT_EQ(memory.GetPosition(), 7);
}

TEST(ReadWindow, MemoryBlockPositionStaysInStepWithWritesSeeksAndTruncation)
{
  char block[8] = {1, 0, 2, 0, 0, 0, 0, 0};
  TMemBlockStream stream(block, sizeof block);
  EXPECT_EQ(ReadValue<uint16_t>(stream), 1);
  EXPECT_EQ(stream.GetPosition(), 2);
  EXPECT_EQ(ReadValue<uint8_t>(stream), 2);
  WriteValue<uint16_t>(stream, 0x0605);  // lands after the bytes taken from the window
  EXPECT_EQ(stream.GetPosition(), 5);
  stream.Seek(3);
  EXPECT_EQ(ReadValue<uint16_t>(stream), 0x0605);
  stream.Truncate();
  EXPECT_EQ(stream.GetSize(), 5);
  EXPECT_EQ(MessageOf<EInOutError>([&] { ReadValue<uint8_t>(stream); }), "Error reading from stream - TMemBlockStream");
}

TEST(ReadWindow, StringsInsideAndAcrossTheBuffer)
{
  const std::string text = Pattern(40);
  TMemStream source;
  WriteShortString("first", source);
  WriteLongString(text, source);
  WriteShortString("", source);
  source.Seek(0);
  TBufferedStream buffered(&source, 16, 0);
  std::string s = "a longer value than the one that replaces it";
  ReadShortString(buffered, s);  // length and bytes in the window
  EXPECT_EQ(s, "first");
  ReadLongString(buffered, s);  // the length in the window, the bytes beyond it
  EXPECT_EQ(s, text);
  ReadShortString(buffered, s);
  EXPECT_EQ(s, "");
  EXPECT_TRUE(buffered.EndOfStream());
}

TEST(ReadWindow, CorruptStringLengthsInTheWindow)
{
  const std::string negative = Bytes({0xFF, 0xFF, 0xFF, 0xFF}) + "x";
  TMemBlockStream corrupt(negative.data(), static_cast<int64_t>(negative.size()));
  EXPECT_EQ(MessageOf<EInOutError>([&] { ReadLongString(corrupt); }), "Corrupt data: negative length");

  const std::string tooLong = Bytes({0xF0, 0xFF, 0xFF, 0x7F}) + "only a few bytes";
  TMemBlockStream stream(tooLong.data(), static_cast<int64_t>(tooLong.size()));
  EXPECT_EQ(MessageOf<EInOutError>([&] { ReadLongString(stream); }), "Error reading from stream - TMemBlockStream");
  stream.Seek(0);
  stream.SetStrict(false);
  std::string s;
  ReadLongString(stream, s);
  EXPECT_EQ(s, "only a few bytes");
  EXPECT_LE(s.capacity(), 0x10000u);  // sized by the bytes that arrived, never by the stored length
}

} // namespace
} // namespace vt
