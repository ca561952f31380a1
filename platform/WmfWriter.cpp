/*
 * Builds a Windows metafile in memory as little-endian 16-bit words. Records collect in one byte
 * buffer, each opened by Begin and closed by End, which goes back to write its size. The headers
 * state the total and largest sizes, so WmfFile needs the finished records before it can put them
 * in front. WritePictureWmf takes one bitmap along this whole path.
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

void AppendWord(std::vector<uint8_t>& bytes, uint16_t v)
{
  bytes.push_back(static_cast<uint8_t>(v));
  bytes.push_back(static_cast<uint8_t>(v >> 8));
}

} // namespace

// Records cannot nest: start_ holds the offset of one open record, and End measures from it.
void TWmfWriter::Begin(uint16_t function)
{
  start_ = bytes_.size();
  DoubleWord(0); // the size, filled in by End
  Word(function);
}

void TWmfWriter::End()
{
  if ((bytes_.size() - start_) % 2 != 0) bytes_.push_back(0);
  // The size counts its own two words and the function, so a record with two parameters is 5
  // words.
  const uint32_t words = static_cast<uint32_t>((bytes_.size() - start_) / 2);
  for (int i = 0; i < 4; ++i) bytes_[start_ + i] = static_cast<uint8_t>(words >> (8 * i));
  largest_ = std::max(largest_, words);
}

void TWmfWriter::Word(uint16_t value) { AppendWord(bytes_, value); }

void TWmfWriter::Record(uint16_t function, std::initializer_list<uint16_t> params)
{
  Begin(function);
  for (const uint16_t p : params) Word(p);
  End();
}

std::vector<uint8_t> WmfFile(const TWmfWriter& records, uint16_t width, uint16_t height, uint16_t unitsPerInch,
                             uint16_t objects)
{
  std::vector<uint8_t> file;
  const uint16_t placeable[] = {uint16_t(PlaceableKey), uint16_t(PlaceableKey >> 16), 0, 0, 0, width, height,
                                unitsPerInch, 0, 0};
  uint16_t checksum = 0;
  // The checksum is the exclusive or of the ten words before it.
  for (const uint16_t word : placeable) AppendWord(file, word), checksum ^= word;
  AppendWord(file, checksum);
  const uint32_t totalWords = static_cast<uint32_t>((WmfHeaderBytes + records.Data().size()) / 2);
  const uint32_t largest = records.LargestRecord();
  // Memory metafile, 9 words of header, version 3.0.
  for (const uint16_t word : {uint16_t(1), uint16_t(9), uint16_t(0x300), uint16_t(totalWords),
                              uint16_t(totalWords >> 16), objects, uint16_t(largest), uint16_t(largest >> 16),
                              uint16_t(0)})
    AppendWord(file, word);
  file.insert(file.end(), records.Data().begin(), records.Data().end());
  return file;
}

std::vector<uint8_t> WritePictureWmf(const TPixelBufferView& picture)
{
  // Checked before the casts below, which would cut larger values: 32767 passes, 32768 raises.
  if (picture.Width <= 0 || picture.Height <= 0 || picture.Width > INT16_MAX || picture.Height > INT16_MAX)
    throw EMetafileError(LookupString("Invalid bitmap size"));
  const uint16_t w = uint16_t(picture.Width), h = uint16_t(picture.Height);

  TWmfWriter records;
  records.Record(META_SETWINDOWORG, {0, 0});
  // Parameters go in reverse order, height before width.
  records.Record(META_SETWINDOWEXT, {h, w});
  const TEncodedDib dib = EncodeDib(picture);
  records.Begin(META_STRETCHDIB);
  // Raster operation, colour usage, source height, width, y, x, destination height, width, y, x.
  for (const uint16_t p : {uint16_t(SRCCOPY), uint16_t(SRCCOPY >> 16), uint16_t(DIB_RGB_COLORS), h, w, uint16_t(0),
                           uint16_t(0), h, w, uint16_t(0), uint16_t(0)})
    records.Word(p);
  records.Bytes(dib.Info);
  records.Bytes(dib.Bits);
  records.End();
  records.Record(META_EOF, {});
  // No record here creates an object, hence zero slots; at 96 per inch, 192 pixels span two
  // inches.
  return WmfFile(records, w, h, 96, 0);
}

} // namespace vt
