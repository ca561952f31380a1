/*
 * Gives objects that show a picture their shared record part, bounds and link point properties,
 * and corner drags in proportion. LinkPoints are relative to the rectangle, (0.5, 0.5) being its
 * centre, so changing Bounds leaves them alone and a turn has to recompute them. AspectRatio links
 * two paths: MoveHandle fills it at a proportional corner step, and setting new bounds or resizing
 * freely resets it to 0.
 */
#include "objects/PictureObject.h"

#include "foundation/Errors.h"
#include "foundation/Rounding.h"
#include "foundation/TextFormat.h"
#include "model/FileVersions.h"
#include "model/ObjectList.h"

#include <cmath>

namespace vt {

namespace {

bool IsCorner(int handle) { return handle >= hdTopLeft && handle <= hdBottomRight; }
bool IsTopCorner(int handle) { return handle == hdTopLeft || handle == hdTopRight; }

} // namespace

void TPictureObject::SaveToStream(TBaseStream& stream)
{
  TBaseObject::SaveToStream(stream);
  WriteStoredCount(stream, static_cast<int>(LinkPoints.size()), Translatable("Too many link points to save: %d (at most 65535)"));
  for (const TFloatPoint& p : LinkPoints) {
    WriteValue<double>(stream, p.X);
    WriteValue<double>(stream, p.Y);
  }
}

void TPictureObject::LoadVersioned(TBaseStream& stream, int version)
{
  TBaseObject::LoadVersioned(stream, version);
  // Cleared before the version check, so a record without link points leaves the list empty.
  LinkPoints.clear();
  if (version < fvPictureLinkPoints) return;
  // At most 65535 points of 16 bytes: the count cannot ask for an unbounded allocation.
  TLinkPoints points(ReadValue<uint16_t>(stream));
  // The points go into a local list first; if a read throws, the object keeps an empty list
  // instead of a half-filled one.
  for (TFloatPoint& p : points) {
    p.X = ReadValue<double>(stream);
    p.Y = ReadValue<double>(stream);
  }
  LinkPoints = std::move(points);
}

TPropertyValue TPictureObject::GetProperty(int id) const
{
  switch (id) {
  case piBounds: return TPropertyValue::Rect(Bounds);
  case piLinkPoints: return TPropertyValue::Points(LinkPoints);
  default: return TBaseObject::GetProperty(id);
  }
}

void TPictureObject::SetProperty(int id, const TPropertyValue& value)
{
  switch (id) {
  case piBounds:
    Bounds = value.AsRect();
    AspectRatio = 0;
    NotifyLinkedObjects();
    break;
  case piLinkPoints: {
    const int before = static_cast<int>(LinkPoints.size());
    LinkPoints = value.AsPoints();
    // Going from 5 points to 3 reports index 4, then 3; an equal or longer list reports nothing.
    for (int index = before - 1; index >= static_cast<int>(LinkPoints.size()); --index)
      NotifyLinkPointDeleted(index);
    break;
  }
  default: TBaseObject::SetProperty(id, value); break;
  }
}

void TPictureObject::MoveHandle(int32_t dx, int32_t dy, TPoint& delta, uint32_t flags, TPoint grid, int handle)
{
  if (!IsCorner(handle) || (flags & mfFreeResize)) {
    TBaseObject::MoveHandle(dx, dy, delta, flags, grid, handle);
    AspectRatio = 0;
    return;
  }
  // Taken once and kept over the following steps, so rounded heights do not make the proportions
  // drift. A rectangle without width or height leaves 0, and then the side edge alone moves.
  if (AspectRatio == 0 && Bounds.Left != Bounds.Right) AspectRatio = double(ObjectHeight()) / double(ObjectWidth());
  // Only the vertical edge follows the mouse (and snaps); resizing about the centre is not offered here.
  const bool leftCorner = handle == hdTopLeft || handle == hdBottomLeft;
  TBaseObject::MoveHandle(dx, dy, delta, 0, grid, leftCorner ? hdLeftMiddle : hdRightMiddle);
  if (AspectRatio != 0) {
    // A 300 x 200 picture has the ratio 2/3, so dragging it to a width of 150 gives a height of
    // 100.
    const double height = double(ObjectWidth()) * AspectRatio;
    if (IsTopCorner(handle))
      Bounds.Top = RoundInt(Bounds.Bottom - height);
    else
      Bounds.Bottom = RoundInt(Bounds.Top + height);
  }
  // Comes after the top or bottom edge is final; during the base call the height was still the old
  // one.
  NotifyLinkedObjects();
}

void TPictureObject::TurnLinkPoints(double angle, int64_t oldWidth, int64_t oldHeight, int64_t newWidth,
                                    int64_t newHeight)
{
  if (newWidth == 0 || newHeight == 0) return;
  const double c = std::cos(angle), s = std::sin(angle);
  for (TFloatPoint& p : LinkPoints) {
    // From the centre, in document units, turned, and back relative to the new size.
    const double x = double(oldWidth) * (p.X - 0.5), y = double(oldHeight) * (p.Y - 0.5);
    // A quarter turn of 200 x 100 into 100 x 200 takes (1, 0.5) to (0.5, 1): x = 100, y = 0
    // becomes 0 / 100 + 0.5 and 100 / 200 + 0.5.
    p.X = (c * x - s * y) / double(newWidth) + 0.5;
    p.Y = (s * x + c * y) / double(newHeight) + 0.5;
  }
}

void TPictureObject::CenterBounds(int64_t width, int64_t height)
{
  // Integer centre, the division rounding toward zero.
  const int64_t cx = (int64_t(Bounds.Left) + Bounds.Right) / 2, cy = (int64_t(Bounds.Top) + Bounds.Bottom) / 2;
  // Right and bottom are derived from left and top, so an odd size stays whole: width 5 around 10
  // gives 8 to 13.
  const int64_t left = cx - width / 2, top = cy - height / 2;
  Bounds = {SaturatedInt32(left), SaturatedInt32(top), SaturatedInt32(left + width), SaturatedInt32(top + height)};
}

void TPictureObject::RaiseInvalidRecord()
{
  throw Exception(LookupString("Invalid diagram"));
}

} // namespace vt
