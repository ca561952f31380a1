// Pixel rows of lines drawn with a wide solid pen: every segment is the set of points within half the pen
// width of the line between the centres of its end pixels, which gives round caps and, where segments meet,
// round joins. A pixel belongs to it when its centre does; centres on the left or top edge of a segment
// count, those on its right or bottom edge do not, so that a pen of even width covers exactly as many rows
// or columns as it is wide.
#pragma once

#include "platform/Canvas.h"
#include "platform/RoundedShape.h"

#include <cstdint>
#include <span>
#include <vector>

namespace vt {

// Appends the rows of the segments between successive points (and from the last point back to the first
// when closed) for a pen of the given width, as far as they lie within Visible. Segments overlap where they
// meet: the spans are meant for painting over, not for combining with the pixels beneath.
void RasteriseWideLines(std::span<const TPoint> points, bool closed, int32_t penWidth, const TRect& visible,
                        std::vector<TPixelSpan>& spans);

} // namespace vt
