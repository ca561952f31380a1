// Exact scaling by 1/2 and by 2.
//
// Halving averages every 2 x 2 block. Doubling puts source pixel k on target pixel 2k + 1 (so the picture
// keeps its place under a doubled grid) and fills the pixels between with the average of their two or
// four neighbours. The first and the last target row are copies of their neighbours; of the columns, the
// first repeats its neighbour and the last is the last source column.
//
// The averages are plain integer means with gamma 1 and go through the gamma tables otherwise.
#include "render/BitmapResize.h"
#include "render/GammaTables.h"
#include "render/ResizeSupport.h"

#include <cstring>
#include <memory>

namespace vt {
namespace {

struct PlainAverage {
  uint8_t Pair(uint8_t p, uint8_t q) const { return static_cast<uint8_t>((p + q + 1) >> 1); }
  uint8_t Four(uint8_t a, uint8_t b, uint8_t c, uint8_t d) const { return static_cast<uint8_t>((a + b + c + d + 2) >> 2); }
};

struct LinearLightAverage {
  const GammaTables& Tables;
  const TPairTable* Pairs; // built only for doubling
  uint8_t Pair(uint8_t p, uint8_t q) const { return (*Pairs)(p, q); }
  uint8_t Four(uint8_t a, uint8_t b, uint8_t c, uint8_t d) const { return Tables.GammaAverage4(a, b, c, d); }
};

// Calls run(average) with the averaging for gamma; pairs asks for the pair table too.
template <typename Run>
void WithAverage(double gamma, bool pairs, Run run)
{
  if (gamma == 1) {
    run(PlainAverage{});
    return;
  }
  const auto tables = std::make_unique<GammaTables>(gamma);
  const auto pairTable = pairs ? std::make_unique<TPairTable>(*tables) : nullptr;
  run(LinearLightAverage{*tables, pairTable.get()});
}

template <int C, typename Average>
void HalveRows(const TLinearBitmap& source, TLinearBitmap& target, const Average& average)
{
  for (int y = 0; y < target.Height(); ++y) {
    const uint8_t* top = source.ScanLine(2 * y);
    const uint8_t* bottom = source.ScanLine(2 * y + 1);
    uint8_t* out = target.ScanLine(y);
    for (int x = 0; x < target.Width(); ++x) {
      for (int c = 0; c < C; ++c) {
        const int left = 2 * x * C + c;
        const int right = left + C;
        out[x * C + c] = average.Four(top[left], top[right], bottom[left], bottom[right]);
      }
    }
  }
}

// One target row of doubling from the source row above and, when there is one, the row below: without
// below the row itself, with it the blend of the two.
template <int C, typename Average>
void DoubleRow(const uint8_t* above, const uint8_t* below, int width, uint8_t* out, const Average& average)
{
  auto vertical = [&](int i) { return below ? average.Pair(above[i], below[i]) : above[i]; };
  auto between = [&](int i, int n) {
    return below ? average.Four(above[i], below[i], above[n], below[n]) : average.Pair(above[i], above[n]);
  };
  for (int c = 0; c < C; ++c) {
    out[c] = vertical(c);
    for (int k = 0; k + 1 < width; ++k) {
      out[(2 * k + 1) * C + c] = vertical(k * C + c);
      out[(2 * k + 2) * C + c] = between(k * C + c, (k + 1) * C + c);
    }
    out[(2 * width - 1) * C + c] = vertical((width - 1) * C + c);
  }
}

template <int C, typename Average>
void DoubleRows(const TLinearBitmap& source, TLinearBitmap& target, const Average& average)
{
  const int width = source.Width();
  const int height = source.Height();
  const size_t rowBytes = size_t(2) * width * C;
  for (int r = 0; r + 1 < height; ++r) {
    DoubleRow<C>(source.ScanLine(r), nullptr, width, target.ScanLine(2 * r + 1), average);
    DoubleRow<C>(source.ScanLine(r), source.ScanLine(r + 1), width, target.ScanLine(2 * r + 2), average);
  }
  // A picture one row high has no pair of rows to blend: its row stands for itself.
  if (height == 1) DoubleRow<C>(source.ScanLine(0), nullptr, width, target.ScanLine(1), average);
  std::memcpy(target.ScanLine(0), target.ScanLine(1), rowBytes);
  std::memcpy(target.ScanLine(2 * height - 1), target.ScanLine(2 * height - 2), rowBytes);
}

} // namespace

void HalveBitmap(const TLinearBitmap& source, TLinearBitmap& dest, double gamma)
{
  RequirePixelFormat(source, {pf8bit, pf24bit});
  ProduceInto(source, dest, [&](TLinearBitmap& target) {
    PrepareTarget(source, target, source.Width() / 2, source.Height() / 2);
    WithAverage(gamma, false, [&](const auto& average) {
      WithChannels(source, [&](auto channels) { HalveRows<decltype(channels)::value>(source, target, average); });
    });
  });
}

void HalveBitmap(TLinearBitmap& bitmap, double gamma)
{
  HalveBitmap(bitmap, bitmap, gamma);
}

void DoubleBitmap(const TLinearBitmap& source, TLinearBitmap& dest, double gamma)
{
  RequirePixelFormat(source, {pf8bit, pf24bit});
  ProduceInto(source, dest, [&](TLinearBitmap& target) {
    PrepareTarget(source, target, int64_t(2) * source.Width(), int64_t(2) * source.Height());
    WithAverage(gamma, true, [&](const auto& average) {
      WithChannels(source, [&](auto channels) { DoubleRows<decltype(channels)::value>(source, target, average); });
    });
  });
}

void DoubleBitmap(TLinearBitmap& bitmap, double gamma)
{
  DoubleBitmap(bitmap, bitmap, gamma);
}

} // namespace vt
