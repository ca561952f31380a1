/*
 * Builds the metafile in two buffers, because the header in front needs figures known only once
 * the records exist: the total length and the largest record. The records go first into one
 * TWordWriter, which stores values as low-byte-first words and tracks its largest record. A second
 * writer then takes both headers, and the record bytes are appended to it.
 */
#include "platform/WmfWriter.h"

#include "foundation/TextFormat.h"
#include "platform/EmfBytes.h"
#include "platform/EmfDib.h"
#include "platform/EmfFormat.h"

#include <algorithm>

namespace vt {

using namespace emf;

namespace {

class TWordWriter {
public:
  void Word(uint16_t v) { bytes_.push_back(uint8_t(v)), bytes_.push_back(uint8_t(v >> 8)); }
  void DoubleWord(uint32_t v) { Word(uint16_t(v)), Word(uint16_t(v >> 16)); }
  // A record: its size in words, the function, the parameters (and trailing bytes, an even count).
  void Record(uint16_t function, std::initializer_list<uint16_t> params, const std::vector<uint8_t>& tail = {})
  {
    // Three fixed words, two for this size and one for the function: the window origin with two
    // parameters counts 5, the end record 3.
    const uint32_t words = uint32_t(3 + params.size() + tail.size() / 2);
    largest_ = std::max(largest_, words);
    DoubleWord(words);
    Word(function);
    for (uint16_t p : params) Word(p);
    bytes_.insert(bytes_.end(), tail.begin(), tail.end());
  }
  std::vector<uint8_t>& Bytes() { return bytes_; }
  uint32_t Largest() const { return largest_; }

private:
  std::vector<uint8_t> bytes_;
  uint32_t largest_ = 0;
};

} // namespace

std::vector<uint8_t> WritePictureWmf(const TPixelBufferView& picture)
{
  // Checked before the narrowing below: as a signed 16-bit coordinate, a width of 40000 would read
  // back as -25536.
  if (picture.Width <= 0 || picture.Height <= 0 || picture.Width > INT16_MAX || picture.Height > INT16_MAX)
    throw EMetafileError(LookupString("Invalid bitmap size"));
  const uint16_t w = uint16_t(picture.Width), h = uint16_t(picture.Height);

  TWordWriter records;
  records.Record(META_SETWINDOWORG, {0, 0});
  // Parameters run y before x, so the height comes first.
  records.Record(META_SETWINDOWEXT, {h, w});
  const TEncodedDib dib = EncodeDib(picture);
  std::vector<uint8_t> packed = dib.Info;
  packed.insert(packed.end(), dib.Bits.begin(), dib.Bits.end());
  // Raster operation, colour usage, source height, width, y, x, destination height, width, y, x.
  records.Record(META_STRETCHDIB, {uint16_t(SRCCOPY), uint16_t(SRCCOPY >> 16), DIB_RGB_COLORS, h, w, 0, 0, h, w, 0, 0},
                 packed);
  records.Record(META_EOF, {});

  TWordWriter file;
  const uint16_t placeable[] = {uint16_t(PlaceableKey), uint16_t(PlaceableKey >> 16), 0, 0, 0, w, h, 96, 0, 0};
  uint16_t checksum = 0;
  for (uint16_t word : placeable) file.Word(word), checksum ^= word;
  // The XOR of the ten words before it.
  file.Word(checksum);
  // Counts the plain header and the records, not the placeable header in front.
  const uint32_t totalWords = uint32_t((WmfHeaderBytes + records.Bytes().size()) / 2);
  file.Word(1), file.Word(9), file.Word(0x300);
  file.DoubleWord(totalWords);
  file.Word(0); // no objects
  file.DoubleWord(records.Largest());
  file.Word(0);
  file.Bytes().insert(file.Bytes().end(), records.Bytes().begin(), records.Bytes().end());
  return std::move(file.Bytes());
}

} // namespace vt
