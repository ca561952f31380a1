// The canvas backend over QPainter, without antialiasing of figures.
//
// QPainter's aliased rasteriser is steered into the pixel rules of TCanvas (Canvas.h):
// - one-pixel pens are cosmetic. Qt's cosmetic lines drop their right or bottom end pixel whatever their
//   direction, so lines are drawn with both ends and the end pixel is put back afterwards (on our own
//   pixel buffers; on other devices the end pixel stays). Horizontal and vertical ones on our own pixels
//   are written as the spans that leaves, without the painter;
// - an outlined rectangle (l, t, r, b) is Qt's rectangle of size (r - l - 1, b - t - 1), whose cosmetic
//   outline covers the columns l .. r-1; fills without outline are sampled at pixel centres over the
//   exact area [l, r) x [t, b);
// - ellipses, rounded rectangles and arcs are rasterised by RoundedShape (Qt's curve outlines stray
//   outside their box) whenever the world transform is a whole-pixel shift and the pen is solid, on pixel
//   devices only: vector devices (SVG, PDF) keep Qt's curves, and their one-pixel lines run along pixel
//   centres so that they stay sharp;
// - wide pens run through pixel centres (coordinates + 0.5) with round caps and joins, so that they
//   spread evenly to both sides of the line. Solid ones on our own pixel buffers are rasterised by
//   WideLines (Qt's stroker builds and fills a curved outline for every line, many times slower); dashed
//   ones, combining raster operations (overlapping segments would meet twice) and other devices go
//   through Qt.
// Raster operations (Canvas.h) become Qt's bitwise composition modes on pixel devices. Separate one-pixel
// segments would meet twice at their shared vertices, where a second inversion undoes the first, so
// combining polylines and outlines are drawn as one connected path.
// With exact colours (the hit canvas) nothing is ever blended: fonts are drawn without antialiasing,
// pictures are stretched without filtering and alpha-blended pictures are left out.
#pragma once

#include "platform/Canvas.h"
#include "platform/QtTextCache.h"
#include "platform/RoundedShape.h"

#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <QTransform>

#include <memory>
#include <optional>
#include <vector>

namespace vt {

enum class TColorFidelity : uint8_t { Display, Exact };

class TQtCanvas : public TCanvas {
public:
  // Draws on a painter that the caller owns (a widget, a printer) and keeps active meanwhile.
  explicit TQtCanvas(QPainter& painter, TColorFidelity fidelity = TColorFidelity::Display);
  // Draws into a 24- or 32-bit pixel buffer that the caller owns, without copying it. An empty buffer
  // gives a canvas whose drawing goes nowhere.
  explicit TQtCanvas(const TPixelBufferView& target, TColorFidelity fidelity = TColorFidelity::Display);
  ~TQtCanvas() override;

  TSize Size() const override;

  void Polyline(std::span<const TPoint> points) override;
  void Polygon(std::span<const TPoint> points) override;
  void PolyBezier(std::span<const TPoint> points) override;
  void Rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
  void Ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
  void RoundRect(int32_t left, int32_t top, int32_t right, int32_t bottom,
                 int32_t cornerWidth, int32_t cornerHeight) override;
  void Arc(int32_t left, int32_t top, int32_t right, int32_t bottom,
           int32_t startX, int32_t startY, int32_t endX, int32_t endY) override;
  void FillRect(const TRect& rect) override;
  void FrameRect(const TRect& rect) override;

  void SetPixel(int32_t x, int32_t y, TColor color) override;
  TColor GetPixel(int32_t x, int32_t y) const override;

  void TextOut(int32_t x, int32_t y, std::string_view text) override;
  TSize TextExtent(std::string_view text) override;
  TTextMetrics TextMetrics() override;

  void StretchDraw(const TRect& dest, const TPixelBufferView& picture, bool smooth) override;
  void StretchDraw(const TRect& dest, const TPixelBufferView& picture, const TRect& source,
                   bool smooth) override;
  void AlphaBlend(const TRect& dest, const TPixelBufferView& picture, uint8_t opacity,
                  bool premultiplied) override;

  void SetWorldTransform(const TXForm& transform) override;
  TXForm WorldTransform() const override;
  void IntersectClipRect(const TRect& rect) override;
  void ExcludeClipRect(const TRect& rect) override;
  void IntersectClipPolygons(std::span<const std::vector<TPoint>> polygons, TPolyFillMode rule) override;

protected:
  void DrawLine(TPoint from, TPoint to) override;
  void FontChanged() override { face_ = nullptr; }
  void SaveDeviceState() override;
  void RestoreDeviceState() override;

private:
  struct TSavedPixel {
    uint8_t* Address;
    uint8_t Bytes[4];
  };
  struct TDeviceState {
    TXForm Transform;
    std::optional<TRect> Clip;
    bool ClipIsRect;
  };

  void Begin();
  // The world transform as a whole-pixel shift, if it is one.
  std::optional<TPoint> PixelShift() const;
  bool WritesOwnPixels() const { return !target_.IsEmpty() && clipIsRect_ && PixelShift().has_value(); }
  std::optional<TSavedPixel> SavePixel(TPoint logical) const;
  // The part of the logical plane that can show, with a pixel to spare on every side.
  TRect VisibleArea() const;
  void PaintSpans(const std::vector<TPixelSpan>& spans, const TBrush& paint);
  // Horizontal and vertical one-pixel solid lines on our own pixels, as spans; false for other lines,
  // which the painter draws.
  bool DrawAxisLine(TPoint from, TPoint to);
  // Lines with a wide solid pen on pixels, as spans (WideLines.h); false where the painter draws them.
  bool DrawWideLines(std::span<const TPoint> points, bool closed);
  void DrawOutlinedFigure(int32_t left, int32_t top, int32_t right, int32_t bottom, double cornerWidth,
                          double cornerHeight);
  // Select the pen (or none) and the raster operation for an outline; returns false when the pen draws
  // nothing.
  bool SelectPen();
  void SelectBrush();
  // The raster operation that figures drawn now combine with, Copy where this device cannot combine.
  TRasterOp EffectiveRasterOp() const;
  void UseRasterOp(TRasterOp op);
  // Offset of stroke coordinates: 0 for one-pixel pens on pixels, half a pixel for wide ones and on vector
  // devices, so that lines run along pixel centres.
  double StrokeOffset() const;
  // Vertices of a filled area: shifted by half a pixel on pixels, so that pixel centres are sampled against
  // the vertices as given; exact on vector devices.
  QPolygonF FillArea(std::span<const TPoint> points) const;
  // Selects pen and brush and gives the rectangle Qt must be handed for the figure (l, t, r, b).
  QRectF FigureRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
  TQtFace& CurrentFace();
  void DrawPicture(const QRectF& dest, const QImage& picture, const QRectF& source, bool smooth);

  std::unique_ptr<QImage> ownImage_;
  std::unique_ptr<QPainter> ownPainter_;
  QPainter* painter_ = nullptr;
  bool scratch_ = false; // drawing on a stand-in pixel for an empty target
  TPixelBufferView target_; // our own pixels, when the canvas draws on a buffer
  TColorFidelity fidelity_;
  QTransform baseTransform_; // the painter's own transform, beneath the world transform
  QPainter::CompositionMode baseComposition_ = QPainter::CompositionMode_SourceOver; // the painter's own
  bool rasterDevice_ = false; // pixels that composition modes can combine with
  TXForm transform_;
  // The clip in device pixels, known while it is a rectangle (the intersection of rectangles given under
  // whole-pixel shifts); direct pixel writes honour it.
  std::optional<TRect> clip_;
  bool clipIsRect_ = true;
  std::vector<TDeviceState> savedDeviceStates_;
  // The Qt forms of the current pen and brush, remade only when those change.
  TPen penKey_;
  QPen qpen_{Qt::NoPen};
  bool penValid_ = false;
  TBrush brushKey_;
  QBrush qbrush_;
  bool brushValid_ = false;
  TQtFaceCache faces_{fidelity_ == TColorFidelity::Exact};
  TQtFace* face_ = nullptr; // the face of the current font, found again after the font changes
  TShapePixels shapePixels_; // reused between figures
  std::vector<TPixelSpan> lineSpans_; // reused between lines
  std::vector<uint8_t> solidRun_; // 24-bit pixels of one colour for span fills
  TColor solidRunColor_ = clNone;  // the colour solidRun_ holds
};

} // namespace vt
