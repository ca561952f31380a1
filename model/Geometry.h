// The geometry records of the document model. Points and rectangles are the drawing interface's integer
// records, in document units (1/64008 inch) here; link points are positions relative to an object's rectangle.
// Line objects keep their two end points in a rectangle, so a stored rectangle need not be ordered.
#pragma once

#include "foundation/SmallBlockPool.h"
#include "platform/Canvas.h"

#include <cstdint>
#include <vector>

namespace vt {

// A position relative to an object's rectangle: 0 is the left/top edge, 1 the right/bottom edge.
struct TFloatPoint {
  double X = 0;
  double Y = 0;
  friend bool operator==(const TFloatPoint&, const TFloatPoint&) = default;
};

// Kept in the small-block pool: nearly every object has a few.
using TLinkPoints = std::vector<TFloatPoint, TSmallBlockAllocator<TFloatPoint>>;

// The same rectangle with Left <= Right and Top <= Bottom.
TRect NormalizedRect(const TRect& r);

// Widens a to contain b.
void UnionRect(TRect& a, const TRect& b);

// Coordinates computed in 64 bits come back into the int32 range here, saturating instead of wrapping.
constexpr int32_t SaturatedInt32(int64_t v)
{
  return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<int32_t>(v);
}

} // namespace vt
