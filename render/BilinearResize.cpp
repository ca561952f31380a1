// Bilinear interpolation, run in bands of target rows on several threads.
//
// Every target pixel is the weighted mean of the 2 x 2 source pixels around its sample position. The work
// is separable: for each target row the two source rows, decoded to floats once and kept while the next
// rows need them, are first blended into one row (a loop over contiguous memory that the compiler
// vectorises), and each target pixel then blends two neighbours of that row. Column positions and weights
// are computed once per job and shared by all bands; row positions come from the row index itself, so the
// result does not depend on how many bands there are.
//
// The gamma jobs blend the Linear values of the pixels and encode the result through the tables.
#include "render/BilinearResize.h"

#include "foundation/Errors.h"
#include "render/BitmapResize.h"
#include "render/GammaTables.h"
#include "render/MultiCoreProcessing.h"
#include "render/ResizeSupport.h"
#include "render/SampleRounding.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace vt {

TSampleGrid SampleGrid(int32_t sourceLength, int32_t targetLength)
{
  const double a = sourceLength;
  const double b = targetLength;
  if (targetLength <= 1) return {0, 0.5};
  if (sourceLength <= targetLength) return {(a - 1) / (b - 1), 0};
  const double f = b / a;
  if (f >= 0.5) return {((a - 1) - 2 * (1 - f)) / (b - 1), 1 - f};
  return {(a - 2) / (b - 1), 0.5};
}

namespace {

// The two source neighbours of one sample position (indices along the axis) and their weights.
struct TBilinearTap {
  int32_t Near;
  int32_t Far;
  float NearWeight;
  float FarWeight;
};

TBilinearTap Tap(int32_t index, double fraction)
{
  const auto far = static_cast<float>(fraction);
  return {index, index, 1 - far, far};
}

// A column: the neighbour beyond the last source column is the last column.
TBilinearTap ColumnTap(const TSampleGrid& grid, int32_t column, int32_t sourceWidth)
{
  const double position = grid.Start + column * grid.Step;
  const int32_t index = std::min(static_cast<int32_t>(position), sourceWidth - 1);
  TBilinearTap tap = Tap(index, position - index);
  tap.Far = std::min(index + 1, sourceWidth - 1);
  return tap;
}

// A row: at or beyond the last source row the pair is the last two rows with all weight on the last (for a
// source one row high both rows are row 0).
TBilinearTap RowTap(const TSampleGrid& grid, int32_t row, int32_t sourceHeight)
{
  const double position = grid.Start + row * grid.Step;
  const auto index = static_cast<int32_t>(position);
  if (index >= sourceHeight - 1) return {std::max(sourceHeight - 2, 0), sourceHeight - 1, 0, 1};
  TBilinearTap tap = Tap(index, position - index);
  tap.Far = index + 1;
  return tap;
}

// The two most recently decoded source rows of a band. Consecutive target rows mostly share a source
// row, so each source row is decoded (converted to float, or to linear light) about once per band.
class TDecodedRows {
public:
  explicit TDecodedRows(int32_t values) : values_{std::vector<float>(values), std::vector<float>(values)} {}

  // The decoded values of row, decoding it with decode(row, values) unless it is at hand; the row keep,
  // needed at the same time, is not evicted.
  template <typename DecodeRow>
  const float* Fetch(int32_t row, int32_t keep, DecodeRow& decode)
  {
    for (int slot = 0; slot < 2; ++slot)
      if (rows_[slot] == row) return values_[slot].data();
    const int slot = rows_[0] == keep ? 1 : 0;
    decode(row, values_[slot].data());
    rows_[slot] = row;
    return values_[slot].data();
  }

private:
  std::vector<float> values_[2];
  int32_t rows_[2] = {-1, -1};
};

class TBilinearResizeProcess : public TMultiCoreProcess {
public:
  TBilinearResizeProcess(const TLinearBitmap& source, TLinearBitmap& dest, int channels)
    : Source(source), Dest(dest), rowGrid_(SampleGrid(source.Height(), dest.Height()))
  {
    const TSampleGrid columnGrid = SampleGrid(source.Width(), dest.Width());
    columns_.reserve(dest.Width());
    for (int32_t x = 0; x < dest.Width(); ++x) {
      TBilinearTap tap = ColumnTap(columnGrid, x, source.Width());
      tap.Near *= channels;
      tap.Far *= channels;
      columns_.push_back(tap);
    }
  }

  const TLinearBitmap& Source;
  TLinearBitmap& Dest;

protected:
  // The loop shared by every job, for C channels per pixel: decode(row, i) reads source value i of a row
  // as a float, and store(row, i, value) writes target value i. Everything the loops read is copied into
  // locals first: the byte stores could alias any member, which would make the compiler reload it.
  template <int C, typename Decode, typename Store>
  void InterpolateBand(const TBand& band, Decode decode, Store store) const
  {
    const TLinearBitmap& source = Source;
    TLinearBitmap& dest = Dest;
    const int32_t sourceValues = source.Width() * C;
    const int32_t sourceHeight = source.Height();
    const TBilinearTap* columns = columns_.data();
    const int32_t width = dest.Width();
    TDecodedRows decoded(sourceValues);
    std::vector<float> blendedRow(sourceValues);
    float* blended = blendedRow.data();
    auto decodeRow = [&](int32_t row, float* values) {
      const uint8_t* bytes = source.ScanLine(row);
      for (int32_t i = 0; i < sourceValues; ++i) values[i] = decode(bytes, i);
    };
    for (int32_t y = band.First; y <= band.Last; ++y) {
      const TBilinearTap rows = RowTap(rowGrid_, y, sourceHeight);
      const float* top = decoded.Fetch(rows.Near, rows.Far, decodeRow);
      const float* bottom = decoded.Fetch(rows.Far, rows.Near, decodeRow);
      for (int32_t i = 0; i < sourceValues; ++i) blended[i] = top[i] * rows.NearWeight + bottom[i] * rows.FarWeight;

      uint8_t* out = dest.ScanLine(y);
      for (int32_t x = 0; x < width; ++x) {
        const TBilinearTap column = columns[x];
        for (int c = 0; c < C; ++c)
          store(out, x * C + c, blended[column.Near + c] * column.NearWeight + blended[column.Far + c] * column.FarWeight);
      }
    }
  }

private:
  const TSampleGrid rowGrid_;
  std::vector<TBilinearTap> columns_;
};

// 8-bit (C = 1) and 24-bit (C = 3) pictures with plain averaging, with gamma 1.
template <int C>
class TBilinearResizeProcessBytes final : public TBilinearResizeProcess {
public:
  TBilinearResizeProcessBytes(const TLinearBitmap& source, TLinearBitmap& dest)
    : TBilinearResizeProcess(source, dest, C)
  {
  }
  void ProcessBand(TMultiCoreProcessThread*, const TBand& band) override
  {
    InterpolateBand<C>(
      band, [](const uint8_t* row, int32_t i) { return float(row[i]); },
      [](uint8_t* row, int32_t i, float value) { row[i] = static_cast<uint8_t>(RoundSample(value)); });
  }
};

// 16-bit gray pictures: little-endian 16-bit values.
class TBilinearResizeProcess16bit final : public TBilinearResizeProcess {
public:
  TBilinearResizeProcess16bit(const TLinearBitmap& source, TLinearBitmap& dest)
    : TBilinearResizeProcess(source, dest, 1)
  {
  }
  void ProcessBand(TMultiCoreProcessThread*, const TBand& band) override
  {
    InterpolateBand<1>(
      band, [](const uint8_t* row, int32_t i) { return float(row[2 * i] | row[2 * i + 1] << 8); },
      [](uint8_t* row, int32_t i, float value) {
        const int32_t level = RoundSample(value);
        row[2 * i] = static_cast<uint8_t>(level);
        row[2 * i + 1] = static_cast<uint8_t>(level >> 8);
      });
  }
};

// 8-bit (C = 1) and 24-bit (C = 3) pictures averaged in linear light.
template <int C>
class TBilinearGammaResizeProcess final : public TBilinearResizeProcess {
public:
  TBilinearGammaResizeProcess(const TLinearBitmap& source, TLinearBitmap& dest, double gamma)
    : TBilinearResizeProcess(source, dest, C), tables_(std::make_unique<GammaTables>(gamma))
  {
  }
  void ProcessBand(TMultiCoreProcessThread*, const TBand& band) override
  {
    const GammaTables& tables = *tables_;
    InterpolateBand<C>(
      band, [&tables](const uint8_t* row, int32_t i) { return tables.Linear[row[i]]; },
      [&tables](uint8_t* row, int32_t i, float value) { row[i] = tables.EncodeScaled(value * 256); });
  }

private:
  std::unique_ptr<GammaTables> tables_;
};

void RequireBilinearFormat(const TLinearBitmap& source, double gamma)
{
  if (gamma == 1)
    RequirePixelFormat(source, {pf8bit, pf16bitGray, pf24bit});
  else
    RequirePixelFormat(source, {pf8bit, pf24bit});
}

// The job for a source whose format RequireBilinearFormat accepted, into a target of its final size.
std::unique_ptr<TBilinearResizeProcess> MakeJob(const TLinearBitmap& source, TLinearBitmap& target, double gamma)
{
  if (source.PixelFormat() == pf16bitGray) return std::make_unique<TBilinearResizeProcess16bit>(source, target);
  std::unique_ptr<TBilinearResizeProcess> job;
  WithChannels(source, [&](auto channels) {
    constexpr int C = decltype(channels)::value;
    if (gamma == 1)
      job = std::make_unique<TBilinearResizeProcessBytes<C>>(source, target);
    else
      job = std::make_unique<TBilinearGammaResizeProcess<C>>(source, target, gamma);
  });
  return job;
}

// Rows of target per band at the least: below this a thread costs more than it saves.
constexpr int32_t MinBandRows = 64;

} // namespace

void ResizeBilinear(const TLinearBitmap& source, TLinearBitmap& dest, double gamma)
{
  const int width = dest.Width();
  const int height = dest.Height();
  RequireBilinearFormat(source, gamma);
  ProduceInto(source, dest, [&](TLinearBitmap& target) {
    PrepareTarget(source, target, width, height);
    const auto job = MakeJob(source, target, gamma);
    RunBands(*job, 0, height - 1, 0, MinBandRows);
  });
}

} // namespace vt
