// A canvas with known, font-independent text metrics that records what is drawn on it instead of
// rasterising. Text layout and drawing code can be tested against it without depending on which fonts
// are installed or how they are hinted.
//
// Metrics for a font whose Height has magnitude h (h = 1 when Height is 0), whatever the family:
// every character is (h + 1) / 2 pixels wide, the ascent is h - h / 4, the descent h / 4, the height h,
// no leading. Bold text is one pixel wider per character.
#pragma once

#include "platform/Canvas.h"

#include <string>
#include <vector>

namespace vt {

struct TCanvasCall {
  enum class TKind : uint8_t {
    Line, Polyline, Polygon, PolyBezier, Rectangle, Ellipse, RoundRect, Arc, FillRect, FrameRect,
    Pixel, Text, Picture, AlphaBlend,
  };
  TKind Kind = TKind::Line;
  std::vector<TPoint> Points; // line ends, vertices, arc radial points; for text the left end of the baseline
  TRect Rect;                 // figure, fill, picture target; for text its cell
  TSize Corner;               // corner ellipse of RoundRect
  std::string Text;           // the bytes of TextOut
  TPen Pen;
  TBrush Brush;
  TFont Font;
  TColor Color = clNone;      // SetPixel
};

class TFixedMetricsCanvas : public TCanvas {
public:
  explicit TFixedMetricsCanvas(TSize size = {1000, 1000}) : size_(size) {}

  const std::vector<TCanvasCall>& Calls() const { return calls_; }
  // Only the calls of one kind, in drawing order.
  std::vector<TCanvasCall> CallsOf(TCanvasCall::TKind kind) const;
  void ClearCalls() { calls_.clear(); }

  // The metrics above for any font, so tests can state expectations in the same terms.
  static int32_t CharWidth(const TFont& font);
  static TTextMetrics MetricsOf(const TFont& font);

  TSize Size() const override { return size_; }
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
  // Nothing is rasterised, so there is nothing to read back.
  TColor GetPixel(int32_t, int32_t) const override { return clNone; }
  void TextOut(int32_t x, int32_t y, std::string_view text) override;
  TSize TextExtent(std::string_view text) override;
  TTextMetrics TextMetrics() override { return MetricsOf(Font()); }
  void StretchDraw(const TRect& dest, const TPixelBufferView& picture, bool smooth) override;
  void StretchDraw(const TRect& dest, const TPixelBufferView& picture, const TRect& source, bool smooth) override;
  void AlphaBlend(const TRect& dest, const TPixelBufferView& picture, uint8_t opacity, bool premultiplied) override;
  void SetWorldTransform(const TXForm& transform) override { transform_ = transform; }
  TXForm WorldTransform() const override { return transform_; }
  void IntersectClipRect(const TRect&) override {}
  void ExcludeClipRect(const TRect&) override {}
  void IntersectClipPolygons(std::span<const std::vector<TPoint>>, TPolyFillMode) override {}

protected:
  void DrawLine(TPoint from, TPoint to) override;
  void SaveDeviceState() override { savedTransforms_.push_back(transform_); }
  void RestoreDeviceState() override;

private:
  TCanvasCall& Record(TCanvasCall::TKind kind);

  TSize size_;
  TXForm transform_;
  std::vector<TXForm> savedTransforms_;
  std::vector<TCanvasCall> calls_;
};

} // namespace vt
