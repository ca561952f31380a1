// The keys of the canvas: modes, pages, scrolling, moving the selection and zooming.
#include "editor/canvas/CanvasTools.h"

#include "foundation/Rounding.h"
#include "model/DiagramLayer.h"
#include "services/UiText.h"

#include <Qt>

#include <algorithm>

namespace vt {

namespace {

// The scroll bars' small change.
constexpr int ArrowScrollStep = 16;

// At most one of X and Y is non-zero, and Y grows downwards. MoveSelectionByKey depends on this:
// it takes the axis from whether dx is zero.
struct TDirection {
  int X = 0;
  int Y = 0;
};

std::optional<TDirection> ArrowDirection(int key)
{
  switch (key) {
  case Qt::Key_Left: return TDirection{-1, 0};
  case Qt::Key_Right: return TDirection{1, 0};
  case Qt::Key_Up: return TDirection{0, -1};
  case Qt::Key_Down: return TDirection{0, 1};
  default: return std::nullopt;
  }
}

} // namespace

// Returns true for a key it knows even when nothing changes, such as Page Up on the first page.
// False is left for unknown keys, Home and End without Ctrl, and the number pad's "=".
bool TCanvasTools::KeyPress(const TCanvasKeyEvent& event)
{
  const bool ctrl = event.Modifiers & kmCtrl;
  const int page = host_.ActivePageIndex(), pages = host_.PageCount();
  if (const std::optional<TDirection> arrow = ArrowDirection(event.Key)) {
    if (ctrl) {
      MoveSelectionByKey(arrow->X, arrow->Y, event.Modifiers & kmAlt);
    } else {
      const TPoint position = host_.ScrollPosition();
      host_.SetScrollPosition({position.X + arrow->X * ArrowScrollStep, position.Y + arrow->Y * ArrowScrollStep});
    }
    return true;
  }
  if (ctrl && event.Key >= Qt::Key_0 && event.Key <= Qt::Key_9) {
    // Ctrl+1 .. Ctrl+9 are pages 1 .. 9, Ctrl+0 is page 10.
    const int index = event.Key == Qt::Key_0 ? 9 : event.Key - Qt::Key_1;
    // Ctrl+3 gives index 2, the third page; in a document of two pages the key is taken but does
    // nothing.
    if (index < pages) GoToPage(index);
    return true;
  }
  switch (event.Key) {
  case Qt::Key_Escape:
    // Escape works in two stages: outside edit mode it only returns to edit mode and keeps the
    // selection, and a further press then clears it.
    if (mode_ != mmEdit) {
      SetMouseMode(mmEdit);
    } else if (TDiagramLayer* layer = host_.ActiveLayer()) {
      layer->DeselectAll();
      host_.SetActiveObject(nullptr);
      host_.InvalidateCanvas();
    }
    return true;
  case Qt::Key_Space:
    // Holding the key repeats the press. Without this test a repeat would save mmMoveCanvas as
    // savedMode_, and KeyRelease could not return to the mode used before.
    if (!event.AutoRepeat && !spaceHeld_) {
      spaceHeld_ = true;
      savedMode_ = mode_;
      SetMouseMode(mmMoveCanvas);
    }
    return true;
  case Qt::Key_PageUp:
    if (page > 0) GoToPage(page - 1);
    return true;
  case Qt::Key_PageDown:
    if (page + 1 < pages) GoToPage(page + 1);
    return true;
  case Qt::Key_Home:
  case Qt::Key_End:
    if (!ctrl) return false;
    if (pages > 0) GoToPage(event.Key == Qt::Key_Home ? 0 : pages - 1);
    return true;
  case Qt::Key_Menu:
  case Qt::Key_F10:
    host_.OpenCommandSearch();
    return true;
  case Qt::Key_Equal:
    // The main keyboard's plus key, unshifted; the number pad's "=" is no zoom key.
    if (event.Keypad) return false;
    [[fallthrough]];
  case Qt::Key_Plus:
  case Qt::Key_Minus:
    // During a drag the key is taken but ignored, since ZoomAt changes both scale and scroll
    // position. mousePos_ is in document units, as ZoomAt converts it with DocToDevice.
    if (!DragInProgress()) ZoomAt(event.Key != Qt::Key_Minus, mousePos_);
    return true;
  default:
    return false;
  }
}

bool TCanvasTools::KeyRelease(const TCanvasKeyEvent& event)
{
  // Releases produced by auto-repeat are skipped too, so panning lasts until the key is really let
  // go.
  if (event.Key != Qt::Key_Space || event.AutoRepeat || !spaceHeld_) return false;
  spaceHeld_ = false;
  SetMouseMode(savedMode_);
  return true;
}

void TCanvasTools::GoToPage(int index)
{
  if (index >= 0 && index < host_.PageCount()) host_.SetActivePage(index);
}

void TCanvasTools::MoveSelectionByKey(int dx, int dy, bool finePixel)
{
  TDiagramLayer* layer = host_.ActiveLayer();
  if (!layer || layer->SelectedCount() == 0 || DragInProgress()) return;
  const TPoint grid = Grid(false);
  const int32_t gridStep = dx != 0 ? grid.X : grid.Y;
  const double scale = dx != 0 ? host_.View().ScaleX : host_.View().ScaleY;
  // One screen pixel in document units, but at least 1: a scale of 0.002 gives 500 units, while a
  // scale of 4 gives 0.25, which rounds to 0 and would not move anything.
  const int32_t pixelStep = std::max<int32_t>(1, RoundInt(1 / scale));
  // A grid step of 1 or less is no useful distance, so the arrow then moves by a pixel just as it
  // does with Alt.
  const int32_t step = finePixel || gridStep <= 1 ? pixelStep : gridStep;
  TPoint applied;
  layer->MoveSelected(dx * step, dy * step, applied, 0, {1, 1}, hdPlainMove);
  layer->EndMoveSelected();
  host_.InvalidateCanvas();
  // Unlike a drag, a key press is a whole change at once.
  host_.RecordUndoStep(UiText("move"), false);
}

} // namespace vt
