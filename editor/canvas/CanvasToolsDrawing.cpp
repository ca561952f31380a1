// Drawing new objects with the mouse, and adding to the line being dragged with the right button: a
// point to a curve, or a new connector segment glued to the end of the last one.
#include "editor/canvas/CanvasToolsDrawing.h"

#include "editor/canvas/CanvasTools.h"
#include "model/DiagramLayer.h"
#include "objects/AxisLineObject.h"
#include "objects/CurveObject.h"
#include "objects/EllipseObject.h"
#include "objects/RectangleObject.h"
#include "objects/StraightLineObject.h"
#include "services/UiText.h"

#include <typeinfo>

namespace vt {

namespace {

// Two right clicks closer than this count as one.
constexpr int64_t AddPointInterval = 99;

// Figures and plain texts are drawn by their bottom-right corner, lines by their end point.
int DrawnHandle(const TBaseObject& object)
{
  if (dynamic_cast<const TShapeObject*>(&object) || typeid(object) == typeid(TTextObject)) return hdBottomRight;
  return ceEnd;
}

} // namespace

const std::vector<TDrawTool>& DrawTools()
{
  static const std::vector<TDrawTool> tools = {
      {QStringLiteral("DrawLineAction"), std::make_shared<TStraightLineObject>()},
      {QStringLiteral("DrawArrowAction"), std::make_shared<TArrowObject>()},
      {QStringLiteral("DrawConnectorAction"), std::make_shared<TConnectorObject>()},
      {QStringLiteral("DrawCurveAction"), std::make_shared<TCurveLineObject>()},
      {QStringLiteral("DrawTextAction"), std::make_shared<TTextObject>()},
      {QStringLiteral("DrawRectangleAction"), std::make_shared<TRectangleObject>()},
      {QStringLiteral("DrawEllipseAction"), std::make_shared<TEllipseObject>()},
  };
  return tools;
}

void TCanvasTools::DrawPress(const TCanvasMouseEvent& event)
{
  TDiagramLayer* layer = host_.ActiveLayer();
  if (!layer || !drawClass_) {
    SetMouseMode(mmEdit);
    return;
  }
  showLinkPoints_ = true;
  moved_ = false;
  layer->DeselectAll();
  host_.InvalidateCanvas();
  host_.RepaintIfDirty();
  std::unique_ptr<TBaseObject> created = drawClass_->CreateFrom(&host_.DefaultProperties());
  // The first corner or end point starts on the grid point nearest the press (Alt: at the press). Snapping
  // it by a drag of its handle instead could not move it down or right past the other corner, which lies
  // at the same place.
  const TPoint corner = event.With(kmAlt) ? event.Position : event.Snapped;
  created->Bounds = {corner.X, corner.Y, corner.X, corner.Y};
  dragOrigin_ = corner;
  TBaseObject& object = *created;
  layer->AddObject(std::move(created));
  host_.SetActiveObject(&object);
  SetMouseMode(mmEdit);
  // A drag of the first end without moving glues a line's start to a link point under the press.
  dragHandle_ = hdTopLeft;
  TCanvasMouseEvent firstEnd = event;
  firstEnd.Button = cbNone;
  firstEnd.Buttons = cbLeft;
  MouseMove(firstEnd);
  dragHandle_ = DrawnHandle(object);
  // The new object is a change even when the mouse goes up without moving, so the release records it.
  moved_ = true;
  host_.RefreshObjectTree();
}

void TCanvasTools::AddToDraggedLine(const TCanvasMouseEvent& event)
{
  const int64_t since = event.TimeMs - lastAddPointTime_;
  lastAddPointTime_ = event.TimeMs;
  if (since <= AddPointInterval) return;
  if (auto* curve = dynamic_cast<TCurveLineObject*>(host_.ActiveObject())) {
    // Raises "No more points allowed" at the limit; the drag goes on with the point it has.
    dragHandle_ = curve->InsertPoint(dragHandle_);
    host_.SetCanvasMenuEnabled(false);
    host_.RecordUndoStep(UiText("add point"), true);
    moved_ = false;
    return;
  }
  TBaseConnectorObject* line = AsConnector(host_.ActiveObject());
  if (line && drawClass_ && line->StartPoint() != line->EndPoint()) ContinueConnector(event);
}

void TCanvasTools::ContinueConnector(const TCanvasMouseEvent& event)
{
  TDiagramLayer& layer = *host_.ActiveLayer();
  TBaseConnectorObject& line = *AsConnector(host_.ActiveObject());
  if (moved_) {
    host_.RecordUndoStep(UiText("move"), false);
    moved_ = false;
  }
  layer.DeselectAll();
  host_.InvalidateCanvas();
  host_.RepaintIfDirty();
  const bool fromStart = dragHandle_ == ceStart;
  const TPoint joint = fromStart ? line.StartPoint() : line.EndPoint();
  std::unique_ptr<TBaseObject> clone = line.Clone();
  TBaseConnectorObject& next = *AsConnector(clone.get());
  layer.AddObject(std::move(clone));
  next.Bounds = {joint.X, joint.Y, event.Snapped.X, event.Snapped.Y};
  // The joint carries no marker; the new segment's end keeps the line's.
  if (fromStart) {
    line.LineStart = 0;
  } else {
    line.LineEnd = 0;
  }
  next.Connect(ceStart, line, fromStart ? 0 : 1);
  host_.SetActiveObject(&next);
  dragHandle_ = ceEnd;
  moved_ = true;
  host_.SetCanvasMenuEnabled(false);
  host_.RefreshObjectTree();
}

} // namespace vt
