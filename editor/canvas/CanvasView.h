// The drawing panel: the canvas showing the active page, with its scroll bars below and to the right, and
// the view state behind it (scale, origin, zoom, the hit bitmap).
//
// The canvas keeps its last picture in an off-screen bitmap and repaints it only while it is marked dirty;
// every change of what it shows goes through InvalidateCanvas.
#pragma once

#include "editor/canvas/CanvasDamage.h"
#include "editor/canvas/CanvasPainter.h"
#include "editor/canvas/SpatialIndex.h"
#include "platform/HitCanvas.h"
#include "render/FastBitmap.h"

#include <QWidget>

#include <functional>
#include <memory>

class QScrollBar;

namespace vt {

class TCanvasFrame;

class TCanvasView : public QWidget {
  Q_OBJECT
public:
  // scene is asked for what to show each time the canvas repaints.
  TCanvasView(std::function<TCanvasScene()> scene, QWidget* parent);
  ~TCanvasView() override;

  // Pixels per document unit at 100 %: the screen's pixels per inch over 64008 (96 when unknown).
  double ScreenScale() const { return screenScale_; }
  double ZoomFactor() const { return zoomFactor_; }
  // The view scale becomes factor x ScreenScale; the scroll ranges follow.
  void SetZoomFactor(double factor);

  TDrawContext& ViewContext() { return view_; }
  // The colour around the page.
  void SetSurroundColor(TColor color);
  TColor SurroundColor() const { return surround_; }
  // The document's default text font: name and size in points.
  void SetDocumentFont(const std::string& name, int pointSize);
  const TFont& DocumentFont() const { return documentFont_; }

  // The scroll ranges reach two inches beyond the page on every side.
  void UpdateScrollRanges();
  void SetScrollPosition(int x, int y);
  QScrollBar* ScrollBarX() const { return scrollX_; }
  QScrollBar* ScrollBarY() const { return scrollY_; }
  QWidget* CanvasFrame() const;

  void InvalidateCanvas();
  // Only these canvas pixels need repainting (a drag step); a whole invalidation still repaints everything.
  void InvalidateCanvasRect(const TRect& pixels);
  bool CanvasDirty() const { return damage_.Dirty(); }
  // Repaints the off-screen picture now when it is dirty, so that the hit bitmap is current.
  void RepaintIfDirty();
  const THitCanvas& HitBitmap() const { return *hit_; }
  // The last painted picture (32 bits per pixel).
  const TFastBitmap& Picture() const { return picture_; }

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  friend class TCanvasFrame;
  void LayOut();
  void Paint();

  std::function<TCanvasScene()> scene_;
  TCanvasFrame* frame_;
  QScrollBar* scrollX_;
  QScrollBar* scrollY_;
  TDrawContext view_;
  TFont documentFont_;
  double screenScale_;
  double zoomFactor_ = 1.0;
  TColor surround_ = 0x808080;
  TCanvasDamage damage_;
  TCanvasIndex index_;
  TFastBitmap picture_;
  std::unique_ptr<THitCanvas> hit_;
};

} // namespace vt
