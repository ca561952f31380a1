// The hit bitmap of the active layer: how objects paint into it and how its pixels read back.
//
// A hit pixel carries the object's index in the layer in its low 16 bits (red the low byte, green the
// high one) and the handle id in bits 16..23 (blue, 0 for the body); white is nothing. An index therefore
// fits 16 bits, and white itself reads as index 65535 with handle 255. Objects from index
// MaxHitObjectIndex + 1 on would spill into the handle byte and pass for a handle of a low-numbered object,
// so they are drawn without a hit canvas: they are visible but cannot be picked with the mouse.
#pragma once

#include "platform/Canvas.h"

#include <vector>

namespace vt {

class TBaseObject;
class TDiagramLayer;
struct TDrawContext;

constexpr int MaxHitObjectIndex = 65534;

struct THitCode {
  int Index = -1;  // -1 for nothing
  int Handle = 0;
  bool IsObject() const { return Index >= 0; }
};

THitCode DecodeHitColor(TColor color);

// The objects of layer, those up to MaxHitObjectIndex also into the context's hit canvas. With only (canvas
// pixels), objects whose painted extent (DrawnExtent) misses it are left out. With candidates (ascending
// list positions), only those are considered.
void DrawObjectsWithHits(TDiagramLayer& layer, TCanvas& canvas, const TDrawContext& context,
                         const TRect* only = nullptr, const std::vector<int>* candidates = nullptr);
// The selection handles of layer's objects, likewise.
void DrawSelectionsWithHits(TDiagramLayer& layer, TCanvas& canvas, const TDrawContext& context,
                            const TRect* only = nullptr, const std::vector<int>* candidates = nullptr);

// Where an object paints, in canvas pixels: what it paints itself (TBaseObject::PaintedExtent) and its
// selection handles around that.
TRect DrawnExtent(const TBaseObject& object, const TDrawContext& context);

} // namespace vt
