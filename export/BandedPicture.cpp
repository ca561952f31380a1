#include "export/BandedPicture.h"

#include "export/PageExport.h"
#include "render/FastBitmap.h"
#include "render/PageRenderer.h"

#include <algorithm>

namespace vt {

namespace {

// Rows drawn beyond a band's edge: the merge marks a pixel from the comparison of its neighbours, which
// leaves out the outermost row of what is drawn.
constexpr int32_t BandMargin = 2;
// The phase of pattern brushes repeats every 8 rows.
constexpr int32_t PatternRows = 8;

int32_t RowsPerBand(int32_t width, int32_t bandRows)
{
  if (bandRows > 0) return bandRows;
  return static_cast<int32_t>(std::max<int64_t>(16, BandPixels / std::max(width, 1)));
}

} // namespace

TLinearBitmap RenderPageInBands(TDiagramPage& page, const TDrawContext& context, bool antialias, int32_t bandRows)
{
  return RenderPictureInBands(page, context, ExportPictureSize(page, context), antialias, bandRows);
}

TLinearBitmap RenderPictureInBands(TDiagramPage& page, const TDrawContext& context, TSize size, bool antialias,
                                   int32_t bandRows)
{
  TLinearBitmap picture(size.Width, pf24bit, size.Height);
  const int32_t rows = RowsPerBand(size.Width, bandRows);
  TFastBitmap band;
  for (int32_t top = 0; top < size.Height; top += rows) {
    const int32_t bottom = std::min(size.Height, top + rows);
    const int32_t drawnTop = std::max(0, (top - BandMargin) / PatternRows * PatternRows);
    const int32_t drawnBottom = std::min(size.Height, bottom + BandMargin);
    band.SetSize(size.Width, drawnBottom - drawnTop, 32);
    TDrawContext shifted = context;
    shifted.OriginY = context.OriginY - drawnTop;
    RenderPageBitmap(page, band, shifted, clWhite, antialias);
    for (int32_t y = top; y < bottom; ++y) {
      const uint8_t* from = band.Row(y - drawnTop);
      uint8_t* to = picture.ScanLine(y);
      for (int32_t x = 0; x < size.Width; ++x, from += 4, to += 3) std::copy_n(from, 3, to);
    }
  }
  return picture;
}

} // namespace vt
