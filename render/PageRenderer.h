// Pictures of a page or of a single layer through the antialiasing renderer (DiagramAntialiasingDrawing.h)
// with the page passes of the document model: the shadows of the global stencil and of every layer when
// the document casts shadows, then the global stencil and the layers. The page sheet is not drawn; the
// caller clears the bitmap to the page colour (or puts a picture there) first. Vector pictures, which
// cannot be merged pixel by pixel, get the same passes drawn plainly (export/PageExport.h).
#pragma once

#include "imaging/LinearBitmap.h"
#include "model/DrawContext.h"
#include "render/FastBitmap.h"

#include <cstdint>
#include <optional>

namespace vt {

class TDiagramLayer;
class TDiagramPage;

// The largest page picture RenderPagePicture makes. The antialiasing renderer needs about 26 bytes per
// pixel of it (the target, a reference, the 2x rendering and the merge mask), so this is about 1 GiB.
constexpr int64_t MaxPagePicturePixels = 40000000;

// Paints page's layers into bitmap, which the caller has sized and cleared to background, or which holds a
// picture to draw over when background is none. The context is the caller's (mode 3 for output) and is not
// changed. Without antialias, or on a bitmap that is not 32 bits deep, the layers are drawn plainly.
void RenderPageBitmap(TDiagramPage& page, TFastBitmap& bitmap, const TDrawContext& context,
                      std::optional<TColor> background, bool antialias);

// The same for one layer, drawn as if it were a page of its own; the layer stays with its owner.
void RenderLayerBitmap(TDiagramLayer& layer, TFastBitmap& bitmap, const TDrawContext& context,
                       std::optional<TColor> background, bool antialias);

// The size of the picture of a page at the context's scale: round(width x ScaleX) by round(height x ScaleY)
// pixels, at least one of each. Beyond MaxPagePicturePixels it raises "Picture too large: %s x %s pixels".
TSize PagePictureSize(const TDiagramPage& page, const TDrawContext& context);

// The page as pictures are exported: its layers rendered on white at the context's scale and origin into
// a 32-bit bitmap of PagePictureSize, handed back as a 24-bit picture.
TLinearBitmap RenderPagePicture(TDiagramPage& page, const TDrawContext& context, bool antialias);

} // namespace vt
