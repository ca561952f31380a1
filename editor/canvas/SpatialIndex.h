// Which objects of a layer can paint into a part of the canvas, without asking every object.
//
// A layer of tens of thousands of objects is mostly away from the view, yet painting asked each of them
// where it paints (or simply drew it, clipped away). TLayerIndex keeps, for every object, a box in document
// units that holds everything the object can paint: its rectangle widened by a reach for what lies outside
// it (outlines and line ends, shadows, text that runs over the rectangle, turned pictures, curves that
// swing past their points, group members that do any of these), and files it in a grid of square cells. A query gives the list positions, in
// drawing order, of the objects whose box meets a given area; only those are drawn.
//
// Keeping current: objects change their rectangles in many places (moves, resizes, glue that follows a
// target, loading, undo) through a plain field, so instead of being told, the index compares, before each
// use, every position's object and rectangle with what it filed there, and files again what differs. That
// pass reads two words of each object, far less than drawing or measuring it. A change of the list itself
// (objects added, removed or reordered) files the layer anew.
//
// TCanvasIndex keeps one TLayerIndex per layer that the canvas painted last time.
#pragma once

#include "model/Geometry.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace vt {

class TBaseObject;
class TBaseObjectList;
struct TDrawContext;

class TLayerIndex {
public:
  // Files what changed in layer since the last call (see above).
  void Refresh(const TBaseObjectList& layer);
  // The list positions, ascending, of the objects that may paint into pixels of view (canvas pixels).
  std::vector<int> PositionsIn(const TRect& pixels, const TDrawContext& view) const;

  // Everything an object may paint lies within its box (document units).
  static TRect ReachBox(const TBaseObject& object);

private:
  // What was filed for each position. The objects and their rectangles, which every refresh reads, are
  // kept apart from the boxes, which only filing and queries need.
  struct TFiled {
    TRect Box;
    bool Large = false;  // in large_ rather than in cells
  };
  using TCellKey = uint64_t;

  void Rebuild(const TBaseObjectList& layer);
  void File(int position);
  void Unfile(int position);
  // Calls visit(key) for each cell that box covers; false, visiting none, when it covers more than limit.
  template <class Visit>
  static bool ForEachCell(const TRect& box, int64_t limit, Visit visit);

  std::vector<const TBaseObject*> objects_;
  std::vector<TRect> bounds_;  // the rectangles the boxes were made from
  std::vector<TFiled> filed_;
  std::unordered_map<TCellKey, std::vector<int32_t>> cells_;
  std::vector<int32_t> large_;
};

class TCanvasIndex {
public:
  // Starts a paint, forgetting the layers that the last paint did not ask for (deleted layers among them).
  void StartPaint();
  // The index of layer, brought up to date at the first call of a paint.
  TLayerIndex& Of(const TBaseObjectList& layer);

private:
  struct TKept {
    TLayerIndex Index;
    uint64_t Paint = 0;  // the paint that last asked for the layer
  };
  std::unordered_map<const TBaseObjectList*, TKept> layers_;
  uint64_t paint_ = 0;
};

} // namespace vt
