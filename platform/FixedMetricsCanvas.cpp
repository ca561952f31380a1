/*
 * Keeps a log of drawing calls and answers text measurements by arithmetic on the font height. The
 * drawing methods go through Record, which appends an entry stamped with the current pen, brush
 * and font; the method then fills in its geometry. TextOut places text with the same formulas that
 * TextExtent and MetricsOf report, so recorded cells agree with measured sizes. The world
 * transform is only stored and stacked: coordinates are logged as the caller gave them.
 */
#include "platform/FixedMetricsCanvas.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <limits>

namespace vt {
namespace {

// The sign of Height is ignored and zero counts as 1, so -13 gives 13 and no font has an empty
// cell.
int32_t FontPixels(const TFont& font)
{
  return std::max(1, std::abs(font.Height));
}

} // namespace

// Half the height, rounded up: height 13 gives 14 / 2 = 7, or 8 in bold.
int32_t TFixedMetricsCanvas::CharWidth(const TFont& font)
{
  return (FontPixels(font) + 1) / 2 + (font.Bold ? 1 : 0);
}

TTextMetrics TFixedMetricsCanvas::MetricsOf(const TFont& font)
{
  const int32_t h = FontPixels(font);
  TTextMetrics metrics;
  metrics.Descent = h / 4;
  // Taking the rest keeps Ascent + Descent equal to Height despite the integer division: 13 splits
  // into 10 and 3.
  metrics.Ascent = h - metrics.Descent;
  metrics.Height = h;
  metrics.AverageCharWidth = CharWidth(font);
  return metrics;
}

std::vector<TCanvasCall> TFixedMetricsCanvas::CallsOf(TCanvasCall::TKind kind) const
{
  std::vector<TCanvasCall> result;
  std::ranges::copy_if(calls_, std::back_inserter(result), [kind](const TCanvasCall& c) { return c.Kind == kind; });
  return result;
}

// The reference points into calls_, so it must be used up before the next Record or ClearCalls.
// Tools are copied here, so later changes to them leave earlier entries alone.
TCanvasCall& TFixedMetricsCanvas::Record(TCanvasCall::TKind kind)
{
  TCanvasCall& call = calls_.emplace_back();
  call.Kind = kind;
  call.Pen = Pen();
  call.Brush = Brush();
  call.Font = Font();
  return call;
}

void TFixedMetricsCanvas::DrawLine(TPoint from, TPoint to)
{
  Record(TCanvasCall::TKind::Line).Points = {from, to};
}

void TFixedMetricsCanvas::Polyline(std::span<const TPoint> points)
{
  Record(TCanvasCall::TKind::Polyline).Points.assign(points.begin(), points.end());
}

void TFixedMetricsCanvas::Polygon(std::span<const TPoint> points)
{
  Record(TCanvasCall::TKind::Polygon).Points.assign(points.begin(), points.end());
}

void TFixedMetricsCanvas::PolyBezier(std::span<const TPoint> points)
{
  Record(TCanvasCall::TKind::PolyBezier).Points.assign(points.begin(), points.end());
}

void TFixedMetricsCanvas::Rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
  Record(TCanvasCall::TKind::Rectangle).Rect = {left, top, right, bottom};
}

void TFixedMetricsCanvas::Ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
  Record(TCanvasCall::TKind::Ellipse).Rect = {left, top, right, bottom};
}

void TFixedMetricsCanvas::RoundRect(int32_t left, int32_t top, int32_t right, int32_t bottom,
                                    int32_t cornerWidth, int32_t cornerHeight)
{
  TCanvasCall& call = Record(TCanvasCall::TKind::RoundRect);
  call.Rect = {left, top, right, bottom};
  call.Corner = {cornerWidth, cornerHeight};
}

void TFixedMetricsCanvas::Arc(int32_t left, int32_t top, int32_t right, int32_t bottom,
                              int32_t startX, int32_t startY, int32_t endX, int32_t endY)
{
  TCanvasCall& call = Record(TCanvasCall::TKind::Arc);
  call.Rect = {left, top, right, bottom};
  // The start point comes first, the end point second.
  call.Points = {{startX, startY}, {endX, endY}};
}

void TFixedMetricsCanvas::FillRect(const TRect& rect)
{
  Record(TCanvasCall::TKind::FillRect).Rect = rect;
}

void TFixedMetricsCanvas::FrameRect(const TRect& rect)
{
  Record(TCanvasCall::TKind::FrameRect).Rect = rect;
}

void TFixedMetricsCanvas::SetPixel(int32_t x, int32_t y, TColor color)
{
  TCanvasCall& call = Record(TCanvasCall::TKind::Pixel);
  call.Points = {{x, y}};
  call.Color = color;
}

TSize TFixedMetricsCanvas::TextExtent(std::string_view text)
{
  // Counts bytes, not characters. The product is formed in 64 bits and capped, so a huge text
  // cannot wrap to a negative width.
  const int64_t width = static_cast<int64_t>(text.size()) * CharWidth(Font());
  return {static_cast<int32_t>(std::min<int64_t>(width, std::numeric_limits<int32_t>::max())), MetricsOf(Font()).Height};
}

// Turns the reference point into the left end of the baseline. With height 13, "abc" centred and
// top-aligned at (100, 50) is 21 wide, so the baseline starts at (90, 60) and the cell is {90, 50,
// 111, 63}.
void TFixedMetricsCanvas::TextOut(int32_t x, int32_t y, std::string_view text)
{
  const TTextMetrics metrics = MetricsOf(Font());
  const int32_t width = TextExtent(text).Width;
  if (TextAlign().Horizontal == THorizontalTextAlign::Center) x -= width / 2;
  if (TextAlign().Horizontal == THorizontalTextAlign::Right) x -= width;
  if (TextAlign().Vertical == TVerticalTextAlign::Top) y += metrics.Ascent;
  if (TextAlign().Vertical == TVerticalTextAlign::Bottom) y -= metrics.Descent;
  TCanvasCall& call = Record(TCanvasCall::TKind::Text);
  call.Points = {{x, y}};
  call.Rect = {x, y - metrics.Ascent, x + width, y + metrics.Descent};
  call.Text = std::string(text);
}

void TFixedMetricsCanvas::StretchDraw(const TRect& dest, const TPixelBufferView& picture, bool smooth)
{
  StretchDraw(dest, picture, TRect{0, 0, picture.Width, picture.Height}, smooth);
}

void TFixedMetricsCanvas::StretchDraw(const TRect& dest, const TPixelBufferView&, const TRect&, bool)
{
  Record(TCanvasCall::TKind::Picture).Rect = dest;
}

void TFixedMetricsCanvas::AlphaBlend(const TRect& dest, const TPixelBufferView&, uint8_t opacity, bool)
{
  TCanvasCall& call = Record(TCanvasCall::TKind::AlphaBlend);
  call.Rect = dest;
  // The opacity travels in the Color field of the entry.
  call.Color = opacity;
}

void TFixedMetricsCanvas::RestoreDeviceState()
{
  // Without a saved state the current transform stays.
  if (savedTransforms_.empty()) return;
  transform_ = savedTransforms_.back();
  savedTransforms_.pop_back();
}

} // namespace vt
