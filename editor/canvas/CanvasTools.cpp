/*
 * Interprets presses, moves and releases according to the mouse mode: zooming, panning, drawing or
 * editing. A press stores its start, moves act on dragOrigin_ or bandAnchor_, and the release that
 * ends the drag clears them, so the events must come in that order. bandAnchor_ serves both
 * panning and the selection box. What the user sees goes through host_.
 */
#include "editor/canvas/CanvasTools.h"

#include "editor/canvas/CanvasToolsLinks.h"
#include "model/DiagramLayer.h"
#include "objects/ConnectorObject.h"
#include "objects/TextMarkup.h"
#include "objects/TextObject.h"
#include "services/DesignerSetup.h"

#include <algorithm>

namespace vt {

namespace {

TCanvasCursor ModeCursor(TMouseMode mode)
{
  switch (mode) {
  case mmZoom: return TCanvasCursor::Zoom;
  case mmMoveCanvas: return TCanvasCursor::Hand;
  case mmDraw: return TCanvasCursor::ColorSelect;
  default: return TCanvasCursor::Arrow;
  }
}

} // namespace

TCanvasTools::TCanvasTools(ICanvasToolHost& host) : host_(host) {}

void TCanvasTools::SetMouseMode(TMouseMode mode)
{
  if (mode == mode_) return;
  mode_ = mode;
  host_.MouseModeChanged(mode);
  // In zoom mode the right button zooms out instead of opening the menu.
  host_.SetCanvasMenuEnabled(mode != mmZoom);
  host_.SetCanvasCursor(ModeCursor(mode));
  if (mode != mmEdit && showLinkPoints_) {
    showLinkPoints_ = false;
    host_.InvalidateCanvas();
  }
}

void TCanvasTools::ChooseDrawClass(std::shared_ptr<const TBaseObject> prototype)
{
  drawClass_ = std::move(prototype);
  SetMouseMode(mmDraw);
  if (IsDrawClassConnector()) {
    // Entering draw mode turns link points off in SetMouseMode, so they can be turned on only
    // after it.
    showLinkPoints_ = true;
    host_.InvalidateCanvas();
  }
}

bool TCanvasTools::IsDrawClassConnector() const
{
  return dynamic_cast<const TBaseConnectorObject*>(drawClass_.get()) != nullptr;
}

TPoint TCanvasTools::Grid(bool free) const
{
  // A spacing of one document unit amounts to no snapping.
  if (free) return {1, 1};
  const TDesignerSetup& options = host_.Options();
  return {options.GridX, options.GridY};
}

void TCanvasTools::MousePress(const TCanvasMouseEvent& event)
{
  if (event.Button == cbMiddle) {
    // Saved before the switch so that MouseRelease can put it back; the press then continues below
    // as the start of a pan.
    savedMode_ = mode_;
    SetMouseMode(mmMoveCanvas);
  }
  mousePos_ = event.Position;
  dragOrigin_ = event.Position;
  switch (mode_) {
  case mmZoom:
    ZoomAt(event.Button != cbRight, event.Position);
    break;
  case mmMoveCanvas:
    bandAnchor_ = event.Pixel;
    break;
  case mmDraw:
    DrawPress(event);
    break;
  case mmEdit:
    // With a handle being dragged, a right press extends the line; MouseRelease ignores the
    // matching right release, so the left drag goes on.
    if (event.Button == cbRight && event.Holds(cbLeft) && dragHandle_ > 0) {
      AddToDraggedLine(event);
    } else {
      EditPress(event);
    }
    break;
  }
}

void TCanvasTools::MouseMove(const TCanvasMouseEvent& event)
{
  host_.RepaintIfDirty();
  mousePos_ = event.Position;
  if (mode_ == mmMoveCanvas) {
    if ((event.Holds(cbLeft) || event.Holds(cbMiddle)) && bandAnchor_) PanTo(event.Pixel);
  } else if (mode_ == mmEdit) {
    if (event.Holds(cbLeft)) {
      if (bandAnchor_) {
        UpdateSelectionBand(event.Pixel);
      } else if (dragOrigin_) {
        DragStep(event);
      }
    } else {
      Hover(event);
    }
  }
  ShowPosition(event.Position);
  if (moved_) ShowDraggedSize();
}

void TCanvasTools::MouseRelease(const TCanvasMouseEvent& event)
{
  if (event.Button == cbMiddle) {
    bandAnchor_.reset();
    SetMouseMode(savedMode_);
  } else if (event.Button == cbRight && event.Holds(cbLeft)) {
    // A right click while the left button drags belongs to the drag (it added a point or a segment).
    return;
  }
  dragOrigin_.reset();
  if (event.Button == cbLeft && mode_ == mmEdit) EditRelease(event);
  if (event.Button == cbLeft || event.Button == cbRight) {
    if (bandAnchor_) host_.HideSelectionBand();
    bandAnchor_.reset();
  }
}

void TCanvasTools::DoubleClick()
{
  TBaseObject* active = host_.ActiveObject();
  const auto* text = dynamic_cast<const TTextObject*>(active);
  if (!text) {
    host_.ShowProperties();
    return;
  }
  const TMarkupHint hint = FindMarkupHint(text->Text);
  // Text without a link hint is opened for editing; only a link is followed.
  if (hint.Kind != 'A') {
    host_.EditText();
    return;
  }
  if (const std::optional<int> page = LinkTargetPageNumber(hint.Text)) {
    // Page numbers start at 1 and are clamped: with 5 pages, 3 gives index 2, 9 gives 4 and 0
    // gives 0. Subtracting in 64 bits cannot overflow, and the inner max keeps the range valid
    // without pages.
    GoToPage(static_cast<int>(std::clamp<int64_t>(int64_t(*page) - 1, 0, std::max(0, host_.PageCount() - 1))));
  } else {
    host_.FollowLinkTarget(std::string(hint.Text));
  }
}

} // namespace vt
