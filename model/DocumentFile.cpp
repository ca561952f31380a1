/*
 * Frames a body with a short plain header and passes the body itself through DEFLATE. Writing puts
 * the header on the raw stream and then hands the caller a compressor over that same stream;
 * reading checks the header before it sets up a decompressor. The caller's function sees only body
 * bytes, and on reading it also gets the version, which decides the fields it may expect.
 */
#include "model/DocumentFile.h"

#include "foundation/BufferedStream.h"
#include "foundation/DecodedLimitStream.h"
#include "foundation/Deflate.h"
#include "foundation/Errors.h"
#include "foundation/InputLimits.h"
#include "foundation/StreamUtils.h"
#include "foundation/TextFormat.h"
#include "model/FileVersions.h"

#include <array>

namespace vt {

void WriteFileHeader(TBaseStream& stream, std::string_view signature)
{
  WriteValue<uint8_t>(stream, static_cast<uint8_t>(signature.size()));
  stream.Write(signature.data(), static_cast<int64_t>(signature.size()));
  WriteValue<uint16_t>(stream, CurrentFileVersion);
}

int ReadFileHeader(TBaseStream& stream, std::string_view signature, std::string_view invalidMessage)
{
  std::array<char, FileHeaderSize> header{};
  stream.Read(header.data(), FileHeaderSize);
  if (static_cast<uint8_t>(header[0]) != signature.size() || std::string_view(&header[1], 3) != signature)
    throw Exception(LookupString(invalidMessage));
  // The low byte comes first, so the bytes 0x13 0x00 give 19. The casts keep a char of 0x80 or
  // more from being sign-extended.
  const int version = static_cast<uint8_t>(header[4]) | static_cast<uint8_t>(header[5]) << 8;
  if (version > CurrentFileVersion) throw Exception(LookupString("File from later program version"));
  return version;
}

void WriteCompressedFile(TBaseStream& stream, std::string_view signature,
                         const std::function<void(TBaseStream& body)>& writeBody)
{
  WriteFileHeader(stream, signature);
  TDeflateStream compressor(&stream, TDeflateStream::Compress);
  writeBody(compressor);
  compressor.Finish();
}

int ReadCompressedFile(TBaseStream& stream, std::string_view signature, std::string_view invalidMessage,
                       const std::function<void(TBaseStream& body, int version)>& readBody)
{
  const int version = ReadFileHeader(stream, signature, invalidMessage);
  // Each stream reads from the one declared before it. They are destroyed in reverse order, so
  // none outlives its source.
  TDeflateStream decompressor(&stream, TDeflateStream::Decompress);
  TDecodedLimitStream limited(&decompressor, DocumentLimit());
  TBufferedStream buffered(&limited, -1, 0);
  readBody(buffered, version);
  return version;
}

} // namespace vt
