/*
 * Picks the link point that a dragged line end should snap to. The hit bitmap around the mouse
 * names the candidate objects, and a search object keeps the closest link point seen so far. When
 * the dragged line itself shows up in the scan, a second pass over the layer adds objects by their
 * rectangles.
 */
#include "editor/canvas/CanvasToolsGlue.h"

#include "editor/canvas/CanvasToolsHitPass.h"
#include "model/DiagramLayer.h"
#include "platform/HitCanvas.h"

#include <algorithm>

namespace vt {

namespace {

constexpr int32_t SearchRadius = 4;

// The nearest link point to a pixel among the objects considered.
class TGlueSearch {
public:
  TGlueSearch(const TDrawContext& view, TPoint pixel) : view_(view), pixel_(pixel) {}
  void Consider(TBaseObject& object)
  {
    for (int i = 0; i < static_cast<int>(object.LinkPoints.size()); ++i) {
      const TPoint at = object.LinkPointPosition(i);
      const TPoint p = DocToDevice(view_, at);
      const int64_t dx = int64_t(p.X) - pixel_.X, dy = int64_t(p.Y) - pixel_.Y;
      const int64_t distance = dx * dx + dy * dy;
      // Strictly less, so the first of two equally near points wins and considering an object
      // again changes nothing.
      if (distance < bestDistance_) {
        bestDistance_ = distance;
        best_ = TGlueTarget{&object, i, at};
      }
    }
  }
  std::optional<TGlueTarget> Best() const { return best_; }

private:
  // In device pixels: an offset of (5, 2) gives 29 and is accepted, while (4, 4) gives 32 and is
  // not.
  static constexpr int64_t MaxSquaredDistance = 32;

  const TDrawContext& view_;
  TPoint pixel_;
  int64_t bestDistance_ = MaxSquaredDistance;
  std::optional<TGlueTarget> best_;
};

} // namespace

std::optional<TGlueTarget> FindGlueTarget(const THitCanvas& hit, const TDiagramLayer& layer,
                                          const TDrawContext& view, TPoint pixel, const TBaseObject* exclude)
{
  TGlueSearch search(view, pixel);
  bool occluded = false;
  // With the mouse more than 4 pixels outside the bitmap the range is empty, so nothing is found.
  const int32_t left = std::max(pixel.X - SearchRadius, 0), right = std::min(pixel.X + SearchRadius, hit.Width() - 1);
  const int32_t top = std::max(pixel.Y - SearchRadius, 0), bottom = std::min(pixel.Y + SearchRadius, hit.Height() - 1);
  for (int32_t y = top; y <= bottom; ++y) {
    TColor previous = HitNothing;
    for (int32_t x = left; x <= right; ++x) {
      const TColor color = hit.ColorAt(x, y);
      if (color == previous) continue;
      previous = color;
      const THitCode code = DecodeHitColor(color);
      // The index comes from a painted pixel, so it is checked against the layer before it is
      // used.
      if (!code.IsObject() || code.Index >= layer.Count()) continue;
      TBaseObject* object = layer[code.Index];
      // The dragged line is never a candidate, so it cannot be glued to itself.
      if (object == exclude) {
        occluded = true;
        continue;
      }
      search.Consider(*object);
    }
  }
  if (occluded) {
    // The dragged line lies over the mouse with its end handle, which can hide everything around it in
    // the hit bitmap; then every object whose rectangle reaches near the mouse is a candidate.
    for (TBaseObject* object : layer) {
      if (object == exclude) continue;
      TRect r = NormalizedRect(DocRectToDevice(view, object->Bounds));
      if (r.Left - SearchRadius <= pixel.X && pixel.X <= r.Right + SearchRadius && r.Top - SearchRadius <= pixel.Y &&
          pixel.Y <= r.Bottom + SearchRadius)
        search.Consider(*object);
    }
  }
  return search.Best();
}

} // namespace vt
