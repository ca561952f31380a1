#include "editor/canvas/CanvasPainter.h"

#include "editor/canvas/CanvasToolsHitPass.h"

#include "model/DiagramContainer.h"
#include "platform/HitCanvas.h"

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

void DrawShadows(TCanvas& canvas, TDiagramPage& page, TDrawContext c)
{
  if (!c.Document || !c.Document->Shadows) return;
  c.HitCanvas = nullptr;
  c.Mode = rmShadow;
  page.DrawShadowPass(canvas, c);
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
// away from it are not drawn at all.
void PaintScene(TCanvas& canvas, TSize size, THitCanvas& hit, const TDrawContext& view, const TCanvasScene& scene)
{
  const TRect* damage = scene.Damage ? &*scene.Damage : nullptr;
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

  if (scene.Preview) {
    c.Mode = rmOtherLayers;
    page.DrawBackground(canvas, c);
    DrawShadows(canvas, page, c);
    if (stencilActive) {
      DrawObjectsWithHits(stencil, canvas, WithHit(c, hit, rmOtherLayers), damage);
    } else {
      stencil.DrawObjects(canvas, c);
    }
    for (int i = 0; i < page.Count(); ++i) {
      if (i == scene.ActiveLayerIndex) {
        DrawObjectsWithHits(*page[i], canvas, WithHit(c, hit, rmOtherLayers), damage);
      } else {
        page[i]->DrawObjects(canvas, c);
      }
    }
  } else {
    c.Mode = rmEditing;
    page.DrawBackground(canvas, c);
    if (scene.ShowGrid) DrawGrid(canvas, size, c, scene.GridX, scene.GridY);
    DrawShadows(canvas, page, c);
    const uint8_t activeMode = scene.ShowLinkPoints ? rmEditingLinkPoints : rmEditing;
    if (stencilActive) {
      DrawObjectsWithHits(stencil, canvas, WithHit(c, hit, activeMode), damage);
    } else {
      stencil.DrawObjects(canvas, WithoutHit(c, rmOtherLayers));
      for (int i = 0; i <= scene.ActiveLayerIndex && i < page.Count(); ++i) {
        if (i == scene.ActiveLayerIndex) {
          DrawObjectsWithHits(*page[i], canvas, WithHit(c, hit, activeMode), damage);
        } else {
          page[i]->DrawObjects(canvas, WithoutHit(c, rmOtherLayers));
        }
      }
    }
  }

  TDiagramLayer* active = stencilActive ? &stencil
                          : scene.ActiveLayerIndex < page.Count() ? page[scene.ActiveLayerIndex]
                                                                   : nullptr;
  if (active) DrawSelectionsWithHits(*active, canvas, WithHit(c, hit, c.Mode), damage);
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
