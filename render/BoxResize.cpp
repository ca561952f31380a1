// Box averaging for strong reductions.
//
// Along each axis the target pixels cut the source into consecutive blocks: target pixel i ends at source
// pixel round(i * step) with step = (source - 1) / (target - 1), and begins after the end of pixel i - 1.
// The first block is the first source pixel alone and the last ends on the last source pixel; a target
// one pixel long takes the first source pixel. Every source pixel belongs to exactly one block, so the work
// is one pass over the source: for each target row the source rows of its block are summed per column,
// and each target pixel then sums the columns of its block.
#include "foundation/Rounding.h"
#include "render/BitmapResize.h"
#include "render/GammaTables.h"
#include "render/ResizeSupport.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace vt {
namespace {

struct TBlock {
  int32_t First;
  int32_t Last;
  int64_t Length() const { return int64_t(Last) - First + 1; }
};

// The blocks of every target position along one axis. A target longer than the source (box averaging is
// chosen only for reductions, but the routine is public) gets blocks of one pixel instead of empty ones.
std::vector<TBlock> Blocks(int32_t sourceLength, int32_t targetLength)
{
  const double step = targetLength == 1 ? 0.0 : double(sourceLength - 1) / (targetLength - 1);
  std::vector<TBlock> blocks(targetLength);
  int32_t first = 0;
  for (int32_t i = 0; i < targetLength; ++i) {
    const int32_t last = std::clamp(RoundInt(i * step), first, sourceLength - 1);
    blocks[i] = {first, last};
    first = std::min(last + 1, sourceLength - 1);
  }
  return blocks;
}

// Plain means: integer sums, rounded halves to even.
struct PlainMean {
  using Sum = uint64_t;
  Sum Value(uint8_t v) const { return v; }
  uint8_t Mean(Sum sum, int64_t count) const
  {
    const auto n = static_cast<uint64_t>(count);
    uint64_t q = sum / n;
    const uint64_t twice = 2 * (sum % n);
    if (twice > n || (twice == n && (q & 1))) ++q;
    return static_cast<uint8_t>(q);
  }
};

// Means in linear light.
struct LinearLightMean {
  const GammaTables& Tables;
  using Sum = double;
  Sum Value(uint8_t v) const { return Tables.Linear[v]; }
  uint8_t Mean(Sum sum, int64_t count) const { return Tables.EncodeScaled(sum * 256 / double(count)); }
};

template <int C, typename Mean>
void BoxRows(const TLinearBitmap& source, TLinearBitmap& target, const Mean& mean)
{
  const std::vector<TBlock> columns = Blocks(source.Width(), target.Width());
  const std::vector<TBlock> rows = Blocks(source.Height(), target.Height());
  const int32_t values = source.Width() * C;
  std::vector<typename Mean::Sum> columnSums(values);
  for (int32_t y = 0; y < target.Height(); ++y) {
    std::fill(columnSums.begin(), columnSums.end(), 0);
    for (int32_t r = rows[y].First; r <= rows[y].Last; ++r) {
      const uint8_t* row = source.ScanLine(r);
      for (int32_t i = 0; i < values; ++i) columnSums[i] += mean.Value(row[i]);
    }
    uint8_t* out = target.ScanLine(y);
    for (int32_t x = 0; x < target.Width(); ++x) {
      const int64_t count = rows[y].Length() * columns[x].Length();
      for (int c = 0; c < C; ++c) {
        typename Mean::Sum sum = 0;
        for (int32_t s = columns[x].First; s <= columns[x].Last; ++s) sum += columnSums[s * C + c];
        out[x * C + c] = mean.Mean(sum, count);
      }
    }
  }
}

} // namespace

void ResizeBox(const TLinearBitmap& source, TLinearBitmap& dest, double gamma)
{
  RequirePixelFormat(source, {pf8bit, pf24bit});
  const int width = dest.Width();
  const int height = dest.Height();
  ProduceInto(source, dest, [&](TLinearBitmap& target) {
    PrepareTarget(source, target, width, height);
    WithChannels(source, [&](auto channels) {
      constexpr int C = decltype(channels)::value;
      if (gamma == 1) {
        BoxRows<C>(source, target, PlainMean{});
      } else {
        const auto tables = std::make_unique<GammaTables>(gamma);
        BoxRows<C>(source, target, LinearLightMean{*tables});
      }
    });
  });
}

} // namespace vt
