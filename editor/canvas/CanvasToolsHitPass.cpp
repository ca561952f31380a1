#include "editor/canvas/CanvasToolsHitPass.h"

#include "model/DiagramLayer.h"
#include "foundation/Rounding.h"
#include "objects/LineObject.h"
#include "platform/HitCanvas.h"

#include <algorithm>

namespace vt {

namespace {

// Handles reach 5 pixels beyond the bounds; markers and wide outlines a few line widths.
constexpr int32_t ExtentMargin = 8;
constexpr int32_t LineWidthsOfMarkers = 6;

bool Intersects(const TRect& a, const TRect& b)
{
  return a.Left <= b.Right && b.Left <= a.Right && a.Top <= b.Bottom && b.Top <= a.Bottom;
}

template <class DrawOne>
void DrawLimited(TDiagramLayer& layer, const TDrawContext& context, const TRect* only,
                 const std::vector<int>* candidates, DrawOne drawOne)
{
  TDrawContext withoutHits = context;
  withoutHits.HitCanvas = nullptr;
  const auto drawAt = [&](int i) {
    TBaseObject& object = *layer[i];
    if (only && !Intersects(DrawnExtent(object, context), *only)) return;
    drawOne(object, i <= MaxHitObjectIndex ? context : withoutHits, i);
  };
  if (candidates) {
    for (const int i : *candidates) drawAt(i);
  } else {
    for (int i = 0; i < layer.Count(); ++i) drawAt(i);
  }
}

} // namespace

THitCode DecodeHitColor(TColor color)
{
  if ((color & 0xFFFFFF) == HitNothing) return {};
  return {static_cast<int>(color & 0xFFFF), static_cast<int>((color >> 16) & 0xFF)};
}

void DrawObjectsWithHits(TDiagramLayer& layer, TCanvas& canvas, const TDrawContext& context, const TRect* only,
                         const std::vector<int>* candidates)
{
  DrawLimited(layer, context, only, candidates, [&canvas](TBaseObject& object, const TDrawContext& c, int index) {
    object.Draw(canvas, c, static_cast<uint32_t>(index));
  });
}

void DrawSelectionsWithHits(TDiagramLayer& layer, TCanvas& canvas, const TDrawContext& context, const TRect* only,
                            const std::vector<int>* candidates)
{
  DrawLimited(layer, context, only, candidates, [&canvas](TBaseObject& object, const TDrawContext& c, int index) {
    object.DrawSelection(canvas, c, static_cast<uint32_t>(index));
  });
}

TRect DrawnExtent(const TBaseObject& object, const TDrawContext& context)
{
  TRect extent = NormalizedRect(DocRectToDevice(context, object.Bounds));
  int32_t margin = ExtentMargin;
  if (const auto* line = dynamic_cast<const TBaseLineObject*>(&object)) {
    margin += SaturatedInt32(int64_t(LineWidthsOfMarkers) * RoundInt(std::max(1.0, line->LineWidth * context.ScaleX)));
  }
  extent = {SaturatedInt32(int64_t(extent.Left) - margin), SaturatedInt32(int64_t(extent.Top) - margin),
            SaturatedInt32(int64_t(extent.Right) + margin), SaturatedInt32(int64_t(extent.Bottom) + margin)};
  if (const auto* text = dynamic_cast<const TTextObject*>(&object); text && text->TextRect.Right > text->TextRect.Left)
    UnionRect(extent, text->TextRect);
  return extent;
}

} // namespace vt
