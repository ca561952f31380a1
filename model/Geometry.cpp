/*
 * Orders and merges rectangles by comparing edges only, so no coordinate can overflow.
 */
#include "model/Geometry.h"

#include <algorithm>
#include <utility>

namespace vt {

TRect NormalizedRect(const TRect& r)
{
  TRect n = r;
  if (n.Right < n.Left) std::swap(n.Left, n.Right);
  if (n.Bottom < n.Top) std::swap(n.Top, n.Bottom);
  return n;
}

void UnionRect(TRect& a, const TRect& b)
{
  // Expects ordered rectangles: b from 8 to 2 would leave a at 3 to 4.
  a.Left = std::min(a.Left, b.Left);
  a.Top = std::min(a.Top, b.Top);
  a.Right = std::max(a.Right, b.Right);
  a.Bottom = std::max(a.Bottom, b.Bottom);
}

} // namespace vt
