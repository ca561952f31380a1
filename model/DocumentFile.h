// The framing shared by the document file (".vtl") and the template palette file (".vtp"): a 6-byte header
// (signature length 3, three signature letters, uint16 file version) followed by a DEFLATE-compressed body.
#pragma once

#include "foundation/Streams.h"

#include <functional>
#include <string_view>

namespace vt {

inline constexpr std::string_view DocumentSignature = "VTl";
inline constexpr std::string_view PaletteSignature = "VTp";
constexpr int FileHeaderSize = 6;

// Writes the header with the current file version.
void WriteFileHeader(TBaseStream& stream, std::string_view signature);

// Reads the header and returns the file version. A different signature raises invalidMessage (a
// plain exception); a version above the current one raises "File from later program version".
int ReadFileHeader(TBaseStream& stream, std::string_view signature, std::string_view invalidMessage);

// The whole file: the header, then writeBody's bytes through the compressor, which is finished (its last
// block written, where a failure can still be reported) before this returns.
void WriteCompressedFile(TBaseStream& stream, std::string_view signature,
                         const std::function<void(TBaseStream& body)>& writeBody);

// Reads the header, then lets readBody read the decompressed body with the file's version; returns the
// version. A body that decodes to more than the document limit (InputLimits.h) raises "Document too large
// (limit %s MB)" as soon as the reading passes it. The body comes through a read buffer, which turns the records' field-by-field reads into large
// reads from the decompressor and lets the fields be taken from its window inline.
int ReadCompressedFile(TBaseStream& stream, std::string_view signature, std::string_view invalidMessage,
                       const std::function<void(TBaseStream& body, int version)>& readBody);

} // namespace vt
