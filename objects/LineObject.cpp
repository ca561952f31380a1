/*
 * Gives the text object a line width and colour, which are stored, offered as properties and
 * turned into a pen and extents. Saving, loading and property access leave everything but these
 * two fields to TTextObject. GetBounds works in document units, while PaintedExtent and OutlinePen
 * scale the width by ScaleX to device pixels.
 */
#include "objects/LineObject.h"

#include "foundation/Rounding.h"

#include <algorithm>

namespace vt {

TBaseLineObject::TBaseLineObject() : TBaseLineObject(TLinkPoints{{0, 0}, {1, 1}}) {}

TBaseLineObject::TBaseLineObject(TLinkPoints linkPoints)
{
  LinkPoints = std::move(linkPoints);
}

void TBaseLineObject::SaveToStream(TBaseStream& stream)
{
  TTextObject::SaveToStream(stream);
  // LoadVersioned reads the width and then the colour after the text record, so both methods must
  // keep this order.
  WriteValue<int32_t>(stream, LineWidth);
  WriteValue<uint32_t>(stream, LineColor);
}

TRect TBaseLineObject::PaintedExtent(const TDrawContext& context) const
{
  constexpr int64_t LineWidthsOfMarkers = 6;
  const TRect extent = TTextObject::PaintedExtent(context);
  // The scaled width counts as at least one pixel, so a width of 0 still gets 6 pixels of room;
  // 100 units at scale 0.05 get 6 x 5 = 30.
  const int64_t room = LineWidthsOfMarkers * RoundInt(std::max(1.0, LineWidth * context.ScaleX));
  return {SaturatedInt32(extent.Left - room), SaturatedInt32(extent.Top - room), SaturatedInt32(extent.Right + room),
          SaturatedInt32(extent.Bottom + room)};
}

void TBaseLineObject::LoadVersioned(TBaseStream& stream, int version)
{
  TTextObject::LoadVersioned(stream, version);
  std::tie(LineWidth, LineColor) = ReadValues<int32_t, uint32_t>(stream);
}

TPropertyValue TBaseLineObject::GetProperty(int id) const
{
  switch (id) {
  case piLineWidth: return TPropertyValue::Integer(LineWidth);
  case piLineColor: return TPropertyValue::Integer(static_cast<int32_t>(LineColor));
  default: return TTextObject::GetProperty(id);
  }
}

void TBaseLineObject::SetProperty(int id, const TPropertyValue& value)
{
  switch (id) {
  case piLineWidth: LineWidth = value.AsInteger(); break;
  case piLineColor: LineColor = static_cast<TColor>(value.AsInteger()); break;
  default: TTextObject::SetProperty(id, value);
  }
}

TRect TBaseLineObject::GetBounds() const
{
  // A line's two end points need not be ordered; growing such a rectangle "outwards" would shrink it.
  const TRect r = NormalizedRect(Bounds);
  if (LineColor == clNone) return r;
  // Rounds up, so a width of 5 adds 3 units per side; 64-bit arithmetic keeps the + 1 from
  // overflowing.
  const int64_t half = (int64_t(LineWidth) + 1) / 2;
  return {SaturatedInt32(r.Left - half), SaturatedInt32(r.Top - half), SaturatedInt32(r.Right + half),
          SaturatedInt32(r.Bottom + half)};
}

TPen TBaseLineObject::OutlinePen(const TDrawContext& context) const
{
  if (LineColor == clNone) return TPen{clBlack, 0, TPenStyle::Clear};
  // A negative stored width draws as the thinnest line, as a width of 0 does.
  return TPen{LineColor, std::max(RoundInt(LineWidth * context.ScaleX), 0), TPenStyle::Solid};
}

} // namespace vt
