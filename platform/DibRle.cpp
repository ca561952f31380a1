#include "platform/DibRle.h"

#include <algorithm>
#include <cstddef>

namespace vt {
namespace {

enum : uint8_t { RleEndOfLine = 0, RleEndOfBitmap = 1, RleDelta = 2 };

// The pen that writes runs into the index picture, clamped to it.
class TRunWriter {
public:
  TRunWriter(std::vector<uint8_t>& indices, int32_t width, int32_t height)
    : indices_(indices), width_(width), height_(height)
  {
  }

  bool Done() const { return y_ >= height_; }

  // Pixels past the row's end are dropped, and the pen waits at the end for the next row.
  void Put(uint8_t index)
  {
    if (x_ >= width_ || y_ >= height_) return;
    indices_[static_cast<size_t>(y_) * width_ + x_] = index;
    ++x_;
  }

  void NextRow() { x_ = 0, ++y_; }
  void Move(uint8_t right, uint8_t down)
  {
    x_ = std::min(x_ + right, width_);
    y_ = std::min(y_ + down, height_);
  }

private:
  std::vector<uint8_t>& indices_;
  const int32_t width_;
  const int32_t height_;
  int32_t x_ = 0; // at most width_, and y_ at most height_, however much the data asks for
  int32_t y_ = 0;
};

} // namespace

std::vector<uint8_t> ExpandDibRuns(std::span<const uint8_t> data, uint32_t bitsPerPixel, int32_t width,
                                   int32_t height)
{
  std::vector<uint8_t> indices(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  TRunWriter pen(indices, width, height);
  const bool nibbles = bitsPerPixel == 4;
  // The i-th pixel of a run: the byte itself, or one of its nibbles, high first.
  auto pixel = [nibbles](uint8_t byte, int i) { return nibbles ? uint8_t(i % 2 == 0 ? byte >> 4 : byte & 0x0F) : byte; };

  size_t at = 0;
  while (!pen.Done() && data.size() - at >= 2) {
    const uint8_t count = data[at], value = data[at + 1];
    at += 2;
    if (count > 0) {
      for (int i = 0; i < count; ++i) pen.Put(pixel(value, i));
    } else if (value == RleEndOfLine) {
      pen.NextRow();
    } else if (value == RleEndOfBitmap) {
      break;
    } else if (value == RleDelta) {
      if (data.size() - at < 2) break;
      pen.Move(data[at], data[at + 1]);
      at += 2;
    } else {
      const size_t bytes = nibbles ? (value + 1u) / 2 : value;
      if (data.size() - at < bytes) break; // a literal run cut short ends the data
      for (int i = 0; i < value; ++i) pen.Put(pixel(data[at + (nibbles ? i / 2 : i)], i));
      at += bytes + bytes % 2;
      at = std::min(at, data.size());
    }
  }
  return indices;
}

} // namespace vt
