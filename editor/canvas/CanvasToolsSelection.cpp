// Hit tests, clicks on objects and the selection box.
#include "editor/canvas/CanvasTools.h"

#include "editor/canvas/CanvasToolsHitPass.h"
#include "model/DiagramLayer.h"
#include "objects/TextObject.h"
#include "platform/HitCanvas.h"
#include "services/UiText.h"

#include <algorithm>

namespace vt {

TCanvasTools::THit TCanvasTools::HitAt(TPoint pixel) const
{
  const TDiagramLayer* layer = host_.ActiveLayer();
  const THitCode code = DecodeHitColor(host_.HitBitmap().ColorAt(pixel.X, pixel.Y));
  if (!layer || !code.IsObject() || code.Index >= layer->Count()) return {};
  return {(*layer)[code.Index], code.Handle};
}

void TCanvasTools::EditPress(const TCanvasMouseEvent& event)
{
  host_.RepaintIfDirty();
  const THit hit = HitAt(event.Pixel);
  if (!hit.Object) {
    bandAnchor_ = event.Pixel;
    bandCorner_ = event.Pixel;
    return;
  }
  ClickObject(event, hit);
}

void TCanvasTools::ClickObject(const TCanvasMouseEvent& event, const THit& hit)
{
  TDiagramLayer& layer = *host_.ActiveLayer();
  moved_ = false;
  if (event.With(kmShift)) {
    // Shift toggles the object in the selection; nothing is dragged.
    dragOrigin_.reset();
    if (hit.Object->Selected) {
      hit.Object->Selected = false;
      host_.SetActiveObject(layer.LastSelected());
      host_.InvalidateCanvas();
    } else {
      host_.SetActiveObject(hit.Object);
    }
    return;
  }
  if (event.Button == cbRight) {
    dragOrigin_.reset();
    if (!hit.Object->Selected) layer.DeselectAll();
    host_.SetActiveObject(hit.Object);
    dragHandle_ = 0;
    return;
  }
  // Pressing the body of a selected object keeps a multiple selection for moving; a handle works on its
  // object alone.
  dragHandle_ = hit.Handle;
  if (hit.Handle != 0 || !hit.Object->Selected) {
    layer.DeselectAll();
    host_.InvalidateCanvas();
  }
  host_.SetActiveObject(hit.Object);
}

void TCanvasTools::UpdateSelectionBand(TPoint corner)
{
  bandCorner_ = corner;
  host_.ShowSelectionBand(NormalizedRect({bandAnchor_->X, bandAnchor_->Y, corner.X, corner.Y}));
}

void TCanvasTools::SelectInBand(bool extend)
{
  host_.RepaintIfDirty();
  TDiagramLayer* layer = host_.ActiveLayer();
  if (!layer) return;
  if (!extend) layer->DeselectAll();
  const TRect band = NormalizedRect({bandAnchor_->X, bandAnchor_->Y, bandCorner_.X, bandCorner_.Y});
  TBaseObject* last = layer->SelectInHitBitmap(band, host_.HitBitmap().Pixels());
  // A box that found nothing, as a plain click on empty canvas, leaves no active object unless Shift kept
  // the selection.
  if (last || !extend) host_.SetActiveObject(last);
  host_.InvalidateCanvas();
}

void TCanvasTools::EditRelease(const TCanvasMouseEvent& event)
{
  TDiagramLayer* layer = host_.ActiveLayer();
  if (bandAnchor_) {
    SelectInBand(event.With(kmShift));
  } else if (moved_ && layer) {
    layer->EndMoveSelected();
    host_.RecordUndoStep(UiText("move"), false);
    moved_ = false;
    if (auto* text = dynamic_cast<TTextObject*>(host_.ActiveObject()); text && text->JustCreated) {
      text->JustCreated = false;
      host_.EditText();
    }
  }
  if (showLinkPoints_) {
    showLinkPoints_ = false;
    host_.InvalidateCanvas();
  }
  host_.SetCanvasMenuEnabled(true);
}

} // namespace vt
