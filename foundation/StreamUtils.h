// Little-endian values and the length-prefixed string encodings used by every stored record,
// and the persistence base class TStreamClass.
#pragma once

#include "foundation/MemUtils.h"
#include "foundation/Streams.h"

#include <cstdint>
#include <bit>
#include <cstring>
#include <string>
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
  stream.Read(&value, sizeof(T));
  return value;
}

// int32 length, then the bytes.
void WriteLongString(const std::string& s, TBaseStream& stream);
// uint16 length, then the bytes; a longer string is stored as its first 65535 bytes.
void WriteShortString(const std::string& s, TBaseStream& stream);
std::string ReadLongString(TBaseStream& stream);
std::string ReadShortString(TBaseStream& stream);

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
