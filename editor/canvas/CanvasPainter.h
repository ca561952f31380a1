// Painting the editor canvas: the active page at the view's scale and origin, and, beside it, the hit
// bitmap in which the objects of the active layer paint themselves in their index colours.
//
// In editing, the layers below the active one are drawn as other layers (mode 2) and the layers above it
// are left out, so that what lies on top never hides what is being edited; the global stencil drawn alone
// when it is the active layer. The preview shows every layer as it will be printed. Only the active layer
// is in the hit bitmap.
#pragma once

#include "model/DrawContext.h"
#include "platform/Canvas.h"

#include <optional>

namespace vt {

class TCanvasIndex;
class TDiagramContainer;
class THitCanvas;

struct TCanvasScene {
  TDiagramContainer* Document = nullptr;
  int ActivePageIndex = 0;
  int ActiveLayerIndex = 0;   // -1 for the global stencil
  bool Preview = false;
  bool ShowLinkPoints = false;
  TColor Surround = 0x808080; // the colour around the page
  // The grid, drawn in editing when ShowGrid is set and both spacings are at least 6 pixels.
  bool ShowGrid = false;
  int32_t GridX = 2520;
  int32_t GridY = 2520;
  // Repaint only this part of both pictures (canvas pixels); the rest keeps what the last paint left.
  std::optional<TRect> Damage;
  // When given, only the objects that the index finds near the painted part are drawn (the same pixels,
  // without visiting the rest of large layers). The index lives on between paints.
  TCanvasIndex* Index = nullptr;
};

// Paints the scene into canvas (of the given pixel size) and hit; view holds origin, scale and default
// font, its mode, page, document and hit canvas are set here. A scene without an active page shows only
// the surround.
void PaintCanvas(TCanvas& canvas, TSize size, THitCanvas& hit, const TDrawContext& view,
                 const TCanvasScene& scene);

} // namespace vt
