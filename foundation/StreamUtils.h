// Little-endian values and the length-prefixed string encodings used by every stored record,
// and the persistence base class TStreamClass.
#pragma once

#include "foundation/MemUtils.h"
#include "foundation/PooledString.h"
#include "foundation/Streams.h"

#include <array>
#include <cstdint>
#include <bit>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

namespace vt {

// Writes an arithmetic value in little-endian byte order (the order of every stored format).
template <class T>
void WriteValue(TBaseStream& stream, T value)
{
  static_assert(std::is_arithmetic_v<T>);
  static_assert(std::endian::native == std::endian::little, "stored data is little-endian");
  stream.Write(&value, sizeof(T));
}

// Reads an arithmetic value in little-endian byte order; a strict stream raises on a short read.
template <class T>
T ReadValue(TBaseStream& stream)
{
  static_assert(std::is_arithmetic_v<T>);
  T value{};
  stream.ReadSmall(&value, sizeof(T));
  return value;
}

// Reads consecutive arithmetic fields in one transfer, each as ReadValue reads it: a record read field by
// field would check the read window once per field.
template <class... T>
std::tuple<T...> ReadValues(TBaseStream& stream)
{
  static_assert((std::is_arithmetic_v<T> && ...));
  constexpr size_t size = (sizeof(T) + ...);
  const std::byte* bytes = stream.TakeFromWindow(size);
  std::array<std::byte, size> arrived{};
  if (!bytes) {
    stream.Read(arrived.data(), size);
    bytes = arrived.data();
  }
  std::tuple<T...> values;
  size_t offset = 0;
  std::apply(
      [&](auto&... value) { ((std::memcpy(&value, bytes + offset, sizeof value), offset += sizeof value), ...); },
      values);
  return values;
}

// int32 length, then the bytes.
void WriteLongString(std::string_view s, TBaseStream& stream);
// uint16 length, then the bytes; a longer string is stored as its first 65535 bytes.
void WriteShortString(std::string_view s, TBaseStream& stream);
// The length is read first; a stream that ends inside it gives an empty string (a strict stream raises).
// The bytes are read in growing steps, so a corrupt length costs no more memory than the stream holds: a
// strict stream raises its short-read error, a non-strict one gives the bytes that arrived. A negative long
// string length raises EInOutError "Corrupt data: negative length".
std::string ReadLongString(TBaseStream& stream);
std::string ReadShortString(TBaseStream& stream);
// The same, read into s in place of a new string, so a record field keeps its storage and a short string is
// not copied twice. After an error s holds an unspecified value.
void ReadLongString(TBaseStream& stream, std::string& s);
void ReadShortString(TBaseStream& stream, std::string& s);
void ReadLongString(TBaseStream& stream, TPooledString& s);

// Reads total bytes into storage that grows only as bytes arrive: resize(n) makes room for at least n bytes
// and returns the start of the storage. Each step asks for at most max(64 KiB, bytes read so far), so no
// length read from a stream is ever allocated before the stream has delivered most of it. Returns the bytes
// read; fewer than total only from a non-strict stream. The stream is told of total first (ExpectToRead), so
// one that counts against a budget refuses a length beyond it at once.
int64_t ReadGrowing(TBaseStream& stream, int64_t total, const std::function<std::byte*(int64_t)>& resize);

// Raises EInOutError "Corrupt data: negative length" for a length or count field below zero.
[[noreturn]] void RaiseCorruptLength();

class TStreamClass : public TAssignObject {
public:
  virtual void SaveToStream(TBaseStream& stream) {}
  virtual void LoadFromStream(TBaseStream& stream) {}
  virtual void ReadFromStream(TBaseStream& stream) { LoadFromStream(stream); }
  virtual void SaveToFile(const std::string& fileName);
  virtual void LoadFromFile(const std::string& fileName);
  const char* ClassName() const override { return "TStreamClass"; }
};

} // namespace vt
