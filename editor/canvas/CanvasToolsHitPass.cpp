/*
 * Draws a layer's objects or their selection marks, and decodes the colors of the hit bitmap back
 * into object indexes. Both drawing passes share one loop, which can be limited to an area and to
 * a list of indexes. Each object is drawn with its position in the layer as its number, even when
 * others are skipped.
 */
#include "editor/canvas/CanvasToolsHitPass.h"

#include "model/DiagramLayer.h"
#include "foundation/Rounding.h"
#include "platform/HitCanvas.h"

namespace vt {

namespace {

// Handles reach 5 pixels beyond the bounds.
constexpr int32_t HandleMargin = 8;

bool Intersects(const TRect& a, const TRect& b)
{
  // Edges count as inside, so rectangles that merely touch are drawn too.
  return a.Left <= b.Right && b.Left <= a.Right && a.Top <= b.Bottom && b.Top <= a.Bottom;
}

template <class DrawOne>
void DrawLimited(TDiagramLayer& layer, const TDrawContext& context, const TRect* only,
                 const std::vector<int>* candidates, DrawOne drawOne)
{
  // Objects above MaxHitObjectIndex are still drawn, but through this copy, which has no hit
  // canvas.
  TDrawContext withoutHits = context;
  withoutHits.HitCanvas = nullptr;
  const auto drawAt = [&](int i) {
    TBaseObject& object = *layer[i];
    if (only && !Intersects(DrawnExtent(object, context), *only)) return;
    drawOne(object, i <= MaxHitObjectIndex ? context : withoutHits, i);
  };
  if (candidates) {
    // Drawn in the order given and without a range check, so the list must hold valid layer
    // indexes.
    for (const int i : *candidates) drawAt(i);
  } else {
    for (int i = 0; i < layer.Count(); ++i) drawAt(i);
  }
}

} // namespace

THitCode DecodeHitColor(TColor color)
{
  if ((color & 0xFFFFFF) == HitNothing) return {};
  // The low 16 bits are the index and the next 8 the second value: 0x020005 gives 5 and 2.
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
  // Dragging builds its repaint area from this same extent, so a smaller margin here shrinks both
  // that area and the test for skipping objects.
  const TRect extent = object.PaintedExtent(context);
  return {SaturatedInt32(int64_t(extent.Left) - HandleMargin), SaturatedInt32(int64_t(extent.Top) - HandleMargin),
          SaturatedInt32(int64_t(extent.Right) + HandleMargin), SaturatedInt32(int64_t(extent.Bottom) + HandleMargin)};
}

} // namespace vt
