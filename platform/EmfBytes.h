// Reading the fields of one metafile record. Every read is checked against the record's own bytes, which
// the players have already checked against the file, so that no field of a damaged or hostile record can
// reach outside the data it came with. A read past the record raises EMetafileError; the player turns it
// into an error that names the record.
#pragma once

#include "foundation/Errors.h"
#include "platform/Canvas.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

namespace vt {

// Text in records is UTF-16; the canvas takes Windows-1252 bytes. Characters without a byte become '?',
// and the private-use characters U+F020..U+F0FF of symbol fonts become the bytes they stand for (and the
// other way round for the Symbol font).
std::string Cp1252FromUtf16(std::u16string_view text);
std::u16string Utf16FromCp1252(std::string_view bytes, bool symbolFont);

// A metafile the player cannot read: not a metafile, or a record that is structurally broken.
class EMetafileError : public Exception { using Exception::Exception; };
// Playback that ended because the metafile costs more drawing than one playback may do (GdiPainter.h); no
// record is damaged, so the players pass it on as it is.
class EMetafileTooComplex : public EMetafileError { using EMetafileError::EMetafileError; };

// The error that ends playback at a broken record: which record, of which type, where, and what is wrong.
EMetafileError DamagedRecord(uint32_t index, uint32_t type, size_t offset, const std::string& what);

class TRecordBytes {
public:
  explicit TRecordBytes(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  size_t Size() const { return bytes_.size(); }
  bool Has(size_t offset, size_t count) const { return offset <= bytes_.size() && count <= bytes_.size() - offset; }

  uint8_t U8(size_t offset) const { return *At(offset, 1); }
  uint16_t U16(size_t offset) const { return Little<uint16_t>(offset); }
  int16_t I16(size_t offset) const { return static_cast<int16_t>(U16(offset)); }
  uint32_t U32(size_t offset) const { return Little<uint32_t>(offset); }
  int32_t I32(size_t offset) const { return static_cast<int32_t>(U32(offset)); }
  float F32(size_t offset) const { return std::bit_cast<float>(U32(offset)); }
  TPoint Point32(size_t offset) const { return {I32(offset), I32(offset + 4)}; }
  TPoint Point16(size_t offset) const { return {I16(offset), I16(offset + 2)}; }
  // A colour reference, 0x00BBGGRR; its high byte, a flag byte in the formats, is dropped.
  TColor Color(size_t offset) const { return U32(offset) & 0xFFFFFF; }
  TRect Rect32(size_t offset) const { return {I32(offset), I32(offset + 4), I32(offset + 8), I32(offset + 12)}; }

  // count UTF-16 code units from offset, cut at the first 0 when stopAtNull is set.
  std::u16string Utf16(size_t offset, size_t count, bool stopAtNull = false) const;

  // The bytes from offset to the end of the record, none when offset lies beyond it.
  std::span<const uint8_t> From(size_t offset) const { return offset < bytes_.size() ? bytes_.subspan(offset) : std::span<const uint8_t>{}; }

  // count bytes from offset; raises when they are not all inside the record.
  std::span<const uint8_t> Sub(size_t offset, size_t count) const { return {At(offset, count), count}; }

private:
  const uint8_t* At(size_t offset, size_t count) const
  {
    if (!Has(offset, count)) throw EMetafileError("record too short");
    return bytes_.data() + offset;
  }
  template <class T>
  T Little(size_t offset) const
  {
    T value = 0;
    const uint8_t* p = At(offset, sizeof(T));
    for (size_t i = 0; i < sizeof(T); ++i) value = static_cast<T>(value | T(p[i]) << (8 * i));
    return value;
  }

  std::span<const uint8_t> bytes_;
};

} // namespace vt
