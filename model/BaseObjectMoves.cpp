// The geometry operations of TBaseObject: grid-snapped handle moves, scaling, rotation and mirroring.
// Coordinates are computed in 64 bits and saturated back, so extreme stored values cannot overflow.
#include "model/BaseObject.h"

#include "foundation/Rounding.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vt {

namespace {

bool MovesLeft(int handle) { return handle == hdTopLeft || handle == hdBottomLeft || handle == hdLeftMiddle; }
bool MovesRight(int handle) { return handle == hdTopRight || handle == hdBottomRight || handle == hdRightMiddle; }
bool MovesTop(int handle) { return handle == hdTopLeft || handle == hdTopRight || handle == hdTopMiddle; }
bool MovesBottom(int handle)
{
  return handle == hdBottomLeft || handle == hdBottomRight || handle == hdBottomMiddle;
}

void ShiftRect(TRect& r, int64_t dx, int64_t dy)
{
  r.Left = SaturatedInt32(r.Left + dx);
  r.Right = SaturatedInt32(r.Right + dx);
  r.Top = SaturatedInt32(r.Top + dy);
  r.Bottom = SaturatedInt32(r.Bottom + dy);
}

} // namespace

void TBaseObject::MoveHandle(int32_t dx, int32_t dy, TPoint& delta, uint32_t flags, TPoint grid, int handle)
{
  const int64_t gx = std::max<int32_t>(grid.X, 1);
  const int64_t gy = std::max<int32_t>(grid.Y, 1);
  // The grid position nearest to v moved by the drag.
  const auto snapX = [&](int64_t v) { return gx * RoundInt64((double(v) + dx) / double(gx)); };
  const auto snapY = [&](int64_t v) { return gy * RoundInt64((double(v) + dy) / double(gy)); };

  TRect& b = Bounds;
  if (handle == hdSnapMove) {
    int64_t moveX = snapX(0), moveY = snapY(0);
    double nearest = std::numeric_limits<double>::infinity();
    for (int i = 0; i < static_cast<int>(LinkPoints.size()); ++i) {
      const TPoint p = LinkPointPosition(i);
      const int64_t sx = snapX(p.X), sy = snapY(p.Y);
      const double ex = double(p.X) + dx - double(sx), ey = double(p.Y) + dy - double(sy);
      const double distance = ex * ex + ey * ey;
      if (distance < nearest) {
        nearest = distance;
        moveX = sx - p.X;
        moveY = sy - p.Y;
      }
    }
    delta = {SaturatedInt32(moveX), SaturatedInt32(moveY)};
    ShiftRect(b, delta.X, delta.Y);
  } else if (handle >= hdTopLeft && handle <= hdRightMiddle) {
    // An edge moves to its snapped place but never past the opposite edge. Resizing about the centre moves
    // the opposite edge back by as much, so there an edge stops at the centre, which keeps the rectangle
    // ordered. A leading edge (left, top) is limited from above, a trailing one from below.
    const bool fromCenter = flags & mfResizeFromCenter;
    const auto moveEdge = [fromCenter](int32_t& edge, int32_t& opposite, int64_t target, bool leading) {
      const int64_t limit = fromCenter ? edge + (int64_t(opposite) - edge) / 2 : opposite;
      const int64_t moved = leading ? std::min(target, limit) : std::max(target, limit);
      const int32_t distance = SaturatedInt32(moved - edge);
      edge = SaturatedInt32(moved);
      if (fromCenter) opposite = SaturatedInt32(int64_t(opposite) - distance);
      return distance;
    };
    delta = {0, 0};
    if (MovesLeft(handle)) delta.X = moveEdge(b.Left, b.Right, snapX(b.Left), true);
    if (MovesRight(handle)) delta.X = moveEdge(b.Right, b.Left, snapX(b.Right), false);
    if (MovesTop(handle)) delta.Y = moveEdge(b.Top, b.Bottom, snapY(b.Top), true);
    if (MovesBottom(handle)) delta.Y = moveEdge(b.Bottom, b.Top, snapY(b.Bottom), false);
  } else {
    ShiftRect(b, dx, dy);
    delta = {dx, dy};
  }
  NotifyLinkedObjects();
}

void TBaseObject::Scale(TPoint origin, double factorX, double factorY)
{
  const auto scaleX = [&](int32_t x) { return RoundInt((double(x) - origin.X) * factorX + origin.X); };
  const auto scaleY = [&](int32_t y) { return RoundInt((double(y) - origin.Y) * factorY + origin.Y); };
  Bounds = {scaleX(Bounds.Left), scaleY(Bounds.Top), scaleX(Bounds.Right), scaleY(Bounds.Bottom)};
}

void TBaseObject::RotateFlip(bool flipX, bool flipY, TPoint center, double angle)
{
  TRect& b = Bounds;
  if (angle != 0) {
    const double c = std::cos(angle), s = std::sin(angle);
    const auto rotate = [&](int32_t& x, int32_t& y) {
      const double rx = double(x) - center.X, ry = double(y) - center.Y;
      x = RoundInt(center.X + c * rx - s * ry);
      y = RoundInt(center.Y + s * rx + c * ry);
    };
    rotate(b.Left, b.Top);
    rotate(b.Right, b.Bottom);
  }
  const bool mirrorsLinkPoints = SupportsProperty(piLinkPoints);
  if (flipX) {
    b.Left = SaturatedInt32(2 * int64_t(center.X) - b.Left);
    b.Right = SaturatedInt32(2 * int64_t(center.X) - b.Right);
    if (mirrorsLinkPoints)
      for (TFloatPoint& p : LinkPoints) p.X = 1 - p.X;
  }
  if (flipY) {
    b.Top = SaturatedInt32(2 * int64_t(center.Y) - b.Top);
    b.Bottom = SaturatedInt32(2 * int64_t(center.Y) - b.Bottom);
    if (mirrorsLinkPoints)
      for (TFloatPoint& p : LinkPoints) p.Y = 1 - p.Y;
  }
  b = NormalizedRect(b);
  NotifyLinkedObjects();
}

} // namespace vt
