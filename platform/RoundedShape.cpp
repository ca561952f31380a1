#include "platform/RoundedShape.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vt {
namespace {

// Keeps the part of a row inside the visible columns. Inlined: it runs up to three times per row.
inline void AppendSpan(std::vector<TPixelSpan>& spans, const TPixelSpan& visible, int32_t y, int32_t left, int32_t right)
{
  left = std::max(left, visible.Left);
  right = std::min(right, visible.Right);
  if (left < right) spans.push_back({y, left, right});
}

} // namespace

TRoundedShape::TRoundedShape(double left, double top, double right, double bottom, double radiusX, double radiusY)
    : left_(left), top_(top), right_(std::max(left, right)), bottom_(std::max(top, bottom))
{
  rx_ = std::clamp(radiusX, 0.0, (right_ - left_) / 2);
  ry_ = std::clamp(radiusY, 0.0, (bottom_ - top_) / 2);
  if (rx_ == 0 || ry_ == 0) rx_ = ry_ = 0;
  straightLeft_ = FirstCentreAtOrAfter(left_);
  straightRight_ = FirstCentreAtOrAfter(right_);
}

TRoundedShape TRoundedShape::Figure(int32_t l, int32_t t, int32_t r, int32_t b, double cornerWidth, double cornerHeight)
{
  return TRoundedShape(std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b), cornerWidth / 2, cornerHeight / 2);
}

int32_t TRoundedShape::FirstRow() const { return FirstCentreAtOrAfter(top_); }
int32_t TRoundedShape::EndRow() const { return FirstCentreAtOrAfter(bottom_); }

bool TRoundedShape::CornerRow(double yc, TPixelSpan& span) const
{
  // How far the row lies beyond the straight sides, and how far that pulls its ends in.
  double d = 0;
  if (yc < top_ + ry_) d = top_ + ry_ - yc;
  else if (yc > bottom_ - ry_) d = yc - (bottom_ - ry_);
  if (!(d > 0)) return true;
  const double q = d / ry_;
  if (q >= 1) return false;
  const double inset = rx_ - rx_ * std::sqrt(1 - q * q);
  span.Left = FirstCentreAtOrAfter(left_ + inset);
  span.Right = FirstCentreAtOrAfter(right_ - inset);
  return true;
}

void TRoundedShape::RowEnds(int32_t first, int32_t end, std::vector<TPixelSpan>& rows) const
{
  rows.clear();
  // When the centres of the upper and lower corner curves, top + ry and bottom - ry, add up to a whole
  // number without rounding, a row below the lower centre lies exactly as far from it as its mirror row
  // lies above the upper centre: both distances are rounded from the same real value, so the mirror's
  // ends, computed first, serve for the row too, and half the square roots are saved.
  const double upper = top_ + ry_;
  const double lower = bottom_ - ry_;
  const double sum = upper + lower;
  const double fromUpper = sum - upper; // the sum is exact when both parts come back unchanged
  const bool mirrored = ry_ > 0 && upper - (sum - fromUpper) == 0 && lower - fromUpper == 0 &&
                        sum == std::floor(sum) && std::abs(sum) < double(1 << 30);
  const int64_t rowsAround = mirrored ? static_cast<int64_t>(sum) - 1 : 0; // y + mirror(y)
  auto inside = [&](double yc) { return yc >= top_ && yc < bottom_; };
  for (int32_t y = first; y < end; ++y) {
    const double yc = y + 0.5;
    const int64_t mirror = rowsAround - y;
    if (mirrored && mirror >= first && mirror < y && inside(yc) && !(yc < upper) && yc > lower &&
        inside(mirror + 0.5) && mirror + 0.5 < upper) {
      const TPixelSpan& above = rows[static_cast<size_t>(mirror - first)];
      rows.push_back({y, above.Left, above.Right});
      continue;
    }
    rows.push_back(Ends(y));
  }
}

TRoundedShape TRoundedShape::Offset(double distance) const
{
  const bool rounded = rx_ > 0;
  const double rx = rounded ? std::max(0.0, rx_ + distance) : 0;
  const double ry = rounded ? std::max(0.0, ry_ + distance) : 0;
  return TRoundedShape(left_ - distance, top_ - distance, right_ + distance, bottom_ + distance, rx, ry);
}

void RasteriseFigure(int32_t l, int32_t t, int32_t r, int32_t b, double cornerWidth, double cornerHeight,
                     int32_t penWidth, const TRect& visible, TShapePixels& pixels)
{
  pixels.Outline.clear();
  pixels.Interior.clear();
  const TPixelSpan visibleColumns{0, visible.Left, visible.Right};
  // Only the visible rows are walked, so that a huge figure costs no more than the view it crosses.
  auto firstRow = [&](const TRoundedShape& shape) { return std::max(shape.FirstRow(), visible.Top); };
  auto endRow = [&](const TRoundedShape& shape) { return std::min(shape.EndRow(), visible.Bottom); };
  const TRoundedShape figure = TRoundedShape::Figure(l, t, r, b, cornerWidth, cornerHeight);
  const auto empty = [](const TPixelSpan& span) { return span.Left >= span.Right; };
  if (penWidth < 0) {
    figure.RowEnds(firstRow(figure), endRow(figure), pixels.Rows);
    for (const TPixelSpan& span : pixels.Rows)
      if (!empty(span)) AppendSpan(pixels.Interior, visibleColumns, span.Y, span.Left, span.Right);
    return;
  }
  if (penWidth <= 1) {
    // Each row's outline depends on the rows above and below.
    const int32_t first = firstRow(figure);
    const int32_t end = endRow(figure);
    if (first >= end) return;
    figure.RowEnds(first - 1, end + 1, pixels.Rows);
    for (size_t i = 1; i + 1 < pixels.Rows.size(); ++i) {
      const TPixelSpan& above = pixels.Rows[i - 1];
      const TPixelSpan& span = pixels.Rows[i];
      const TPixelSpan& below = pixels.Rows[i + 1];
      if (empty(span)) continue;
      const int32_t y = span.Y;
      int32_t innerLeft = span.Right;
      int32_t innerRight = span.Right;
      if (!empty(above) && !empty(below)) {
        innerLeft = std::max({span.Left + 1, above.Left, below.Left});
        innerRight = std::min({span.Right - 1, above.Right, below.Right});
      }
      if (innerLeft >= innerRight) {
        AppendSpan(pixels.Outline, visibleColumns, y, span.Left, span.Right);
      } else {
        AppendSpan(pixels.Outline, visibleColumns, y, span.Left, innerLeft);
        AppendSpan(pixels.Interior, visibleColumns, y, innerLeft, innerRight);
        AppendSpan(pixels.Outline, visibleColumns, y, innerRight, span.Right);
      }
    }
    return;
  }
  // The pen runs along the centres of the outermost pixels, half a pixel inside the figure's edge.
  const TRoundedShape centreLine = figure.Offset(-0.5);
  const TRoundedShape outer = centreLine.Offset(penWidth / 2.0);
  const TRoundedShape inner = centreLine.Offset(-penWidth / 2.0);
  outer.RowEnds(firstRow(outer), endRow(outer), pixels.Rows);
  inner.RowEnds(firstRow(outer), endRow(outer), pixels.Holes);
  for (size_t i = 0; i < pixels.Rows.size(); ++i) {
    const TPixelSpan& span = pixels.Rows[i];
    const TPixelSpan& hole = pixels.Holes[i];
    const int32_t y = span.Y;
    if (empty(span)) continue;
    if (empty(hole)) {
      AppendSpan(pixels.Outline, visibleColumns, y, span.Left, span.Right);
      continue;
    }
    AppendSpan(pixels.Outline, visibleColumns, y, span.Left, hole.Left);
    AppendSpan(pixels.Interior, visibleColumns, y, hole.Left, hole.Right);
    AppendSpan(pixels.Outline, visibleColumns, y, hole.Right, span.Right);
  }
}

std::vector<TPixelSpan> ClipToAngles(const std::vector<TPixelSpan>& spans, double centreX, double centreY,
                                     double startDegrees, double sweepDegrees)
{
  std::vector<TPixelSpan> result;
  auto inRange = [&](int32_t x, int32_t y) {
    const double angle = std::atan2(centreY - (y + 0.5), (x + 0.5) - centreX) * 180 / std::numbers::pi;
    const double from = std::fmod(std::fmod(angle - startDegrees, 360.0) + 360.0, 360.0);
    return from <= sweepDegrees;
  };
  for (const TPixelSpan& span : spans) {
    int32_t runStart = span.Right;
    for (int32_t x = span.Left; x <= span.Right; ++x) {
      const bool keep = x < span.Right && inRange(x, span.Y);
      if (keep && runStart == span.Right) runStart = x;
      if (!keep && runStart != span.Right) {
        result.push_back({span.Y, runStart, x});
        runStart = span.Right;
      }
    }
  }
  return result;
}

} // namespace vt
