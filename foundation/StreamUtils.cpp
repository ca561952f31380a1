#include "foundation/StreamUtils.h"

#include "foundation/FileStream.h"
#include "foundation/TextFormat.h"

#include <algorithm>
#include <limits>

namespace vt {

namespace {

constexpr int64_t FirstReadStep = 0x10000;

// Reads a little-endian length field; a stream that ends inside it gives 0.
template <class T>
int64_t ReadLength(TBaseStream& stream)
{
  T length{};
  if (stream.ReadSmall(&length, sizeof length) < static_cast<int64_t>(sizeof length)) return 0;
  return length;
}

template <class String>
void ReadStringBytes(TBaseStream& stream, int64_t length, String& s)
{
  if (length < 0) RaiseCorruptLength();
  // Bytes the read window holds exist already, so they are copied straight into a string of their size.
  if (const std::byte* bytes = stream.TakeFromWindow(static_cast<size_t>(length))) {
    s.assign(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length));
    return;
  }
  // Lengths up to the first step cannot make a large allocation, so they are read in one go.
  if (length <= FirstReadStep) {
    s.assign(static_cast<size_t>(length), '\0');
    s.resize(static_cast<size_t>(std::max<int64_t>(stream.Read(s.data(), length), 0)));
    return;
  }
  s.clear();
  const int64_t got = ReadGrowing(stream, length, [&s](int64_t size) {
    s.resize(static_cast<size_t>(size));
    return reinterpret_cast<std::byte*>(s.data());
  });
  s.resize(static_cast<size_t>(got));
}

} // namespace

void RaiseCorruptLength()
{
  RaiseInOutError("Corrupt data: negative length");
}

int64_t ReadGrowing(TBaseStream& stream, int64_t total, const std::function<std::byte*(int64_t)>& resize)
{
  stream.ExpectToRead(total);
  int64_t done = 0;
  while (done < total) {
    const int64_t step = std::min(total - done, std::max(FirstReadStep, done));
    std::byte* storage = resize(done + step);
    const int64_t got = std::max<int64_t>(stream.Read(storage + done, step), 0);
    done += got;
    if (got < step) break;
  }
  return done;
}

void WriteLongString(std::string_view s, TBaseStream& stream)
{
  // A longer length would be stored wrapped round and the record after it read from the wrong place.
  if (s.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
    RaiseInOutError("String too long to store (%s bytes)", {std::to_string(s.size())});
  WriteValue<int32_t>(stream, static_cast<int32_t>(s.size()));
  stream.Write(s.data(), static_cast<int64_t>(s.size()));
}

void WriteShortString(std::string_view s, TBaseStream& stream)
{
  const auto length = static_cast<uint16_t>(std::min<size_t>(s.size(), 0xFFFF));
  WriteValue<uint16_t>(stream, length);
  stream.Write(s.data(), length);
}

void ReadLongString(TBaseStream& stream, std::string& s)
{
  ReadStringBytes(stream, ReadLength<int32_t>(stream), s);
}

void ReadShortString(TBaseStream& stream, std::string& s)
{
  ReadStringBytes(stream, ReadLength<uint16_t>(stream), s);
}

void ReadLongString(TBaseStream& stream, TPooledString& s)
{
  ReadStringBytes(stream, ReadLength<int32_t>(stream), s);
}

std::string ReadLongString(TBaseStream& stream)
{
  std::string s;
  ReadLongString(stream, s);
  return s;
}

std::string ReadShortString(TBaseStream& stream)
{
  std::string s;
  ReadShortString(stream, s);
  return s;
}

void TStreamClass::SaveToFile(const std::string& fileName)
{
  auto stream = OpenBufferedFile(fileName, true);
  SaveToStream(*stream);
  stream->Flush();  // the buffer's last bytes reach the file here, where a failure can still be reported
}

void TStreamClass::LoadFromFile(const std::string& fileName)
{
  auto stream = OpenBufferedFile(fileName, false);
  LoadFromStream(*stream);
}

} // namespace vt
