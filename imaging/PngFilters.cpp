#include "imaging/PngFilters.h"

#include "imaging/PngFormat.h"

#include <array>
#include <cstdlib>
#include <cstring>

namespace vt::png {

namespace {

// Calls step(index, byte of the pixel) for every byte of a row, pixel by pixel; a partial last pixel (only
// in rows that are not whole pixels, which PNG rows always are) is stepped through too.
template <size_t Bpp, class TStep>
void ForEachPixelByte(size_t rowBytes, TStep step)
{
  const size_t whole = rowBytes - rowBytes % Bpp;
  for (size_t i = 0; i < whole; i += Bpp)
    for (size_t k = 0; k < Bpp; ++k) step(i + k, k);
  for (size_t k = 0; whole + k < rowBytes; ++k) step(whole + k, k);
}

// The byte-serial filters depend on the byte one pixel to the left. With the pixel size known at compile
// time the bytes of the pixel to the left (a) and above-left (c) stay in registers instead of being read
// back from the row just written. a and c start as zeros, which is the standard's rule for the first pixel.
template <size_t Bpp>
void UndoSerialFilter(uint8_t filterType, uint8_t* row, const uint8_t* previous, size_t rowBytes)
{
  uint8_t a[Bpp] = {};
  uint8_t c[Bpp] = {};
  switch (filterType) {
  case ftSub:
    ForEachPixelByte<Bpp>(rowBytes, [&](size_t i, size_t k) { row[i] = a[k] = uint8_t(row[i] + a[k]); });
    break;
  case ftAverage:
    ForEachPixelByte<Bpp>(rowBytes, [&](size_t i, size_t k) {
      row[i] = a[k] = uint8_t(row[i] + ((a[k] + previous[i]) >> 1));
    });
    break;
  case ftPaeth:
    ForEachPixelByte<Bpp>(rowBytes, [&](size_t i, size_t k) {
      const uint8_t b = previous[i];
      row[i] = a[k] = uint8_t(row[i] + PaethPredictor(a[k], b, c[k]));
      c[k] = b;
    });
    break;
  }
}

} // namespace

void UnfilterRow(uint8_t filterType, uint8_t* row, const uint8_t* previous, size_t rowBytes, size_t bytesPerPixel)
{
  switch (filterType) {
  case ftNone: return;
  case ftUp:
    for (size_t i = 0; i < rowBytes; ++i) row[i] = uint8_t(row[i] + previous[i]);
    return;
  case ftSub:
  case ftAverage:
  case ftPaeth:
    // Every pixel size a PNG can have: 1 to 4 bytes at 8 bits, 6 and 8 at 16 bits; below 8 bits it is 1.
    switch (bytesPerPixel) {
    case 1: return UndoSerialFilter<1>(filterType, row, previous, rowBytes);
    case 2: return UndoSerialFilter<2>(filterType, row, previous, rowBytes);
    case 3: return UndoSerialFilter<3>(filterType, row, previous, rowBytes);
    case 4: return UndoSerialFilter<4>(filterType, row, previous, rowBytes);
    case 6: return UndoSerialFilter<6>(filterType, row, previous, rowBytes);
    case 8: return UndoSerialFilter<8>(filterType, row, previous, rowBytes);
    }
    break;
  default: RaisePngError(TextInvalidData);
  }
}

void ApplyFilter(uint8_t filterType, const uint8_t* row, const uint8_t* previous, size_t rowBytes,
                 size_t bytesPerPixel, uint8_t* out)
{
  const size_t bpp = bytesPerPixel;
  const size_t head = bpp < rowBytes ? bpp : rowBytes;
  switch (filterType) {
  case ftNone: std::memcpy(out, row, rowBytes); break;
  case ftSub:
    std::memcpy(out, row, head);
    for (size_t i = bpp; i < rowBytes; ++i) out[i] = uint8_t(row[i] - row[i - bpp]);
    break;
  case ftUp:
    for (size_t i = 0; i < rowBytes; ++i) out[i] = uint8_t(row[i] - previous[i]);
    break;
  case ftAverage:
    for (size_t i = 0; i < head; ++i) out[i] = uint8_t(row[i] - (previous[i] >> 1));
    for (size_t i = bpp; i < rowBytes; ++i) out[i] = uint8_t(row[i] - ((row[i - bpp] + previous[i]) >> 1));
    break;
  case ftPaeth:
    for (size_t i = 0; i < head; ++i) out[i] = uint8_t(row[i] - previous[i]);
    for (size_t i = bpp; i < rowBytes; ++i)
      out[i] = uint8_t(row[i] - PaethPredictor(row[i - bpp], previous[i], previous[i - bpp]));
    break;
  }
}

uint8_t ChooseFilter(const uint8_t* row, const uint8_t* previous, size_t rowBytes, size_t bytesPerPixel,
                     uint8_t* out)
{
  // One pass scores all five filters; only the winner is written out.
  auto cost = [](int residual) { return uint32_t(std::abs(int(int8_t(uint8_t(residual))))); };
  std::array<uint64_t, FilterTypeCount> score{};
  for (size_t i = 0; i < rowBytes; ++i) {
    const int x = row[i];
    const int a = i >= bytesPerPixel ? row[i - bytesPerPixel] : 0;
    const int b = previous[i];
    const int c = i >= bytesPerPixel ? previous[i - bytesPerPixel] : 0;
    score[ftNone] += cost(x);
    score[ftSub] += cost(x - a);
    score[ftUp] += cost(x - b);
    score[ftAverage] += cost(x - ((a + b) >> 1));
    score[ftPaeth] += cost(x - PaethPredictor(a, b, c));
  }
  uint8_t best = ftNone;
  for (uint8_t type = ftSub; type < FilterTypeCount; ++type)
    if (score[type] < score[best]) best = type;
  ApplyFilter(best, row, previous, rowBytes, bytesPerPixel, out);
  return best;
}

} // namespace vt::png
