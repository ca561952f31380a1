#include "editor/canvas/SpatialIndex.h"

#include "model/DiagramPage.h"
#include "model/DrawContext.h"
#include "model/ObjectList.h"
#include "objects/LineObject.h"
#include "objects/TextObject.h"

#include <algorithm>
#include <cmath>

namespace vt {

namespace {

// Cells of 2^16 units, about 26 mm: at 100 % a full canvas covers some 20 x 12 of them.
constexpr int CellShift = 16;
// A box over more cells than this is kept in a list that every query reads.
constexpr int64_t MaxCellsPerObject = 64;
// What may paint beyond the pixels of an object's box at any zoom: selection handles and link point
// crosses (5 pixels), the widening of DrawnExtent (8) and thin lines rounded up to one pixel.
constexpr int32_t PixelReach = 16;

TRect Widened(const TRect& r, int64_t by)
{
  return {SaturatedInt32(r.Left - by), SaturatedInt32(r.Top - by), SaturatedInt32(r.Right + by),
          SaturatedInt32(r.Bottom + by)};
}

bool Meets(const TRect& a, const TRect& b)
{
  return a.Left <= b.Right && b.Left <= a.Right && a.Top <= b.Bottom && b.Top <= a.Bottom;
}

} // namespace

TRect TLayerIndex::ReachBox(const TBaseObject& object)
{
  const TRect r = NormalizedRect(object.Bounds);
  const int64_t width = int64_t(r.Right) - r.Left, height = int64_t(r.Bottom) - r.Top;
  const int64_t side = std::max(width, height);
  // A quarter of the larger side holds curves that swing past their points; the shadow adds its offset.
  int64_t reach = side / 4 + ShadowOffset;
  // Lines: wide outlines and line ends, which their painted extent allows six line widths.
  if (const auto* line = dynamic_cast<const TBaseLineObject*>(&object))
    reach += 6 * int64_t(std::max<int32_t>(line->LineWidth, 0));
  // Text may run over its rectangle: wrapped lines below and above it, a long word to the sides.
  if (const auto* text = dynamic_cast<const TTextObject*>(&object); text && !text->Text.empty()) reach += 2 * side;
  TRect box = Widened(r, reach);
  // A picture turned inside its frame stays within the circle through the frame's corners.
  const int64_t halfDiagonal = static_cast<int64_t>(std::ceil(std::hypot(double(width), double(height)) / 2));
  const int64_t centreX = (int64_t(r.Left) + r.Right) / 2, centreY = (int64_t(r.Top) + r.Bottom) / 2;
  const int64_t turned = halfDiagonal + ShadowOffset + 1;
  UnionRect(box, {SaturatedInt32(centreX - turned), SaturatedInt32(centreY - turned), SaturatedInt32(centreX + turned),
                  SaturatedInt32(centreY + turned)});
  // Members paint beyond the group's rectangle when their own reach does.
  if (TBaseObjectList* members = const_cast<TBaseObject&>(object).GroupMembers())
    for (const TBaseObject* member : *members) UnionRect(box, ReachBox(*member));
  return box;
}

template <class Visit>
bool TLayerIndex::ForEachCell(const TRect& box, int64_t limit, Visit visit)
{
  const int64_t left = box.Left >> CellShift, right = box.Right >> CellShift;
  const int64_t top = box.Top >> CellShift, bottom = box.Bottom >> CellShift;
  if ((right - left + 1) * (bottom - top + 1) > limit) return false;
  for (int64_t y = top; y <= bottom; ++y)
    for (int64_t x = left; x <= right; ++x) visit((TCellKey(uint32_t(y)) << 32) | uint32_t(x));
  return true;
}

void TLayerIndex::File(int position)
{
  const TBaseObject& object = *objects_[size_t(position)];
  TFiled& filed = filed_[size_t(position)];
  bounds_[size_t(position)] = object.Bounds;
  filed.Box = ReachBox(object);
  filed.Large = !ForEachCell(filed.Box, MaxCellsPerObject, [](TCellKey) {});
  if (filed.Large) {
    large_.push_back(position);
    return;
  }
  ForEachCell(filed.Box, MaxCellsPerObject, [&](TCellKey key) { cells_[key].push_back(position); });
}

void TLayerIndex::Unfile(int position)
{
  const TFiled& filed = filed_[size_t(position)];
  const auto drop = [position](std::vector<int32_t>& list) {
    list.erase(std::find(list.begin(), list.end(), position));
  };
  if (filed.Large) {
    drop(large_);
    return;
  }
  ForEachCell(filed.Box, MaxCellsPerObject, [&](TCellKey key) {
    auto cell = cells_.find(key);
    drop(cell->second);
    if (cell->second.empty()) cells_.erase(cell);
  });
}

void TLayerIndex::Rebuild(const TBaseObjectList& layer)
{
  cells_.clear();
  large_.clear();
  const size_t count = size_t(layer.Count());
  objects_.assign(layer.begin(), layer.begin() + count);
  bounds_.assign(count, {});
  filed_.assign(count, {});
  for (size_t i = 0; i < count; ++i) File(int(i));
}

void TLayerIndex::Refresh(const TBaseObjectList& layer)
{
  const size_t count = size_t(layer.Count());
  if (objects_.size() != count) return Rebuild(layer);
  const TBaseObject* const* listed = layer.begin();
  // Reading each object's rectangle is what this pass costs; asking for the objects a few steps ahead lets
  // those reads overlap.
  constexpr size_t Ahead = 8;
  for (size_t i = 0; i < count; ++i) {
    if (i + Ahead < count) __builtin_prefetch(&listed[i + Ahead]->Bounds);
    if (objects_[i] != listed[i]) return Rebuild(layer);
    if (bounds_[i] != listed[i]->Bounds) {
      Unfile(int(i));
      File(int(i));
    }
  }
}

std::vector<int> TLayerIndex::PositionsIn(const TRect& pixels, const TDrawContext& view) const
{
  const TRect area = NormalizedRect(DocRectFromDevice(view, Widened(NormalizedRect(pixels), PixelReach)));
  std::vector<int> positions(large_.begin(), large_.end());
  // An area of more cells than there are objects is cheaper to answer by reading every entry.
  const bool listed = ForEachCell(area, int64_t(objects_.size()), [&](TCellKey key) {
    if (const auto cell = cells_.find(key); cell != cells_.end())
      positions.insert(positions.end(), cell->second.begin(), cell->second.end());
  });
  if (!listed || positions.size() > objects_.size()) {
    positions.resize(objects_.size());
    for (size_t i = 0; i < objects_.size(); ++i) positions[i] = int(i);
  } else {
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
  }
  std::erase_if(positions, [&](int i) { return !Meets(filed_[size_t(i)].Box, area); });
  return positions;
}

void TCanvasIndex::StartPaint()
{
  ++paint_;
  for (auto layer = layers_.begin(); layer != layers_.end();) {
    if (layer->second.Paint + 1 >= paint_)
      ++layer;
    else
      layer = layers_.erase(layer);
  }
}

TLayerIndex& TCanvasIndex::Of(const TBaseObjectList& layer)
{
  // Once per paint: the layer does not change while it is painted.
  TKept& kept = layers_[&layer];
  if (kept.Paint != paint_) {
    kept.Index.Refresh(layer);
    kept.Paint = paint_;
  }
  return kept.Index;
}

} // namespace vt
