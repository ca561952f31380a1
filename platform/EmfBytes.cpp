/*
 * Converts metafile text between UTF-16 and Windows-1252 and words the error for a broken record.
 * The two conversions mirror each other for symbol characters, while TRecordBytes::Utf16 extracts
 * the text from a record under its bounds checks.
 */
#include "platform/EmfBytes.h"

#include "foundation/CodePage.h"
#include "foundation/TextFormat.h"

namespace vt {
namespace {

// The private-use characters at 0xF020..0xF0FF stand for the bytes of a symbol font; a half of a
// surrogate pair is no character and has no byte.
char Cp1252Byte(char16_t unit)
{
  if (unit >= 0xF020 && unit <= 0xF0FF) return static_cast<char>(unit & 0xFF);
  return UnicodeToCp1252(unit);
}

} // namespace

EMetafileError DamagedRecord(uint32_t index, uint32_t type, size_t offset, const std::string& what)
{
  return EMetafileError(FormatText(LookupString("Damaged metafile: record %s (type %s) at byte %s: %s"),
                                   {std::to_string(index), std::to_string(type), std::to_string(offset),
                                    LookupString(what)}));
}

std::string Cp1252FromUtf16(std::u16string_view text)
{
  std::string bytes;
  bytes.reserve(text.size());
  for (char16_t unit : text) bytes.push_back(Cp1252Byte(unit));
  return bytes;
}

std::u16string Utf16FromCp1252(std::string_view bytes, bool symbolFont)
{
  std::u16string text;
  text.reserve(bytes.size());
  for (unsigned char byte : bytes) {
    // Byte 0x41 becomes 0xF041, which Cp1252Byte turns back into 0x41; control bytes below 0x20 go
    // through the code page even for a symbol font.
    const bool symbol = symbolFont && byte >= 0x20;
    text.push_back(symbol ? char16_t(0xF000 | byte) : char16_t(Cp1252ToUnicode(byte)));
  }
  return text;
}

std::u16string TRecordBytes::Utf16(size_t offset, size_t count, bool stopAtNull) const
{
  // Tested before doubling, since a huge count times 2 could wrap to a small number and pass the
  // check in Sub.
  if (count > Size()) throw EMetafileError("record too short");
  const std::span<const uint8_t> raw = Sub(offset, count * 2);
  std::u16string text;
  text.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    const char16_t unit = char16_t(raw[2 * i] | raw[2 * i + 1] << 8);
    // All count units must lie inside the record, even when a null ends the text earlier.
    if (stopAtNull && unit == 0) break;
    text.push_back(unit);
  }
  return text;
}

} // namespace vt
