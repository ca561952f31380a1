/*
 * Stands in for the editor window around the canvas tools: it turns pixel positions into tool
 * events and answers the tools' callbacks from plain fields that tests can read and set. Press,
 * MoveTo and Release update the held buttons and the clock, let the pointer build the event and
 * pass it to Tools. The tools call back to change selection, page, scroll or zoom, and those
 * callbacks mark damage. RepaintIfDirty turns the damage into a fresh picture and hit bitmap, so
 * an object changed behind the host's back is not hit where it now stands until the canvas has
 * been invalidated and repainted.
 */
#include "CanvasToolsTestHost.h"

#include "objects/AxisLineObject.h"
#include "objects/RectangleObject.h"
#include "platform/GuiSession.h"

namespace vt::test {

TCanvasToolsTestHost::TCanvasToolsTestHost()
{
  EnsureGuiApplication();
  Document.New();
  EditorOptions.GridX = EditorOptions.GridY = GridStep;
  // The style of mouse-drawn objects the main window gives.
  const std::pair<int, int32_t> values[] = {{piLineWidth, 666}, {piLineColor, 0},    {piFillColor, 0xFFFFFF},
                                            {piTextColor, 0},   {piCornerRadius, 0}, {piLineStart, 512},
                                            {piLineEnd, 563}};
  for (const auto& [id, value] : values) Defaults.SetProperty(id, TPropertyValue::Integer(value));
  ViewContext.ScaleX = ViewContext.ScaleY = Scale;
  SetScrollPosition(Scroll);
  // Comes last, so that the history begins with the finished setup.
  Undo.RestartHistory();
}

void TCanvasToolsTestHost::Press(int x, int y, TCanvasButton button, uint8_t modifiers)
{
  // The button joins the held set before the event is built, so a press reports its own button as
  // held; Release removes it first, so a release does not.
  held_ |= button;
  clock_ += 200;
  Tools.MousePress(pointer_.Press(ViewContext, {GridStep, GridStep}, {x, y}, button, held_, modifiers, clock_));
}

void TCanvasToolsTestHost::MoveTo(int x, int y, uint8_t modifiers)
{
  clock_ += 200;
  Tools.MouseMove(pointer_.Move(ViewContext, {GridStep, GridStep}, {x, y}, held_, modifiers, clock_));
}

void TCanvasToolsTestHost::Release(int x, int y, TCanvasButton button, uint8_t modifiers)
{
  held_ &= ~button;
  clock_ += 200;
  Tools.MouseRelease(pointer_.Release(ViewContext, {GridStep, GridStep}, {x, y}, button, held_, modifiers, clock_));
}

void TCanvasToolsTestHost::Drag(TPoint from, TPoint to, uint8_t modifiers)
{
  Press(from.X, from.Y, cbLeft, modifiers);
  // Multiplying before dividing makes the fourth step land exactly on the target: from 60 to 95
  // the moves go to 68, 77, 86 and 95.
  for (int step = 1; step <= 4; ++step) {
    MoveTo(from.X + (to.X - from.X) * step / 4, from.Y + (to.Y - from.Y) * step / 4, modifiers);
  }
  Release(to.X, to.Y, cbLeft, modifiers);
}

void TCanvasToolsTestHost::Key(int key, uint8_t modifiers)
{
  TCanvasKeyEvent event;
  event.Key = key;
  event.Modifiers = modifiers;
  Tools.KeyPress(event);
  Tools.KeyRelease(event);
}

TBaseObject& TCanvasToolsTestHost::Add(std::unique_ptr<TBaseObject> object, TRect pixels)
{
  // One page pixel is 100 document units: {20, 20, 60, 50} becomes 2000 to 6000 across and 2000 to
  // 5000 down, which the unzoomed view shows at pixels 30 to 70 and 30 to 60.
  object->Bounds = {pixels.Left * 100, pixels.Top * 100, pixels.Right * 100, pixels.Bottom * 100};
  // Taken before the move, which leaves the pointer empty; the layer owns the object from then on.
  TBaseObject& added = *object;
  Layer().AddObject(std::move(object));
  InvalidateCanvas();
  return added;
}

TBaseObject& TCanvasToolsTestHost::AddRectangle(TRect pixels) { return Add(TRectangleObject().CreateFrom(nullptr), pixels); }

TBaseObject& TCanvasToolsTestHost::AddConnector(TPoint from, TPoint to)
{
  return Add(TConnectorObject().CreateFrom(nullptr), {from.X, from.Y, to.X, to.Y});
}

std::vector<uint8_t> TCanvasToolsTestHost::LayerBytes() { return SavedBytes(Layer()); }

std::vector<uint8_t> TCanvasToolsTestHost::StartHistory()
{
  Undo.RestartHistory();
  return LayerBytes();
}

TDiagramLayer* TCanvasToolsTestHost::ActiveLayer()
{
  // A negative index means the document's global layer. An index past the page's last layer gives
  // null, which Layer() would dereference, so tests must keep the index valid.
  if (ActiveLayerIndex < 0) return Document.GlobalLayer.get();
  TDiagramPage& page = *Document[ActivePage];
  return ActiveLayerIndex < page.Count() ? page[ActiveLayerIndex] : nullptr;
}

void TCanvasToolsTestHost::SetActiveObject(TBaseObject* object)
{
  // Objects selected earlier stay selected; only the new active object is added.
  if (object) object->Selected = true;
  Active = object;
  Damage.All();
}

void TCanvasToolsTestHost::RecordUndoStep(const QString& caption, bool refreshTree)
{
  Undo.RecordUndoStep(caption, refreshTree);
  Tools.ChangeRecorded();
}

void TCanvasToolsTestHost::SetActivePage(int index)
{
  // The active object belongs to the layer being left, so it is dropped, and the history restarts
  // only after the indices name the new layer.
  ActivePage = index;
  ActiveLayerIndex = 0;
  Active = nullptr;
  Undo.RestartHistory();
  Damage.All();
}

void TCanvasToolsTestHost::InvalidateCanvasRect(const TRect& pixels)
{
  Damage.Add(pixels);
}

void TCanvasToolsTestHost::RepaintIfDirty()
{
  if (!Damage.Dirty()) return;
  TCanvasScene scene;
  scene.Damage = Damage.Take();
  scene.Document = &Document;
  scene.ActivePageIndex = ActivePage;
  scene.ActiveLayerIndex = ActiveLayerIndex;
  scene.ShowLinkPoints = Tools.ShowLinkPoints();
  const auto canvas = picture_.CreateCanvas();
  PaintCanvas(*canvas, {CanvasWidth, CanvasHeight}, hit_, ViewContext, scene);
}

void TCanvasToolsTestHost::SetScrollPosition(TPoint position)
{
  Scroll = position;
  // The origin is the negated scroll position: scrolled to -10, the page starts 10 pixels in from
  // the canvas edge.
  ViewContext.OriginX = -position.X;
  ViewContext.OriginY = -position.Y;
  Damage.All();
}

void TCanvasToolsTestHost::ApplyZoom(double factor)
{
  Zoom = factor;
  // Only the scale changes here; a zoom of 2 gives 0.02 pixels per unit. Keeping a point centred
  // needs a separate scroll.
  ViewContext.ScaleX = ViewContext.ScaleY = factor * Scale;
  Damage.All();
}

void TCanvasToolsTestHost::SetUndoRedoTexts(const QString& undoText, const QString& redoText)
{
  UndoText = undoText;
  RedoText = redoText;
}

} // namespace vt::test
