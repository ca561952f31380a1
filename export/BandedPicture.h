// The picture of a page as raster exports make it, rendered in horizontal bands: the antialiasing renderer
// (or the plain passes) draws one band at a time into a bitmap of the band's size, and the band's rows go
// into the 24-bit picture. The renderer needs about 25 bytes per pixel of what it draws at once, the
// picture 3, so banding keeps the memory of a large export near the size of the picture itself.
//
// A band is the same picture as the page's: every band is drawn with the page shifted up by whole pixels,
// which moves every figure and glyph by exactly that much, and with a few rows more on each side, because
// the merge compares a pixel's neighbours and leaves the outer rows alone. The rows above start on a
// multiple of 8, so that pattern brushes, anchored at the bitmap's corner, keep their phase.
#pragma once

#include "imaging/LinearBitmap.h"
#include "model/DrawContext.h"

#include <cstdint>

namespace vt {

class TDiagramPage;

// The pixels a band holds when its height is not given: about 50 MiB of renderer memory.
constexpr int64_t BandPixels = int64_t{1} << 21;

// The page's layers on white at the context's scale and origin, in a picture of ExportPictureSize
// (PageExport.h, which also raises for a picture beyond the limit), bands of bandRows rows
// (0: as many as BandPixels allows, at least 16). A page small enough for one band is drawn whole.
TLinearBitmap RenderPageInBands(TDiagramPage& page, const TDrawContext& context, bool antialias, int32_t bandRows = 0);

// The same in a picture of the given size, which the caller has checked against the limits.
TLinearBitmap RenderPictureInBands(TDiagramPage& page, const TDrawContext& context, TSize size, bool antialias,
                                   int32_t bandRows = 0);

} // namespace vt
