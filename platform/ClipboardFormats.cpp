/*
 * Sorts MIME types into what a paste can take, using fixed tables. PastedKindOf asks
 * PictureFormatOf whether a type is a bitmap, so a new row in PictureTypes extends both. Types are
 * compared exactly, including case and parameters.
 */
#include "platform/ClipboardFormats.h"

#include <array>
#include <utility>

namespace vt {

namespace {

// Enhanced and Windows metafiles go by two names each, the registered one and the older unregistered one.
constexpr std::array<std::string_view, 4> MetafileTypes = {"image/x-emf", "image/emf", "image/x-wmf", "image/wmf"};
constexpr std::array<std::pair<std::string_view, std::string_view>, 4> PictureTypes = {
    {{"image/png", "PNG"}, {"image/bmp", "BMP"}, {"image/jpeg", "JPG"}, {"image/gif", "GIF"}}};
constexpr std::array<std::string_view, 2> TextTypes = {"text/plain", "text/plain;charset=utf-8"};

template <class List>
bool Contains(const List& list, std::string_view type)
{
  for (std::string_view entry : list)
    if (entry == type) return true;
  return false;
}

} // namespace

std::optional<TClipboardKind> PastedKindOf(std::string_view mimeType)
{
  if (mimeType == DiagramMimeType) return TClipboardKind::Diagram;
  if (Contains(MetafileTypes, mimeType)) return TClipboardKind::Metafile;
  if (!PictureFormatOf(mimeType).empty()) return TClipboardKind::Bitmap;
  if (Contains(TextTypes, mimeType)) return TClipboardKind::Text;
  // SVG ends here: it is in none of the tables, so "image/svg+xml" has no paste kind.
  return std::nullopt;
}

std::string_view PictureFormatOf(std::string_view mimeType)
{
  for (const auto& [type, format] : PictureTypes)
    if (type == mimeType) return format;
  return {};
}

} // namespace vt
