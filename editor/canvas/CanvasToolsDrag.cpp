// Dragging with the left button in edit mode: moving the selection, resizing by a handle, Ctrl-duplicates
// and gluing dragged connector ends.
#include "editor/canvas/CanvasTools.h"

#include "editor/canvas/CanvasToolsGlue.h"
#include "editor/canvas/CanvasToolsHitPass.h"
#include "foundation/MemStream.h"
#include "model/DiagramLayer.h"
#include "objects/ConnectorObject.h"
#include "objects/TextObject.h"

#include <optional>
#include <unordered_set>
#include <vector>

namespace vt {

namespace {

// The selected objects and everything that follows them when they move: the connectors glued to them,
// those glued to these, and so on.
std::vector<TBaseObject*> MovingObjects(const TDiagramLayer& layer)
{
  std::vector<TBaseObject*> moving;
  std::unordered_set<const TBaseObject*> seen;
  for (TBaseObject* object : layer)
    if (object->Selected && seen.insert(object).second) moving.push_back(object);
  for (size_t i = 0; i < moving.size(); ++i)
    for (TBaseObject* follower : moving[i]->LinkedObjects())
      if (seen.insert(follower).second) moving.push_back(follower);
  return moving;
}

TRect DeviceBounds(const TBaseObject& object, const TDrawContext& view)
{
  return NormalizedRect(DocRectToDevice(view, object.Bounds));
}

TRect Shifted(const TRect& r, int64_t dx, int64_t dy)
{
  return {SaturatedInt32(r.Left + dx), SaturatedInt32(r.Top + dy), SaturatedInt32(r.Right + dx),
          SaturatedInt32(r.Bottom + dy)};
}

// Where a set of objects paints now.
TRect ExtentOf(const std::vector<TBaseObject*>& objects, const TDrawContext& view)
{
  TRect extent = DrawnExtent(*objects.front(), view);
  for (const TBaseObject* object : objects) UnionRect(extent, DrawnExtent(*object, view));
  return extent;
}

// Where the objects paint after they moved from boundsBefore (device pixels). Their texts were laid out
// before the move; each text block is carried along as the corner or the middle that its alignment keeps.
TRect ExtentAfterMove(const std::vector<TBaseObject*>& objects, const std::vector<TRect>& boundsBefore,
                      const TDrawContext& view)
{
  TRect extent = ExtentOf(objects, view);
  for (size_t i = 0; i < objects.size(); ++i) {
    const auto* text = dynamic_cast<const TTextObject*>(objects[i]);
    if (!text || text->TextRect.Right <= text->TextRect.Left) continue;
    const TRect& was = boundsBefore[i];
    const TRect now = DeviceBounds(*objects[i], view);
    const int64_t dLeft = int64_t(now.Left) - was.Left, dTop = int64_t(now.Top) - was.Top;
    const int64_t dRight = int64_t(now.Right) - was.Right, dBottom = int64_t(now.Bottom) - was.Bottom;
    UnionRect(extent, Shifted(text->TextRect, dLeft, dTop));
    UnionRect(extent, Shifted(text->TextRect, (dLeft + dRight) / 2, (dTop + dBottom) / 2));
    UnionRect(extent, Shifted(text->TextRect, dRight, dBottom));
  }
  return extent;
}

TPoint Offset(TPoint from, TPoint to)
{
  return {SaturatedInt32(int64_t(to.X) - from.X), SaturatedInt32(int64_t(to.Y) - from.Y)};
}

} // namespace

void TCanvasTools::DragStep(const TCanvasMouseEvent& event)
{
  TDiagramLayer* layer = host_.ActiveLayer();
  if (!layer) return;
  TPoint applied;
  bool glueChanged = false;
  if (dragHandle_ > 0 && AsConnector(host_.ActiveObject()) && TryGlue(event, applied, glueChanged)) {
    if (applied != TPoint{}) Advance(applied);
    moved_ = moved_ || glueChanged || applied != TPoint{};
    return;
  }
  if (!moved_ && dragHandle_ == 0 && event.With(kmCtrl)) DuplicateSelection();
  // Moving the selection whole repaints it only where it was and where it goes; the rest of the canvas
  // stays as it is. Resizes change how texts wrap, so they repaint everything.
  const std::vector<TBaseObject*> moving = dragHandle_ == 0 ? MovingObjects(*layer) : std::vector<TBaseObject*>{};
  std::vector<TRect> boundsBefore;
  for (const TBaseObject* object : moving) boundsBefore.push_back(DeviceBounds(*object, host_.View()));
  const std::optional<TRect> before = moving.empty() ? std::nullopt : std::optional(ExtentOf(moving, host_.View()));
  const TPoint offset = Offset(*dragOrigin_, event.Position);
  layer->MoveSelected(offset.X, offset.Y, applied, event.Modifiers, Grid(event.With(kmAlt)), dragHandle_);
  if (applied != TPoint{}) {
    if (before) {
      TRect damage = *before;
      UnionRect(damage, ExtentAfterMove(moving, boundsBefore, host_.View()));
      Advance(applied, &damage);
    } else {
      Advance(applied);
    }
    moved_ = true;
  }
}

void TCanvasTools::Advance(TPoint applied, const TRect* damage)
{
  dragOrigin_ = TPoint{SaturatedInt32(int64_t(dragOrigin_->X) + applied.X),
                       SaturatedInt32(int64_t(dragOrigin_->Y) + applied.Y)};
  // Showing the link points changes how the whole layer is drawn.
  if (damage && showLinkPoints_) {
    host_.InvalidateCanvasRect(*damage);
  } else {
    showLinkPoints_ = true;
    host_.InvalidateCanvas();
  }
}

bool TCanvasTools::TryGlue(const TCanvasMouseEvent& event, TPoint& applied, bool& changed)
{
  if (dragHandle_ != ceStart && dragHandle_ != ceEnd) return false;
  TBaseConnectorObject* line = AsConnector(host_.ActiveObject());
  const std::optional<TGlueTarget> target =
      FindGlueTarget(host_.HitBitmap(), *host_.ActiveLayer(), host_.View(), event.Pixel, line);
  if (!target) return false;
  const TConnectorGlue& glue = line->Glue(dragHandle_);
  const bool wasGlued = glue.Object == target->Object && glue.LinkPoint == target->LinkPoint;
  line->Connect(dragHandle_, *target->Object, target->LinkPoint);
  if (glue.Object != target->Object || glue.LinkPoint != target->LinkPoint) return false;
  changed = !wasGlued;
  applied = Offset(*dragOrigin_, target->Position);
  return true;
}

void TCanvasTools::DuplicateSelection()
{
  // Through the selection record, so the copies keep the glue among themselves.
  TDiagramLayer& layer = *host_.ActiveLayer();
  TMemStream record;
  layer.SaveSelection(record);
  layer.DeselectAll();
  record.Seek(0);
  layer.LoadAndSelect(record);
  host_.SetActiveObject(layer.Count() > 0 ? layer[layer.Count() - 1] : nullptr);
  moved_ = true;
  host_.RefreshObjectTree();
}

} // namespace vt
