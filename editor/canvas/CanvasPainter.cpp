#include "editor/canvas/CanvasPainter.h"

#include "editor/canvas/CanvasToolsHitPass.h"
#include "editor/canvas/SpatialIndex.h"

#include "foundation/Rounding.h"
#include "model/DiagramContainer.h"
#include "platform/HitCanvas.h"

#include <optional>
#include <vector>

namespace vt {

namespace {

void DrawGrid(TCanvas& canvas, TSize size, const TDrawContext& c, int32_t gridX, int32_t gridY)
{
  if (gridX * c.ScaleX < 6 || gridY * c.ScaleY < 6) return;
  const TRect visible = DocRectFromDevice(c, {0, 0, size.Width, size.Height});
  // Integer division rounds toward zero, which is where the first grid line is taken from.
  const int64_t startX = int64_t(visible.Left) / gridX * gridX;
  const int64_t startY = int64_t(visible.Top) / gridY * gridY;
  for (int64_t y = startY; y < visible.Bottom; y += gridY) {
    for (int64_t x = startX; x < visible.Right; x += gridX) {
      const TPoint p = DocToDevice(c, double(x), double(y));
      canvas.SetPixel(p.X, p.Y, clBlack);
    }
  }
}

// The painted part of the canvas, and the index that finds the objects near it.
struct TPaintedArea {
  TRect Pixels;
  TCanvasIndex* Index;

  // The positions of layer's objects that may paint into the area; none when there is no index (all).
  std::optional<std::vector<int>> Candidates(const TDiagramLayer& layer, const TDrawContext& c) const
  {
    if (!Index) return std::nullopt;
    return Index->Of(layer).PositionsIn(Pixels, c);
  }
  // Draws layer's objects, or those of them that may paint into the area, as DrawObjects does.
  void DrawObjects(TDiagramLayer& layer, TCanvas& canvas, const TDrawContext& c) const
  {
    const auto candidates = Candidates(layer, c);
    if (!candidates) return layer.DrawObjects(canvas, c);
    for (const int i : *candidates) layer[i]->Draw(canvas, c, static_cast<uint32_t>(i));
  }
};

// The shadow pass of the page (global stencil, then every layer), as DrawShadowPass draws it.
void DrawShadows(TCanvas& canvas, TDiagramPage& page, TDrawContext c, const TPaintedArea& area)
{
  if (!c.Document || !c.Document->Shadows) return;
  c.HitCanvas = nullptr;
  c.Mode = rmShadow;
  if (!area.Index) return page.DrawShadowPass(canvas, c);
  c.OriginX += RoundInt(ShadowOffset * c.ScaleX);
  c.OriginY += RoundInt(ShadowOffset * c.ScaleY);
  const auto drawShadows = [&](TDiagramLayer& layer) {
    const std::vector<int> candidates = *area.Candidates(layer, c);
    for (const int i : candidates) layer[i]->DrawShadow(canvas, c);
  };
  drawShadows(*c.Document->GlobalLayer);
  for (TDiagramLayer* layer : page) drawShadows(*layer);
}

TDrawContext WithHit(TDrawContext c, THitCanvas& hit, uint8_t mode)
{
  c.HitCanvas = &hit.Canvas();
  c.Mode = mode;
  return c;
}

TDrawContext WithoutHit(TDrawContext c, uint8_t mode)
{
  c.HitCanvas = nullptr;
  c.Mode = mode;
  return c;
}

// The scene over the whole canvas; drawing outside a damaged part is clipped, and active-layer objects
// away from it are not drawn at all (with an index, no objects away from the painted part are).
void PaintScene(TCanvas& canvas, TSize size, THitCanvas& hit, const TDrawContext& view, const TCanvasScene& scene)
{
  const TRect* damage = scene.Damage ? &*scene.Damage : nullptr;
  const TPaintedArea area{damage ? *damage : TRect{0, 0, size.Width, size.Height}, scene.Index};
  if (scene.Index) scene.Index->StartPaint();
  canvas.SetBrush(TBrush::SolidBrush(scene.Surround));
  canvas.FillRect({0, 0, size.Width, size.Height});
  TDiagramContainer* document = scene.Document;
  if (!document || scene.ActivePageIndex < 0 || scene.ActivePageIndex >= document->Count()) return;
  TDiagramPage& page = *(*document)[scene.ActivePageIndex];
  TDiagramLayer& stencil = *document->GlobalLayer;
  const bool stencilActive = scene.ActiveLayerIndex < 0;

  TDrawContext c = view;
  c.Document = document;
  c.PageIndex = scene.ActivePageIndex;
  c.HitCanvas = nullptr;

  const auto drawWithHits = [&](TDiagramLayer& layer, const TDrawContext& withHit) {
    const auto candidates = area.Candidates(layer, withHit);
    DrawObjectsWithHits(layer, canvas, withHit, damage, candidates ? &*candidates : nullptr);
  };
  if (scene.Preview) {
    c.Mode = rmOtherLayers;
    page.DrawBackground(canvas, c);
    DrawShadows(canvas, page, c, area);
    if (stencilActive) {
      drawWithHits(stencil, WithHit(c, hit, rmOtherLayers));
    } else {
      area.DrawObjects(stencil, canvas, c);
    }
    for (int i = 0; i < page.Count(); ++i) {
      if (i == scene.ActiveLayerIndex) {
        drawWithHits(*page[i], WithHit(c, hit, rmOtherLayers));
      } else {
        area.DrawObjects(*page[i], canvas, c);
      }
    }
  } else {
    c.Mode = rmEditing;
    page.DrawBackground(canvas, c);
    if (scene.ShowGrid) DrawGrid(canvas, size, c, scene.GridX, scene.GridY);
    DrawShadows(canvas, page, c, area);
    const uint8_t activeMode = scene.ShowLinkPoints ? rmEditingLinkPoints : rmEditing;
    if (stencilActive) {
      drawWithHits(stencil, WithHit(c, hit, activeMode));
    } else {
      area.DrawObjects(stencil, canvas, WithoutHit(c, rmOtherLayers));
      for (int i = 0; i <= scene.ActiveLayerIndex && i < page.Count(); ++i) {
        if (i == scene.ActiveLayerIndex) {
          drawWithHits(*page[i], WithHit(c, hit, activeMode));
        } else {
          area.DrawObjects(*page[i], canvas, WithoutHit(c, rmOtherLayers));
        }
      }
    }
  }

  TDiagramLayer* active = stencilActive ? &stencil
                          : scene.ActiveLayerIndex < page.Count() ? page[scene.ActiveLayerIndex]
                                                                   : nullptr;
  if (active) {
    const TDrawContext withHit = WithHit(c, hit, c.Mode);
    const auto candidates = area.Candidates(*active, withHit);
    DrawSelectionsWithHits(*active, canvas, withHit, damage, candidates ? &*candidates : nullptr);
  }
}

} // namespace

void PaintCanvas(TCanvas& canvas, TSize size, THitCanvas& hit, const TDrawContext& view, const TCanvasScene& scene)
{
  if (scene.Damage) {
    // The hit canvas lives on between paints, so its clip is undone afterwards, also when drawing fails.
    struct TRestoredState {
      TCanvas& Canvas;
      ~TRestoredState() { Canvas.RestoreState(); }
    };
    hit.Canvas().SaveState();
    const TRestoredState restore{hit.Canvas()};
    hit.Canvas().IntersectClipRect(*scene.Damage);
    hit.Canvas().SetBrush(TBrush::SolidBrush(HitNothing));
    hit.Canvas().FillRect(*scene.Damage);
    canvas.IntersectClipRect(*scene.Damage);
    PaintScene(canvas, size, hit, view, scene);
    return;
  }
  hit.Clear();
  PaintScene(canvas, size, hit, view, scene);
}

} // namespace vt
