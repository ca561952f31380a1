/*
 * Puts document files together from single fields. The writers append to one vector and return the
 * object, so chained calls stand in byte order, and wider integers are built from narrower ones.
 * DocumentFileBytes sets an uncompressed header before the body that Deflated has compressed in
 * memory.
 */
#include "tests/support/DocumentBytes.h"

#include "foundation/Deflate.h"
#include "foundation/MemStream.h"

namespace vt::test {

TBytes& TBytes::U8(uint8_t v)
{
  bytes.push_back(v);
  return *this;
}

TBytes& TBytes::U16(uint16_t v)
{
  return U8(uint8_t(v)).U8(uint8_t(v >> 8));
}

TBytes& TBytes::I32(int32_t v)
{
  // Shifting the unsigned value keeps the bit pattern: -2 is written as FE FF FF FF.
  const auto u = static_cast<uint32_t>(v);
  return U16(uint16_t(u)).U16(uint16_t(u >> 16));
}

TBytes& TBytes::Short(std::string_view s)
{
  return U16(static_cast<uint16_t>(s.size())).Raw(s);
}

TBytes& TBytes::Long(std::string_view s)
{
  return I32(static_cast<int32_t>(s.size())).Raw(s);
}

TBytes& TBytes::Raw(std::string_view s)
{
  bytes.insert(bytes.end(), s.begin(), s.end());
  return *this;
}

TBytes& TBytes::Append(const TBytes& other)
{
  bytes.insert(bytes.end(), other.bytes.begin(), other.bytes.end());
  return *this;
}

std::vector<uint8_t> Deflated(const std::vector<uint8_t>& bytes)
{
  TMemStream memory;
  {
    TDeflateStream compressor(&memory, TDeflateStream::Compress);
    compressor.Write(bytes.data(), static_cast<int64_t>(bytes.size()));
    // The compressed data has to be complete before the memory stream is measured below.
    compressor.Finish();
  }
  std::vector<uint8_t> out(static_cast<size_t>(memory.GetSize()));
  // Writing left the position at the end, so reading starts with a rewind.
  memory.Seek(0);
  memory.Read(out.data(), static_cast<int64_t>(out.size()));
  return out;
}

std::vector<uint8_t> DocumentFileBytes(const TBytes& body, int version, std::string_view signature)
{
  TBytes header;
  // "VTl" with version 5 gives 03 56 54 6C 05 00.
  header.U8(static_cast<uint8_t>(signature.size())).Raw(signature).U16(static_cast<uint16_t>(version));
  std::vector<uint8_t> file = header.Data();
  const std::vector<uint8_t> compressed = Deflated(body.Data());
  file.insert(file.end(), compressed.begin(), compressed.end());
  return file;
}

} // namespace vt::test
