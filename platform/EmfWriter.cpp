/*
 * Appends little-endian fields to one growing buffer in which Begin remembers where the open
 * record starts and End pads it and writes its size back into the second word.
 */
#include "platform/EmfWriter.h"

#include <bit>
#include <cassert>

namespace vt {

void TEmfWriter::Begin(uint32_t type)
{
  start_ = bytes_.size();
  U32(type);
  U32(0); // the size, filled in by End
}

void TEmfWriter::End()
{
  while ((bytes_.size() - start_) % 4 != 0) bytes_.push_back(0);
  // Taken after the padding, which the stored size must include for a reader to step to the next
  // record.
  const uint32_t size = RecordBytes();
  for (int i = 0; i < 4; ++i) bytes_[start_ + 4 + i] = static_cast<uint8_t>(size >> (8 * i));
  ++records_;
}

TEmfWriter& TEmfWriter::At([[maybe_unused]] size_t offset)
{
  // Checked in builds with assertions only; At never moves the write position.
  assert(RecordBytes() == offset);
  return *this;
}

void TEmfWriter::U16(uint16_t value)
{
  bytes_.push_back(static_cast<uint8_t>(value));
  bytes_.push_back(static_cast<uint8_t>(value >> 8));
}

void TEmfWriter::U32(uint32_t value)
{
  for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void TEmfWriter::F32(float value)
{
  U32(std::bit_cast<uint32_t>(value));
}

void TEmfWriter::XForm(const TXForm& t)
{
  for (double v : {t.eM11, t.eM12, t.eM21, t.eM22, t.eDx, t.eDy}) F32(static_cast<float>(v));
}

void TEmfWriter::Utf16(std::u16string_view text, size_t count)
{
  for (size_t i = 0; i < count; ++i) U16(i < text.size() ? text[i] : 0);
}

} // namespace vt
