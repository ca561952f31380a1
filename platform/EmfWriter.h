// Building enhanced metafile records: little-endian fields appended to a record that Begin opens and End
// closes, padding it to whole 32-bit words and filling in its size. At names the offset (emf::emr in
// EmfFormat.h) where the next field goes, so that what the recorder writes lies where the player reads it.
#pragma once

#include "platform/Canvas.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace vt {

class TEmfWriter {
public:
  void Begin(uint32_t type);
  void End();
  // Checks that the next field starts at offset in the open record; a mismatch is a fault of the caller.
  TEmfWriter& At(size_t offset);

  void U8(uint8_t value) { bytes_.push_back(value); }
  void U16(uint16_t value);
  void U32(uint32_t value);
  void I32(int32_t value) { U32(static_cast<uint32_t>(value)); }
  void F32(float value);
  void Point(TPoint p) { I32(p.X), I32(p.Y); }
  void Rect(const TRect& r) { I32(r.Left), I32(r.Top), I32(r.Right), I32(r.Bottom); }
  void XForm(const TXForm& t);
  void Bytes(std::span<const uint8_t> bytes) { bytes_.insert(bytes_.end(), bytes.begin(), bytes.end()); }
  // UTF-16 code units, then zero units up to count when the text is shorter.
  void Utf16(std::u16string_view text, size_t count);

  // Bytes written into the open record so far.
  uint32_t RecordBytes() const { return static_cast<uint32_t>(bytes_.size() - start_); }
  uint32_t Records() const { return records_; }
  const std::vector<uint8_t>& Data() const { return bytes_; }

private:
  std::vector<uint8_t> bytes_;
  size_t start_ = 0;
  uint32_t records_ = 0;
};

} // namespace vt
