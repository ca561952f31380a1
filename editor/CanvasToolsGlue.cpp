/*
 * Finds the link point nearest to the mouse for a connector end. The hit canvas tells which
 * objects were drawn around the pixel, and the link points of those objects are then measured in
 * device pixels. An object with no pixel in the window is not considered, however near its link
 * points lie.
 */
#include "editor/CanvasToolsGlue.h"

#include "editor/CanvasToolsHitPass.h"
#include "model/DiagramLayer.h"
#include "platform/HitCanvas.h"

#include <algorithm>

namespace vt {

namespace {

constexpr int32_t SearchRadius = 4;
// The comparison is strict: a link point 4 pixels off in both directions has 16 + 16 = 32 and is
// refused, while 5 and 2 give 29 and pass.
constexpr int64_t MaxSquaredDistance = 32;

} // namespace

std::optional<TGlueTarget> FindGlueTarget(const THitCanvas& hit, const TDiagramLayer& layer,
                                          const TDrawContext& view, TPoint pixel, const TBaseObject* exclude)
{
  std::optional<TGlueTarget> best;
  int64_t bestDistance = MaxSquaredDistance;
  const int32_t left = std::max(pixel.X - SearchRadius, 0), right = std::min(pixel.X + SearchRadius, hit.Width() - 1);
  const int32_t top = std::max(pixel.Y - SearchRadius, 0), bottom = std::min(pixel.Y + SearchRadius, hit.Height() - 1);
  for (int32_t y = top; y <= bottom; ++y) {
    TColor previous = HitNothing;
    for (int32_t x = left; x <= right; ++x) {
      const TColor color = hit.ColorAt(x, y);
      // Neighbouring pixels mostly share a colour, so a run is decoded once per row; starting from
      // HitNothing skips empty ground too.
      if (color == previous) continue;
      previous = color;
      const THitCode code = DecodeHitColor(color);
      if (!code.IsObject() || code.Index >= layer.Count()) continue;
      TBaseObject* object = layer[code.Index];
      if (object == exclude) continue;
      for (int i = 0; i < static_cast<int>(object->LinkPoints.size()); ++i) {
        const TPoint at = object->LinkPointPosition(i);
        const TPoint p = DocToDevice(view, at);
        const int64_t dx = int64_t(p.X) - pixel.X, dy = int64_t(p.Y) - pixel.Y;
        const int64_t distance = dx * dx + dy * dy;
        // On equal distances the link point found first stays.
        if (distance < bestDistance) {
          bestDistance = distance;
          best = TGlueTarget{object, i, at};
        }
      }
    }
  }
  return best;
}

} // namespace vt
