// Hand-made document files for the tests: a little-endian byte writer for bodies written field by field,
// and the framing (header plus DEFLATE-compressed body) around them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vt::test {

class TBytes {
public:
  TBytes& U8(uint8_t v);
  TBytes& U16(uint16_t v);
  TBytes& I32(int32_t v);
  // uint16 length, then the bytes.
  TBytes& Short(std::string_view s);
  // int32 length, then the bytes.
  TBytes& Long(std::string_view s);
  TBytes& Raw(std::string_view s);
  TBytes& Append(const TBytes& other);

  const std::vector<uint8_t>& Data() const { return bytes; }

private:
  std::vector<uint8_t> bytes;
};

// The 6-byte header with the given signature and version, then body compressed by our DEFLATE stream.
std::vector<uint8_t> DocumentFileBytes(const TBytes& body, int version, std::string_view signature = "VTl");

// Raw DEFLATE of bytes.
std::vector<uint8_t> Deflated(const std::vector<uint8_t>& bytes);

} // namespace vt::test
