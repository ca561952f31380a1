// Writing Windows metafiles: records of 16-bit words (TWmfWriter), the headers that turn them into a file
// (a placeable header giving the frame and its units per inch, then the metafile header), and a picture as
// a metafile of one stretched device-independent bitmap. Pictures recorded from drawing come from
// TWmfRecorder (WmfRecorder.h).
#pragma once

#include "platform/Canvas.h"
#include "platform/PixelBuffer.h"

#include <cstdint>
#include <span>
#include <vector>

namespace vt {

class TWmfWriter {
public:
  // A record: Begin with its function, then its parameters, then End, which pads it to whole words and
  // fills in its size.
  void Begin(uint16_t function);
  void End();
  void Word(uint16_t value);
  void Int(int16_t value) { Word(static_cast<uint16_t>(value)); }
  void DoubleWord(uint32_t value) { Word(static_cast<uint16_t>(value)), Word(static_cast<uint16_t>(value >> 16)); }
  void Bytes(std::span<const uint8_t> bytes) { bytes_.insert(bytes_.end(), bytes.begin(), bytes.end()); }
  // A whole record of word parameters.
  void Record(uint16_t function, std::initializer_list<uint16_t> params);

  const std::vector<uint8_t>& Data() const { return bytes_; }
  // The largest record so far, in words, as the header states it.
  uint32_t LargestRecord() const { return largest_; }

private:
  std::vector<uint8_t> bytes_;
  size_t start_ = 0;
  uint32_t largest_ = 0;
};

// The file of the records (which end with the end-of-file record): the placeable header with the frame
// (0, 0, width, height) in logical units, of which unitsPerInch make an inch, and the metafile header
// declaring an object table of objects slots.
std::vector<uint8_t> WmfFile(const TWmfWriter& records, uint16_t width, uint16_t height, uint16_t unitsPerInch,
                             uint16_t objects);

// The picture as a Windows metafile at 96 per inch. Sizes beyond the format's 16-bit coordinates raise
// EMetafileError.
std::vector<uint8_t> WritePictureWmf(const TPixelBufferView& picture);

} // namespace vt
