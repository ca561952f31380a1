// Dragging with the left button in edit mode: moving the selection, resizing by a handle, Ctrl-duplicates
// and gluing dragged connector ends.
#include "editor/CanvasTools.h"

#include "editor/CanvasToolsGlue.h"
#include "foundation/MemStream.h"
#include "model/DiagramLayer.h"
#include "objects/ConnectorObject.h"

namespace vt {

namespace {

// Subtracts in 64 bits and limits the result, so points far apart cannot overflow.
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
  // Gluing is tried first for a connector's handle; when it succeeds, the ordinary move is
  // skipped, so the end stays on the link point instead of following the mouse.
  if (dragHandle_ > 0 && AsConnector(host_.ActiveObject()) && TryGlue(event, applied, glueChanged)) {
    if (applied != TPoint{}) Advance(applied);
    moved_ = moved_ || glueChanged || applied != TPoint{};
    return;
  }
  // Ctrl duplicates only when the whole selection is dragged and nothing has moved yet.
  // DuplicateSelection sets moved_, so later steps of the same drag make no further copies.
  if (!moved_ && dragHandle_ == 0 && event.With(kmCtrl)) DuplicateSelection();
  const TPoint offset = Offset(*dragOrigin_, event.Position);
  layer->MoveSelected(offset.X, offset.Y, applied, event.Modifiers, Grid(event.With(kmAlt)), dragHandle_);
  if (applied != TPoint{}) {
    Advance(applied);
    moved_ = true;
  }
}

// Moves the origin by what was applied, not by what the mouse travelled. If 30 of an offset of 40
// is applied, the remaining 10 counts toward the next step.
void TCanvasTools::Advance(TPoint applied)
{
  dragOrigin_ = TPoint{SaturatedInt32(int64_t(dragOrigin_->X) + applied.X),
                       SaturatedInt32(int64_t(dragOrigin_->Y) + applied.Y)};
  showLinkPoints_ = true;
  host_.InvalidateCanvas();
}

bool TCanvasTools::TryGlue(const TCanvasMouseEvent& event, TPoint& applied, bool& changed)
{
  if (dragHandle_ != ceStart && dragHandle_ != ceEnd) return false;
  TBaseConnectorObject* line = AsConnector(host_.ActiveObject());
  const std::optional<TGlueTarget> target =
      FindGlueTarget(host_.HitBitmap(), *host_.ActiveLayer(), host_.View(), event.Pixel, line);
  if (!target) return false;
  const TConnectorGlue& glue = line->Glue(dragHandle_);
  // Noted before Connect changes the glue. The same comparison afterwards finds a connection that
  // did not take, and false then lets DragStep move the end freely.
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
  // Back to the start of the record, so that loading reads what was just saved. The originals are
  // deselected by now, so the drag goes on with the copies.
  record.Seek(0);
  layer.LoadAndSelect(record);
  host_.SetActiveObject(layer.Count() > 0 ? layer[layer.Count() - 1] : nullptr);
  moved_ = true;
  host_.RefreshObjectTree();
}

} // namespace vt
