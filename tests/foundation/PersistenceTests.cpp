// The string encodings, TAssignObject's fallbacks and TStreamClass's file wrappers.
#include "foundation/Errors.h"
#include "foundation/FileStream.h"
#include "foundation/StreamUtils.h"
#include "tests/foundation/StreamTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace vt {
namespace {

using test::Fill;
using test::MessageOf;
using test::Pattern;
using test::Rest;
using test::TRecordingStream;

std::string Bytes(std::initializer_list<unsigned char> bytes)
{
  return std::string(bytes.begin(), bytes.end());
}

TEST(StringEncodings, RoundTripsAndStoredForm)
{
  struct Case { std::string text; bool shortForm; std::string header; size_t stored; };
  const Case cases[] = {
    {"", false, Bytes({0, 0, 0, 0}), 0},
    {"abc", false, Bytes({3, 0, 0, 0}), 3},
    {Pattern(70000), false, Bytes({0x70, 0x11, 0x01, 0x00}), 70000},
    {"", true, Bytes({0, 0}), 0},
    {"abc", true, Bytes({3, 0}), 3},
    {Pattern(65535), true, Bytes({0xFF, 0xFF}), 65535},
    {Pattern(70000), true, Bytes({0xFF, 0xFF}), 65535},  // stored as its first 65535 bytes
  };
  for (const auto& c : cases) {
    TMemStream stream;
    c.shortForm ? WriteShortString(c.text, stream) : WriteLongString(c.text, stream);
    EXPECT_EQ(stream.GetSize(), static_cast<int64_t>(c.header.size() + c.stored));
    stream.Seek(0);
    std::string header(c.header.size(), '\0');
    stream.Read(header.data(), static_cast<int64_t>(header.size()));
    EXPECT_EQ(header, c.header);
    stream.Seek(0);
    EXPECT_EQ(c.shortForm ? ReadShortString(stream) : ReadLongString(stream), c.text.substr(0, c.stored));
    EXPECT_TRUE(stream.EndOfStream());
  }
}

TEST(StringEncodings, TruncatedLengthGivesAnEmptyStringUnlessStrict)
{
  struct Case { std::string bytes; bool shortForm; };
  const Case cases[] = {{"", false}, {Bytes({5}), false}, {Bytes({5, 0, 0}), false}, {"", true}, {Bytes({5}), true}};
  for (const auto& c : cases) {
    const auto read = [&](TBaseStream& stream) { return c.shortForm ? ReadShortString(stream) : ReadLongString(stream); };
    TMemStream stream;
    Fill(stream, c.bytes);
    stream.SetStrict(false);
    EXPECT_EQ(read(stream), "") << c.bytes.size() << " bytes";
    stream.Seek(0);
    stream.SetStrict(true);
    EXPECT_THROW(read(stream), EInOutError) << c.bytes.size() << " bytes";
  }
}

// A length field of about 2 GiB over a stream of a few bytes must fail with the stream's short-read error
// without the string ever being sized to the stored length.
TEST(StringEncodings, CorruptLengthsAreNeverAllocated)
{
  TRecordingStream stream;
  Fill(stream, Bytes({0xF0, 0xFF, 0xFF, 0x7F}) + "only a few bytes");
  EXPECT_EQ(MessageOf<EInOutError>([&] { ReadLongString(stream); }), "Error reading from stream - TMemStream");
  EXPECT_LE(stream.LargestRead(), 0x10000);

  stream.Seek(0);
  stream.SetStrict(false);
  EXPECT_EQ(ReadLongString(stream), "only a few bytes");  // a non-strict stream gives what arrived

  TMemStream negative;
  Fill(negative, Bytes({0xFF, 0xFF, 0xFF, 0xFF}) + "x");
  EXPECT_EQ(MessageOf<EInOutError>([&] { ReadLongString(negative); }), "Corrupt data: negative length");
}

// Long strings larger than the first read step arrive in growing steps and come out whole.
TEST(StringEncodings, LongStringsLargerThanOneStep)
{
  const std::string text = Pattern(300000);
  TRecordingStream stream;
  WriteLongString(text, stream);
  stream.Seek(0);
  EXPECT_EQ(ReadLongString(stream), text);
  EXPECT_EQ(stream.Reads, (std::vector<int64_t>{4, 0x10000, 0x10000, 0x20000, 300000 - 0x40000}));
}

class TNamed : public TAssignObject {
public:
  const char* ClassName() const override { return "TNamed"; }
};
class TOther : public TAssignObject {
public:
  const char* ClassName() const override { return "TOther"; }
};
// Knows how to put itself onto a TNamed, through AssignTo only.
class TConvertible : public TAssignObject {
public:
  mutable int assignedTo = 0;
  void AssignTo(TAssignObject& dest) const override
  {
    if (dynamic_cast<TNamed*>(&dest))
      ++assignedTo;
    else
      TAssignObject::AssignTo(dest);
  }
  const char* ClassName() const override { return "TConvertible"; }
};

TEST(AssignObject, FallbacksExchangeOnceThenFail)
{
  TNamed named;
  TOther other;
  TConvertible convertible;
  struct Case { TAssignObject* dest; const TAssignObject* source; bool viaAssignTo; const char* error; };
  const Case cases[] = {
    {&named, &other, false, "Cannot assign TOther to TNamed"},
    {&named, &other, true, "Cannot assign TOther to TNamed"},
    {&other, &convertible, false, "Cannot assign TConvertible to TOther"},
    {&named, &convertible, false, nullptr},  // TConvertible does it
    {&named, &convertible, true, nullptr},
  };
  for (const auto& c : cases) {
    const auto assign = [&] { c.viaAssignTo ? c.source->AssignTo(*c.dest) : c.dest->Assign(*c.source); };
    EXPECT_EQ(MessageOf<Exception>(assign), c.error ? c.error : "") << c.source->ClassName() << " to " << c.dest->ClassName();
  }
  EXPECT_EQ(convertible.assignedTo, 2);
}

// Stores one long string; can be told to fail half way through saving.
class TNote : public TStreamClass {
public:
  std::string Text;
  bool FailWhileSaving = false;
  void SaveToStream(TBaseStream& stream) override
  {
    WriteLongString(Text, stream);
    if (FailWhileSaving) throw Exception("disk on fire");
  }
  void LoadFromStream(TBaseStream& stream) override { Text = ReadLongString(stream); }
};

TEST(StreamClass, FilesAreReleasedOnEveryPath)
{
  const std::string path =
    (std::filesystem::temp_directory_path() / ("vt-note-" + std::to_string(::getpid()))).string();
  TNote note;
  note.Text = Pattern(100000);
  note.SaveToFile(path);
  TNote loaded;
  loaded.LoadFromFile(path);
  EXPECT_EQ(loaded.Text, note.Text);

  // The chain is released (the leak checker would see a lost buffer or descriptor) and the error passes.
  note.FailWhileSaving = true;
  EXPECT_THROW(note.SaveToFile(path), Exception);
  std::filesystem::remove(path);
  EXPECT_THROW(loaded.LoadFromFile(path), EInOutError);
}

} // namespace
} // namespace vt
