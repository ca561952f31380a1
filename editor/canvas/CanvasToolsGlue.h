// Finding the link point a dragged connector end is glued to: the nearest link point, within a few
// pixels of the mouse, of an object of the active layer that is painted near the mouse in the hit bitmap.
#pragma once

#include "model/DrawContext.h"

#include <optional>

namespace vt {

class TBaseObject;
class TDiagramLayer;
class THitCanvas;

struct TGlueTarget {
  TBaseObject* Object = nullptr;
  int LinkPoint = 0;
  TPoint Position;  // the link point in document units
};

// Scans the square of +-4 pixels around pixel (clipped to the bitmap) row by row, skipping runs of equal
// pixels, and among the objects found other than exclude takes the link point nearest to pixel at a
// squared distance below 32 pixels. Where exclude (the dragged line) covers part of the square, objects
// whose rectangles reach within 4 pixels of pixel count as found too, since the line may hide them.
std::optional<TGlueTarget> FindGlueTarget(const THitCanvas& hit, const TDiagramLayer& layer,
                                          const TDrawContext& view, TPoint pixel, const TBaseObject* exclude);

} // namespace vt
