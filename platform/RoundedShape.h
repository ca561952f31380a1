// Pixel rows of rectangles with elliptic corners, the family that ellipses and rounded rectangles belong
// to, computed here rather than by the platform's curve flattening: QPainter's aliased ellipse outlines
// stray up to two pixels outside their bounding box for flat ellipses, while the drawing code needs
// every figure to stay inside its end-exclusive rectangle and to cover the same pixels on the display
// and on the hit canvas.
//
// A pixel (x, y) covers the square [x, x + 1) x [y, y + 1) and belongs to a shape when its centre lies
// inside (centres on the left or top edge count, those on the right or bottom edge do not). A one-pixel
// outline is the set of shape pixels with a 4-neighbour outside the shape, which keeps it thin and
// closed. A wide outline is the ring between the shape grown and shrunk by half the pen width around
// the line through the centres of the outermost pixels.
#pragma once

#include "platform/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

namespace vt {

struct TPixelSpan {
  int32_t Y = 0;
  int32_t Left = 0;  // first pixel
  int32_t Right = 0; // one past the last pixel
};

// The first pixel whose centre lies at or after a coordinate, kept well inside the int32 range. Inline: it
// runs for both ends of every row of every figure and wide line.
inline int32_t FirstCentreAtOrAfter(double from)
{
  constexpr double Limit = 1 << 30;
  return static_cast<int32_t>(std::clamp(std::ceil(from - 0.5), -Limit, Limit));
}

class TRoundedShape {
public:
  // Bounds in continuous pixel coordinates; RadiusX/RadiusY are the corner ellipse's radii, clamped to
  // half the size. Radii of half the size give an ellipse, radii of 0 a rectangle.
  TRoundedShape(double left, double top, double right, double bottom, double radiusX, double radiusY);

  // The figure (l, t, r, b) of the drawing interface with corner diameters (cw, ch).
  static TRoundedShape Figure(int32_t l, int32_t t, int32_t r, int32_t b, double cornerWidth, double cornerHeight);

  int32_t FirstRow() const;
  int32_t EndRow() const; // one past the last row
  std::optional<TPixelSpan> Row(int32_t y) const
  {
    const TPixelSpan span = Ends(y);
    if (span.Left >= span.Right) return std::nullopt;
    return span;
  }
  // Row for loops over many rows: the span is empty (Left >= Right) where the row misses the shape.
  // Defined here so that the span stays in registers; an optional handed back from an out-of-line call
  // goes through the stack and stalls on every row.
  TPixelSpan Ends(int32_t y) const
  {
    const double yc = y + 0.5;
    if (yc < top_ || yc >= bottom_) return {y, 0, 0};
    TPixelSpan span{y, straightLeft_, straightRight_};
    if (ry_ > 0 && (yc < top_ + ry_ || yc > bottom_ - ry_) && !CornerRow(yc, span)) return {y, 0, 0};
    return span;
  }
  // Ends(y) for the rows First .. End - 1 in turn, replacing what Rows held; cheaper than Ends row by row,
  // as the lower corner rows take the ends of the upper ones wherever the two mirror each other exactly.
  void RowEnds(int32_t first, int32_t end, std::vector<TPixelSpan>& rows) const;
  // The same shape grown (positive) or shrunk (negative) by a distance on every side.
  TRoundedShape Offset(double distance) const;

private:
  // The ends of a row that crosses a corner, or false when the row passes outside both corners.
  bool CornerRow(double yc, TPixelSpan& span) const;

  double left_, top_, right_, bottom_, rx_, ry_;
  // The ends of the rows between the corners, where the sides run straight.
  int32_t straightLeft_, straightRight_;
};

struct TShapePixels {
  std::vector<TPixelSpan> Outline;
  std::vector<TPixelSpan> Interior;
  // The rows of the shape and of its hole while rasterising, kept to reuse their storage.
  std::vector<TPixelSpan> Rows;
  std::vector<TPixelSpan> Holes;
};

// Outline and interior of the figure (l, t, r, b) with corner diameters (cw, ch) for a pen of the given
// width (0 or 1: one pixel; a negative width means no pen and puts everything in the interior), as far
// as it lies within Visible. The spans replace what Pixels held, reusing its storage.
void RasteriseFigure(int32_t l, int32_t t, int32_t r, int32_t b, double cornerWidth, double cornerHeight,
                     int32_t penWidth, const TRect& visible, TShapePixels& pixels);

// Keeps the pixels whose centres lie within the angle range, counter-clockwise on the screen from
// startDegrees through sweepDegrees (0 < sweep <= 360), seen from (centreX, centreY).
std::vector<TPixelSpan> ClipToAngles(const std::vector<TPixelSpan>& spans, double centreX, double centreY,
                                     double startDegrees, double sweepDegrees);

} // namespace vt
