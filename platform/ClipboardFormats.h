// The clipboard formats the program exchanges with other programs, by their MIME types.
//
// Copying offers, in this order: the program's own format (the exact objects), SVG and an enhanced
// metafile (the objects as vector pictures) and PNG and BMP (as a picture on white). Pasting takes the
// first format the clipboard lists that is one of ours, a metafile, a picture the image library reads, or
// plain text.
#pragma once

#include <optional>
#include <string_view>

namespace vt {

inline constexpr std::string_view DiagramMimeType = "application/x-vantrel-diagram";
inline constexpr std::string_view SvgMimeType = "image/svg+xml";
inline constexpr std::string_view EmfMimeType = "image/x-emf";
inline constexpr std::string_view PngMimeType = "image/png";
inline constexpr std::string_view BmpMimeType = "image/bmp";

// What a pasted format becomes.
enum class TClipboardKind { Diagram, Metafile, Bitmap, Text };

// The kind of a format that paste takes, or none.
std::optional<TClipboardKind> PastedKindOf(std::string_view mimeType);

// The picture format (a file extension of the image library's registry) that reads a bitmap format:
// "PNG", "BMP", "JPG" or "GIF"; empty for other formats.
std::string_view PictureFormatOf(std::string_view mimeType);

} // namespace vt
