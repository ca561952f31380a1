/*
 * Draws a layer so that the hit canvas can tell objects apart by colour, and turns such a colour
 * back into an object index and a second number.
 */
#include "editor/CanvasToolsHitPass.h"

#include "model/DiagramLayer.h"
#include "platform/HitCanvas.h"

namespace vt {

namespace {

template <class DrawOne>
void DrawLimited(TDiagramLayer& layer, const TDrawContext& context, DrawOne drawOne)
{
  TDrawContext withoutHits = context;
  // A hit colour has 16 bits for the index, so objects beyond the limit are drawn without a hit
  // canvas; they stay visible but cannot be found by the mouse.
  withoutHits.HitCanvas = nullptr;
  for (int i = 0; i < layer.Count(); ++i) drawOne(*layer[i], i <= MaxHitObjectIndex ? context : withoutHits, i);
}

} // namespace

THitCode DecodeHitColor(TColor color)
{
  if ((color & 0xFFFFFF) == HitNothing) return {};
  // For example, 0x020005 gives index 5 and second number 2.
  return {static_cast<int>(color & 0xFFFF), static_cast<int>((color >> 16) & 0xFF)};
}

void DrawObjectsWithHits(TDiagramLayer& layer, TCanvas& canvas, const TDrawContext& context)
{
  DrawLimited(layer, context, [&canvas](TBaseObject& object, const TDrawContext& c, int index) {
    object.Draw(canvas, c, static_cast<uint32_t>(index));
  });
}

void DrawSelectionsWithHits(TDiagramLayer& layer, TCanvas& canvas, const TDrawContext& context)
{
  DrawLimited(layer, context, [&canvas](TBaseObject& object, const TDrawContext& c, int index) {
    object.DrawSelection(canvas, c, static_cast<uint32_t>(index));
  });
}

} // namespace vt
