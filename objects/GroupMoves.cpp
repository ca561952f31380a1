// The geometry of TGroupObject: moves, resizes by the members' anchors, scaling, rotation and mirroring.
#include "objects/GroupObject.h"

#include "foundation/Rounding.h"
#include "objects/RealPoint.h"

#include <cmath>
#include <vector>

namespace vt {

namespace {

// The edges each resize handle moves, in the bits of the anchors that tie a member to them (index: the
// handle, 1..8).
constexpr uint8_t MovedEdges[] = {
    0, anLeft | anTop, anRight | anTop, anLeft | anBottom, anRight | anBottom, anTop, anBottom, anLeft, anRight,
};

// How a member follows one moved edge of its group, by its anchors: scaling about the opposite edge,
// stretching when anchored to both edges of the axis, moving along when anchored to the moved edge only.
struct TEdgeRule {
  uint8_t Scaling;     // anScaleHorizontal or anScaleVertical
  uint8_t MovedEdge;   // the anchor of the moved edge
  uint8_t OtherEdge;   // the anchor of the opposite edge
  int StretchHandle;   // the member's handle of the moved edge
  bool Horizontal;
};

constexpr TEdgeRule LeftEdge{anScaleHorizontal, anLeft, anRight, hdLeftMiddle, true};
constexpr TEdgeRule RightEdge{anScaleHorizontal, anRight, anLeft, hdRightMiddle, true};
constexpr TEdgeRule TopEdge{anScaleVertical, anTop, anBottom, hdTopMiddle, false};
constexpr TEdgeRule BottomEdge{anScaleVertical, anBottom, anTop, hdBottomMiddle, false};

// moved: how far the edge went. scaleOrigin: the group's corner on the opposite side. oldExtent and
// newExtent: the group's width or height before and after.
void FollowEdge(TBaseObject& member, const TEdgeRule& rule, int32_t moved, TPoint scaleOrigin, int64_t oldExtent,
                int64_t newExtent)
{
  const uint8_t f = member.Anchors;
  const int32_t dx = rule.Horizontal ? moved : 0, dy = rule.Horizontal ? 0 : moved;
  TPoint applied;
  if (f & rule.Scaling) {
    // Nothing to scale by when the group had no extent on this axis.
    if (oldExtent == 0 || oldExtent == newExtent) return;
    const double factor = double(newExtent) / double(oldExtent);
    member.Scale(scaleOrigin, rule.Horizontal ? factor : 1, rule.Horizontal ? 1 : factor);
  } else if ((f & rule.MovedEdge) && (f & rule.OtherEdge)) {
    member.MoveHandle(dx, dy, applied, 0, TPoint{1, 1}, rule.StretchHandle);
  } else if (f & rule.MovedEdge) {
    // A plain move: the same as a handle-0 move on the unit grid, but it keeps a connector member glued.
    member.MoveHandle(dx, dy, applied, 0, TPoint{1, 1}, hdPlainMove);
  }
}

double Relative(double v, int32_t low, int64_t extent)
{
  return extent != 0 ? (v - low) / double(extent) : 0;
}

} // namespace

void TGroupObject::MoveHandle(int32_t dx, int32_t dy, TPoint& delta, uint32_t flags, TPoint grid, int handle)
{
  if (handle < hdTopLeft || handle > hdRightMiddle) {
    TBaseObject::MoveHandle(dx, dy, delta, 0, grid, handle);
    TPoint moved;
    Members.MoveSelected(delta.X, delta.Y, moved, 0, TPoint{1, 1}, hdPlainMove);
    return;
  }
  // A handle is useful only where some member is tied to an edge it moves, or scales along it.
  const uint8_t a = AnchorsUnion();
  const uint8_t horizontal = MovedEdges[handle] & (anLeft | anRight);
  const uint8_t vertical = MovedEdges[handle] & (anTop | anBottom);
  const bool allowed =
      (horizontal && (a & (horizontal | anScaleHorizontal))) || (vertical && (a & (vertical | anScaleVertical)));
  if (!allowed) {
    delta = {0, 0};
    return;
  }
  const TRect oldBounds = Bounds;
  TBaseObject::MoveHandle(dx, dy, delta, 0, grid, handle);
  if (delta == TPoint{0, 0}) return;
  ResizeMembers(handle, oldBounds, delta);
  ResyncMemberGlue();
}

void TGroupObject::ResizeMembers(int handle, const TRect& oldBounds, TPoint delta)
{
  const int64_t oldWidth = int64_t(oldBounds.Right) - oldBounds.Left, newWidth = ObjectWidth();
  const int64_t oldHeight = int64_t(oldBounds.Bottom) - oldBounds.Top, newHeight = ObjectHeight();
  const TPoint topLeft{Bounds.Left, Bounds.Top}, bottomRight{Bounds.Right, Bounds.Bottom};
  const uint8_t edges = MovedEdges[handle];
  for (TBaseObject* member : Members) {
    if (edges & anLeft) FollowEdge(*member, LeftEdge, delta.X, bottomRight, oldWidth, newWidth);
    if (edges & anRight) FollowEdge(*member, RightEdge, delta.X, topLeft, oldWidth, newWidth);
    if (edges & anTop) FollowEdge(*member, TopEdge, delta.Y, bottomRight, oldHeight, newHeight);
    if (edges & anBottom) FollowEdge(*member, BottomEdge, delta.Y, topLeft, oldHeight, newHeight);
  }
}

void TGroupObject::Scale(TPoint origin, double factorX, double factorY)
{
  TBaseObject::Scale(origin, factorX, factorY);
  for (TBaseObject* member : Members) member->Scale(origin, factorX, factorY);
  ResyncMemberGlue();
}

void TGroupObject::RotateFlip(bool flipX, bool flipY, TPoint center, double angle)
{
  // Link points turn as absolute positions; the rectangle they are relative to changes shape.
  std::vector<TRealPoint> absolute;
  if (angle != 0) {
    absolute.reserve(LinkPoints.size());
    for (const TFloatPoint& p : LinkPoints)
      absolute.push_back({Bounds.Left + double(ObjectWidth()) * p.X, Bounds.Top + double(ObjectHeight()) * p.Y});
  }
  Members.RotateFlipSelected(flipX, flipY, center, angle);
  TBaseObject::RotateFlip(flipX, flipY, center, angle);
  UpdateBounds();
  if (angle != 0) {
    const double c = std::cos(angle), s = std::sin(angle);
    for (size_t i = 0; i < absolute.size(); ++i) {
      const double rx = absolute[i].X - center.X, ry = absolute[i].Y - center.Y;
      double x = center.X + c * rx - s * ry, y = center.Y + s * rx + c * ry;
      if (flipX) x = 2.0 * center.X - x;
      if (flipY) y = 2.0 * center.Y - y;
      LinkPoints[i] = {Relative(x, Bounds.Left, ObjectWidth()), Relative(y, Bounds.Top, ObjectHeight())};
    }
  }
  NotifyLinkedObjects();
  ResyncMemberGlue();
}

// Members are selected, and selected objects are not told that a selected target moved: in a plain move
// they all move by the same offset anyway. A resize, scaling or rotation changes members differently, so
// afterwards every member tells the members glued to it once more, with the selection lifted, and glued
// connectors land on their targets' link points again.
void TGroupObject::ResyncMemberGlue()
{
  struct TSelectionLifted {
    TGroupMembers& Members;
    explicit TSelectionLifted(TGroupMembers& members) : Members(members) { Members.DeselectAll(); }
    ~TSelectionLifted() { Members.SelectAll(); }
  } lifted(Members);
  for (TBaseObject* member : Members)
    if (!member->LinkedObjects().empty()) member->NotifyLinkedObjects();
}

} // namespace vt
