/*
 * Keeps a polygon as vertices relative to Bounds and stretches them over the device rectangle to
 * draw it. Vertices and Bounds describe the figure together, so neither can change alone without
 * moving or distorting it. Setting the vertices and turning them both end in NormalizeVertices,
 * which shifts the edges and rescales the vertices in one go; SetDocumentVertices gets the same
 * 0..1 span directly by dividing by the outline's extent.
 */
#include "objects/PolygonObject.h"

#include "foundation/Errors.h"
#include "foundation/Rounding.h"
#include "foundation/TextFormat.h"
#include "model/ObjectFactory.h"
#include "model/ObjectList.h"
#include "objects/HitArea.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace vt {

namespace {

const TObjectClassRegistrar registerPolygon{TPolygonObject::Tag, MakeObjectOfClass<TPolygonObject>};

// Vertices are stored as they are held, two float64 each, in one transfer.
static_assert(sizeof(TFloatPoint) == 16 && std::endian::native == std::endian::little, "stored as 2 x float64 LE");

constexpr std::string_view TooManyVertices = Translatable("Too many vertices in one polygon to save: %d (at most 65535)");

// Whether the vertices enclose something to normalise by: three distinct positions and an extent on both
// axes.
bool HasArea(std::span<const TRealPoint> vertices)
{
  if (vertices.empty()) return false;
  const TRealPoint first = vertices.front();
  const auto second = std::ranges::find_if(vertices, [&](const TRealPoint& p) { return p != first; });
  if (second == vertices.end()) return false;
  // The search can start at second, since all before it equal first. For (0,0), (0,0), (4,0),
  // (4,3) it finds (4,3).
  const auto third =
      std::find_if(second, vertices.end(), [&](const TRealPoint& p) { return p != first && p != *second; });
  if (third == vertices.end()) return false;
  const auto [minX, maxX] = std::ranges::minmax(vertices, {}, &TRealPoint::X);
  const auto [minY, maxY] = std::ranges::minmax(vertices, {}, &TRealPoint::Y);
  // Both extents must differ from zero because SetDocumentVertices divides by them. Three distinct
  // points on a diagonal pass.
  return minX.X != maxX.X && minY.Y != maxY.Y;
}

// One axis of NormalizeVertices: the edges move in onto the extreme vertices (or out to them, for vertices
// beyond the edges) and the coordinates are rescaled to 0..1.
void NormalizeAxis(TLinkPoints& vertices, double TFloatPoint::*axis, int32_t& low, int32_t& high)
{
  // Needs at least one vertex, as both iterators are dereferenced; NormalizeVertices checks that.
  // The extremes are copied out because the loop at the end overwrites the elements the iterators
  // point to.
  const auto [minIt, maxIt] = std::ranges::minmax_element(vertices, {}, axis);
  const double lowest = (*minIt).*axis, highest = (*maxIt).*axis;
  if (lowest == 0 && highest == 1) return;
  const double extent = double(high) - low;
  // Vertices from a file may lie so far out that an edge would leave the coordinate range, where it
  // saturates; the offsets are bounded first, so that adding them cannot overflow.
  static constexpr int64_t offsetLimit = int64_t(1) << 40;
  const auto offset = [](double v) { return std::clamp<int64_t>(RoundInt64(v), -offsetLimit, offsetLimit); };
  // With edges 100 and 300 and vertices from 0.25 to 1.5, the edges become 150 and 400. The scale
  // is then 0.8, so a vertex at 0.5 becomes 0.2 and still lies at 200 in the document. Both edges
  // are worked out from the old extent before either is stored.
  const int64_t newLow = low + offset(lowest * extent);
  const int64_t newHigh = high - offset(extent * (1 - highest));
  low = SaturatedInt32(newLow);
  high = SaturatedInt32(newHigh);
  // When all coordinates are equal, each difference below is 0, so the factor has no effect and
  // merely avoids a division by zero.
  const double scale = highest != lowest ? 1 / (highest - lowest) : highest;
  for (TFloatPoint& v : vertices) v.*axis = (v.*axis - lowest) * scale;
}

} // namespace

std::unique_ptr<TPolygonObject> TPolygonObject::CreatePolygon(const TBaseObject* templ)
{
  // The temporary serves to reach CreateFrom, which builds its result through this class's
  // NewEmpty. That makes the cast below valid; release hands the ownership on.
  std::unique_ptr<TBaseObject> made = TPolygonObject().CreateFrom(templ);
  return std::unique_ptr<TPolygonObject>(static_cast<TPolygonObject*>(made.release()));
}

void TPolygonObject::SaveToStream(TBaseStream& stream)
{
  TShapeObject::SaveToStream(stream);
  // Limited before the cast, since a size beyond the int range could otherwise turn into a small
  // or negative count.
  WriteStoredCount(stream, static_cast<int>(std::min<size_t>(LinkPoints.size(), INT32_MAX)), TooManyVertices);
  stream.Write(LinkPoints.data(), static_cast<int64_t>(LinkPoints.size() * sizeof(TFloatPoint)));
}

void TPolygonObject::LoadVersioned(TBaseStream& stream, int version)
{
  TShapeObject::LoadVersioned(stream, version);
  // A 16-bit count limits the list to 65535 vertices, 1048560 bytes. LinkPoints is replaced after
  // the read, so a read that throws leaves it as the base class loaded it.
  TLinkPoints vertices(ReadValue<uint16_t>(stream));
  stream.Read(vertices.data(), static_cast<int64_t>(vertices.size() * sizeof(TFloatPoint)));
  LinkPoints = std::move(vertices);
}

TPropertyValue TPolygonObject::GetProperty(int id) const
{
  if (id == piLinkPoints) return TPropertyValue::Points(LinkPoints);
  return TShapeObject::GetProperty(id);
}

void TPolygonObject::SetProperty(int id, const TPropertyValue& value)
{
  if (id != piLinkPoints) {
    TShapeObject::SetProperty(id, value);
    return;
  }
  const TLinkPoints& vertices = value.AsPoints();
  // Checked before anything changes, so a refused list leaves the polygon as it was.
  if (vertices.size() < 2) throw Exception(LookupString("Polygon must have at least two points"));
  const int oldCount = static_cast<int>(LinkPoints.size());
  LinkPoints = vertices;
  for (int index = oldCount - 1; index >= static_cast<int>(LinkPoints.size()); --index) NotifyLinkPointDeleted(index);
  // New vertices may lie outside 0..1; the rectangle then grows to take them in. Linked objects
  // are told afterwards, when bounds and vertices agree again.
  NormalizeVertices();
  NotifyLinkedObjects();
}

void TPolygonObject::NormalizeVertices()
{
  if (LinkPoints.empty()) return;
  NormalizeAxis(LinkPoints, &TFloatPoint::X, Bounds.Left, Bounds.Right);
  NormalizeAxis(LinkPoints, &TFloatPoint::Y, Bounds.Top, Bounds.Bottom);
}

bool TPolygonObject::SetDocumentVertices(std::span<const TRealPoint> vertices)
{
  if (!HasArea(vertices)) return false;
  const auto [minX, maxX] = std::ranges::minmax(vertices, {}, &TRealPoint::X);
  const auto [minY, maxY] = std::ranges::minmax(vertices, {}, &TRealPoint::Y);
  // The bounds are rounded but the vertices are divided by the exact extent, so they span 0..1
  // without a call to NormalizeVertices. For X from 10.4 to 20.4 the bounds become 10 to 20, and
  // 15.4 is stored as 0.5. An outline narrower than a unit may round to bounds without width, yet
  // the division still works.
  Bounds = {RoundInt(minX.X), RoundInt(minY.Y), RoundInt(maxX.X), RoundInt(maxY.Y)};
  const double width = maxX.X - minX.X, height = maxY.Y - minY.Y;
  LinkPoints.clear();
  LinkPoints.reserve(vertices.size());
  for (const TRealPoint& v : vertices) LinkPoints.push_back({(v.X - minX.X) / width, (v.Y - minY.Y) / height});
  return true;
}

void TPolygonObject::Draw(TCanvas& canvas, const TDrawContext& context, uint32_t hitColor)
{
  // Emptied even when no figure follows, so points of an earlier Draw do not linger.
  DevicePoints.clear();
  if (LinkPoints.size() >= 2) {
    const TRect r = DocRectToDevice(context, Bounds);
    const double width = double(r.Right) - r.Left, height = double(r.Bottom) - r.Top;
    DevicePoints.reserve(LinkPoints.size());
    // A vertex at 0.25 in a device rectangle starting at 10 and 200 wide lands on 60.
    for (const TFloatPoint& v : LinkPoints)
      DevicePoints.push_back({SaturatedInt32(r.Left + int64_t(RoundInt(width * v.X))),
                              SaturatedInt32(r.Top + int64_t(RoundInt(height * v.Y)))});
    // The relative vertices go along so that the first pass can tell level and upright edges
    // exactly; a slightly slanted edge may look level once rounded to pixels.
    DrawPolygonShape(canvas, context, DevicePoints, LinkPoints);
    if (context.HitCanvas) {
      SetFigureHitStyle(*context.HitCanvas, hitColor, LineColor, OutlinePen(context).Width, FillColor);
      context.HitCanvas->Polygon(DevicePoints);
    }
  }
  // Outside the check above, so the text is drawn even when there is no figure.
  TTextObject::Draw(canvas, context, hitColor);
}

void TPolygonObject::RotateFlip(bool flipX, bool flipY, TPoint center, double angle)
{
  if (angle != 0) {
    const double c = std::cos(angle), s = std::sin(angle);
    const double width = double(ObjectWidth()), height = double(ObjectHeight());
    // A rectangle without extent on an axis has no scale to express turned vertices in; its vertices stay.
    if (width != 0 && height != 0) {
      for (TFloatPoint& v : LinkPoints) {
        // Scaled to document units before turning, because turning relative values would distort a
        // rectangle that is not square. In 200 x 100, a quarter turn takes (1, 0.5) to (0.5, 1.5),
        // beyond the lower edge until NormalizeVertices moves that edge out.
        const double x = (v.X - 0.5) * width, y = (v.Y - 0.5) * height;
        v.X = (c * x - s * y) / width + 0.5;
        v.Y = (s * x + c * y) / height + 0.5;
      }
    }
    // Kept as a fraction: edges 0 and 5 have their middle at 2.5. The rectangle is then shifted as
    // a whole, by one rounded offset per axis, so its size stays the one the vertices were scaled
    // with.
    const double middleX = (double(Bounds.Left) + Bounds.Right) / 2, middleY = (double(Bounds.Top) + Bounds.Bottom) / 2;
    const double rx = middleX - center.X, ry = middleY - center.Y;
    const int64_t dx = RoundInt64(center.X + c * rx - s * ry - middleX);
    const int64_t dy = RoundInt64(center.Y + s * rx + c * ry - middleY);
    Bounds = {SaturatedInt32(Bounds.Left + dx), SaturatedInt32(Bounds.Top + dy), SaturatedInt32(Bounds.Right + dx),
              SaturatedInt32(Bounds.Bottom + dy)};
    // Has to follow the shift, since it changes the edges from which the middle was taken.
    NormalizeVertices();
  }
  // The turn is already done, so the base class gets angle 0 and the mirrors are applied to the
  // turned polygon.
  TShapeObject::RotateFlip(flipX, flipY, center, 0);
}

} // namespace vt
