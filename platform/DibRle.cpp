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

// The bytes of a span; they end where the span does.
class TSpanRunBytes : public TDibRunBytes {
public:
  explicit TSpanRunBytes(std::span<const uint8_t> data) : data_(data) {}
  const uint8_t* Get(size_t offset, size_t count) override
  {
    return offset <= data_.size() && count <= data_.size() - offset ? data_.data() + offset : nullptr;
  }

private:
  std::span<const uint8_t> data_;
};

} // namespace

std::vector<uint8_t> ExpandDibRuns(TDibRunBytes& data, uint32_t bitsPerPixel, int32_t width, int32_t height)
{
  std::vector<uint8_t> indices(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  TRunWriter pen(indices, width, height);
  const bool nibbles = bitsPerPixel == 4;
  // The i-th pixel of a run: the byte itself, or one of its nibbles, high first.
  auto pixel = [nibbles](uint8_t byte, int i) { return nibbles ? uint8_t(i % 2 == 0 ? byte >> 4 : byte & 0x0F) : byte; };

  size_t at = 0;
  while (!pen.Done()) {
    const uint8_t* code = data.Get(at, 2);
    if (!code) break;
    const uint8_t count = code[0], value = code[1];
    at += 2;
    if (count > 0) {
      for (int i = 0; i < count; ++i) pen.Put(pixel(value, i));
    } else if (value == RleEndOfLine) {
      pen.NextRow();
    } else if (value == RleEndOfBitmap) {
      break;
    } else if (value == RleDelta) {
      const uint8_t* move = data.Get(at, 2);
      if (!move) break;
      pen.Move(move[0], move[1]);
      at += 2;
    } else {
      const size_t bytes = nibbles ? (value + 1u) / 2 : value;
      const uint8_t* literal = data.Get(at, bytes);
      if (!literal) break; // a literal run cut short ends the data
      for (int i = 0; i < value; ++i) pen.Put(pixel(literal[nibbles ? i / 2 : i], i));
      // The padding byte is skipped, not read: the data may end with it missing.
      at += bytes + bytes % 2;
    }
  }
  return indices;
}

std::vector<uint8_t> ExpandDibRuns(std::span<const uint8_t> data, uint32_t bitsPerPixel, int32_t width,
                                   int32_t height)
{
  TSpanRunBytes bytes(data);
  return ExpandDibRuns(bytes, bitsPerPixel, width, height);
}

} // namespace vt
