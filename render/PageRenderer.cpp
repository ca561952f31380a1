/*
 * Bundles a page's drawing methods as callbacks and hands them to RenderAntialiased, which paints
 * the caller's bitmap. A single layer takes the same path inside a temporary page. For a whole
 * picture, the size is checked first, then a white bitmap is allocated, painted and copied row by
 * row into a 24-bit image.
 */
#include "render/PageRenderer.h"

#include "foundation/Errors.h"
#include "foundation/Rounding.h"
#include "foundation/TextFormat.h"
#include "model/DiagramContainer.h"
#include "render/DiagramAntialiasingDrawing.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace vt {

void RenderPageBitmap(TDiagramPage& page, TFastBitmap& bitmap, const TDrawContext& context,
                      std::optional<TColor> background, bool antialias)
{
  TAntialiasPasses<TDrawContext> passes;
  // Without a document, or with its shadows off, this callback stays empty.
  if (context.Document && context.Document->Shadows)
    passes.DrawShadowPass = [&page](TCanvas& canvas, const TDrawContext& c) { page.DrawShadowPass(canvas, c); };
  passes.DrawLayers = [&page](TCanvas& canvas, const TDrawContext& c) { page.DrawLayers(canvas, c); };
  passes.DrawLayersAntialiased = [&page](TCanvas& canvas, const TDrawContext& c) {
    page.DrawLayersAntialiased(canvas, c);
  };
  RenderAntialiased(bitmap, context, background, antialias, passes);
}

void RenderLayerBitmap(TDiagramLayer& layer, TFastBitmap& bitmap, const TDrawContext& context,
                       std::optional<TColor> background, bool antialias)
{
  // A page that only borrows the layer: destroying it, also when drawing raises, leaves the layer alone.
  TOpenDiagramPage page;
  page.OwnsObjects = false;
  page.Add(&layer);
  RenderPageBitmap(page, bitmap, context, background, antialias);
}

TSize PagePictureSize(const TDiagramPage& page, const TDrawContext& context)
{
  // In floating point first: an absurd scale must be refused, not wrapped into a plausible size.
  const double width = std::max(std::nearbyint(page.Width * context.ScaleX), 1.0);
  const double height = std::max(std::nearbyint(page.Height * context.ScaleY), 1.0);
  // Written as a negation so that NaN, which passes through std::max, is refused too; 8000 x 5000
  // is exactly the limit and passes.
  if (!(width * height <= double(MaxPagePicturePixels))) {
    // Capped at 1e18 so that the conversion to int64_t stays in range.
    const auto text = [](double v) { return std::isfinite(v) ? std::to_string(int64_t(std::min(v, 1e18))) : "?"; };
    throw Exception(FormatText(LookupString("Picture too large: %s x %s pixels"), {text(width), text(height)}));
  }
  // Both factors are at least 1, so the limit on the product bounds each side and the casts cannot
  // overflow.
  return {static_cast<int32_t>(width), static_cast<int32_t>(height)};
}

TLinearBitmap RenderPagePicture(TDiagramPage& page, const TDrawContext& context, bool antialias)
{
  const TSize size = PagePictureSize(page, context);
  TFastBitmap bitmap(size.Width, size.Height, 32, clWhite);
  RenderPageBitmap(page, bitmap, context, clWhite, antialias);
  TLinearBitmap picture(size.Width, pf24bit, size.Height);
  for (int32_t y = 0; y < size.Height; ++y) {
    const uint8_t* from = bitmap.Row(y);
    uint8_t* to = picture.ScanLine(y);
    // Keeps blue, green and red of every four bytes and drops the fourth.
    for (int32_t x = 0; x < size.Width; ++x, from += 4, to += 3) std::copy_n(from, 3, to);
  }
  return picture;
}

} // namespace vt
