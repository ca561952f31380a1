/*
 * Keeps a free-form line as a list of document points and saves, edits, draws and converts it.
 * Points is the state the methods share; where single points are dragged or the curve is turned,
 * UpdateBounds works out Bounds from it again. Drawing turns the points into device points in the
 * form CurveType selects, then gives each canvas the runs that meet its own visible area.
 * Conversion stays in document units instead: it builds a closed outline, drops nearly flat
 * vertices, thins the rest to the storable count and hands it to a polygon.
 */
#include "objects/CurveObject.h"

#include "foundation/Errors.h"
#include "foundation/Rounding.h"
#include "foundation/TextFormat.h"
#include "model/FileVersions.h"
#include "model/ObjectFactory.h"
#include "model/ObjectFieldVisitor.h"
#include "model/ObjectList.h"
#include "model/SelectionHandles.h"
#include "objects/CurveClipping.h"
#include "objects/CurveForms.h"
#include "objects/HitArea.h"
#include "objects/PointTurn.h"
#include "objects/PolygonObject.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <string>

namespace vt {

namespace {

const TObjectClassRegistrar registerCurve{TCurveLineObject::Tag, MakeObjectOfClass<TCurveLineObject>};

// Points are stored as they are held, two int32 each, in one transfer.
static_assert(sizeof(TPoint) == 8 && std::endian::native == std::endian::little, "stored as 2 x int32 LE");

// New curves: a line of three quarter points.
constexpr int32_t NewCurveLineWidth = 666;

// A converted outline drops vertices that lie closer than this to the line between their neighbours.
constexpr double FlatVertexDistance = 4;

constexpr std::string_view TooManyPoints = Translatable("Too many points in one curve to save: %d (at most 65535)");
constexpr std::string_view NotConvertible = Translatable("Curve must be closed Catmull-Rom spline or line segments");

// Projects p onto the line through a and b and clamps the foot to the segment, so past an end the
// distance is to that end. For p (5, 3), a (0, 0) and b (10, 0), t is 0.5 and the result 3. When a
// equals b, t stays 0, which avoids a division by zero and gives the distance to a.
double DistanceToSegment(const TRealPoint& p, const TRealPoint& a, const TRealPoint& b)
{
  const double ux = b.X - a.X, uy = b.Y - a.Y;
  const double lengthSquared = ux * ux + uy * uy;
  const double t = lengthSquared > 0 ? std::clamp(((p.X - a.X) * ux + (p.Y - a.Y) * uy) / lengthSquared, 0.0, 1.0) : 0;
  return std::hypot(p.X - (a.X + t * ux), p.Y - (a.Y + t * uy));
}

// Walks the closed outline from its last vertex down to its first and removes every vertex that lies
// almost on the segment joining its current neighbours. The neighbours are kept in a ring of indices, so
// the walk is linear however long the outline is.
void RemoveFlatVertices(std::vector<TRealPoint>& outline)
{
  const size_t n = outline.size();
  std::vector<size_t> previous(n), next(n);
  for (size_t i = 0; i < n; ++i) {
    previous[i] = (i + n - 1) % n;
    next[i] = (i + 1) % n;
  }
  std::vector<bool> removed(n, false);
  for (size_t i = n; i-- > 0;) {
    // The neighbours are the ones still kept, not the original ones, so a vertex is judged against
    // the outline as already simplified. A tiny outline can lose every vertex: the last one left
    // is its own neighbour, at distance 0.
    if (DistanceToSegment(outline[i], outline[previous[i]], outline[next[i]]) >= FlatVertexDistance) continue;
    removed[i] = true;
    next[previous[i]] = next[i];
    previous[next[i]] = previous[i];
  }
  // Compacts in place; kept never runs ahead of i, so no vertex is overwritten before it is read.
  size_t kept = 0;
  for (size_t i = 0; i < n; ++i)
    if (!removed[i]) outline[kept++] = outline[i];
  outline.resize(kept);
}

// A polygon stores at most 65535 vertices; longer outlines keep every second vertex until they fit.
void ThinToStoredCount(std::vector<TRealPoint>& outline)
{
  // Each round halves the count, so 140000 vertices become 70000 and then 35000. With an odd count
  // the last vertex goes too.
  while (outline.size() > size_t(TBaseObjectList::MaxStoredCount)) {
    const size_t half = outline.size() / 2;
    for (size_t j = 0; j < half; ++j) outline[j] = outline[2 * j];
    outline.resize(half);
  }
}

// The sum is formed in 64 bits and then limited to the int32 range, so a point moved past the end
// of the range stops there instead of wrapping round.
int32_t Shifted(int32_t v, int64_t by)
{
  return SaturatedInt32(v + by);
}

} // namespace

TCurveLineObject::TCurveLineObject() : TBaseLineObject(TLinkPoints{}) {}

void TCurveLineObject::Assign(const TAssignObject& source)
{
  TBaseLineObject::Assign(source);
  // The cast gives null for a source that is not a curve, and the points held so far then stay.
  if (const auto* curve = dynamic_cast<const TCurveLineObject*>(&source)) Points = curve->Points;
}

void TCurveLineObject::SaveToStream(TBaseStream& stream)
{
  TBaseLineObject::SaveToStream(stream);
  WriteValue<uint8_t>(stream, CurveType);
  // The size is capped before the cast so that a huge count cannot turn negative and slip past the
  // check on the stored count.
  WriteStoredCount(stream, static_cast<int>(std::min<size_t>(Points.size(), INT32_MAX)), TooManyPoints);
  stream.Write(Points.data(), static_cast<int64_t>(Points.size() * sizeof(TPoint)));
}

void TCurveLineObject::LoadVersioned(TBaseStream& stream, int version)
{
  TBaseLineObject::LoadVersioned(stream, version);
  // Older records have no type byte; reading one there would take the first byte of the point
  // count and shift everything after it.
  CurveType = version >= fvCurveType ? ReadValue<uint8_t>(stream) : uint8_t(ctLegacy);
  // The points are read into a local list, so Points keeps its old content if the read throws.
  std::vector<TPoint> points(ReadValue<uint16_t>(stream));
  stream.Read(points.data(), static_cast<int64_t>(points.size() * sizeof(TPoint)));
  Points = std::move(points);
}

TPropertyValue TCurveLineObject::GetProperty(int id) const
{
  switch (id) {
  case piCurveType: return TPropertyValue::Integer(CurveType);
  case piNoEdgeAnchors: return TPropertyValue::Integer(0);
  default: return TBaseLineObject::GetProperty(id);
  }
}

void TCurveLineObject::SetProperty(int id, const TPropertyValue& value)
{
  if (id == piCurveType)
    CurveType = static_cast<uint8_t>(value.AsInteger());
  else
    TBaseLineObject::SetProperty(id, value);
}

std::unique_ptr<TBaseObject> TCurveLineObject::CreateFrom(const TBaseObject* templ) const
{
  auto curve = std::make_unique<TCurveLineObject>();
  // The defaults come before Assign so that whatever it takes over from templ replaces them. A
  // curve as templ also passes on its points.
  curve->LineWidth = NewCurveLineWidth;
  curve->Name = curve->DefaultName();
  if (templ) curve->Assign(*templ);
  return curve;
}

std::unique_ptr<TBaseObject> TCurveLineObject::Clone() const
{
  return AssignedCopy(*this);
}

void TCurveLineObject::Draw(TCanvas& canvas, const TDrawContext& context, uint32_t hitColor)
{
  TTextObject::Draw(canvas, context, hitColor);
  const TPen pen = OutlinePen(context);
  // Both pens must be set before the areas are worked out below, because the widening reads the
  // pen width back from each canvas.
  canvas.SetPen(pen);
  TCanvas* hit = context.HitCanvas;
  if (hit) hit->SetPen(HitLinePen(hitColor, LineColor, pen.Width));
  // The first antialiasing pass leaves the whole curve to the supersampled pass; the hit canvas always
  // gets it.
  TCanvas* visible = context.Mode != rmAntialiasFirstPass ? &canvas : nullptr;
  if (Points.size() > 1 && (visible || hit)) {
    // Each canvas gets the pieces that meet what it shows, widened by its pen and a margin that keeps a curve
    // wandering just off the edge in one piece. The samples are taken once for both, for their two areas.
    std::optional<TRect> areas[2];
    TCanvas* targets[2] = {visible, hit};
    std::optional<TRect> sampled;
    bool everywhere = false;
    for (int i = 0; i < 2; ++i) {
      if (!targets[i]) continue;
      // A pen 3 wide widens the area by 259 pixels; a width of 0 counts as 1 and gives 257.
      areas[i] = VisibleArea(*targets[i], std::max(targets[i]->Pen().Width, 1) + CurveClipMargin);
      if (!areas[i]) everywhere = true;
      else if (!sampled) sampled = areas[i];
      else sampled = TRect{std::min(sampled->Left, areas[i]->Left), std::min(sampled->Top, areas[i]->Top),
                           std::max(sampled->Right, areas[i]->Right), std::max(sampled->Bottom, areas[i]->Bottom)};
    }
    // A canvas without an area is drawn whole and needs every sample, so the other canvas's area
    // must not limit the sampling.
    if (everywhere) sampled.reset();
    // Draws one shared point list on both canvases, cutting it into runs separately for each,
    // since sampled may cover more than either canvas shows.
    const auto draw = [&](const std::vector<TPoint>& points, bool bezier) {
      for (int i = 0; i < 2; ++i) {
        if (!targets[i]) continue;
        TCanvas& target = *targets[i];
        const auto drawRun = [&](std::span<const TPoint> run) {
          if (bezier)
            target.PolyBezier(run);
          else
            target.Polyline(run);
        };
        if (!areas[i])
          drawRun(points);
        else if (bezier)
          ForEachVisibleBezierRun(points, *areas[i], drawRun);
        else
          ForEachVisibleRun(points, *areas[i], drawRun);
      }
    };
    // Only Catmull-Rom sampling takes the area; the other forms produce a number of points that
    // depends on the point count alone, not on distances. Five points are padded to seven for the
    // last two forms. Any other type value draws no line.
    switch (CurveType) {
    case ctCatmullRom: draw(CatmullRomPolyline(Points, context, sampled), false); break;
    case ctLegacy: draw(LegacyPolyline(Points, context), false); break;
    case ctBezier: draw(PaddedControlPoints(Points, context), true); break;
    case ctLineSegments: draw(PaddedControlPoints(Points, context), false); break;
    default: break;
    }
  }
  if (!Text.empty()) {
    canvas.SetBrush(TBrush::SolidBrush(clWhite));
    canvas.FillRect(TextRect);
    // The white box covers the text drawn at the start, so it is drawn again on top.
    TTextObject::Draw(canvas, context, hitColor);
  }
  NeedsAntialias = true;
}

void TCurveLineObject::DrawSelection(TCanvas& canvas, const TDrawContext& context, uint32_t hitColor)
{
  if (!Selected) return;
  // Handle ids start at 1 because 0 stands for moving the whole curve in MoveHandle.
  for (int i = 0; i < HandleCount(); ++i) DrawHandle(canvas, context, DocToDevice(context, Points[i]), hitColor, i + 1);
}

int TCurveLineObject::HandleCount() const
{
  return static_cast<int>(std::min<size_t>(Points.size(), MaxHandlePoints));
}

void TCurveLineObject::MoveHandle(int32_t dx, int32_t dy, TPoint& delta, uint32_t flags, TPoint grid, int handle)
{
  // A curve with fewer than two points gets the diagonal of Bounds as its line, whichever handle
  // is moved.
  if (Points.size() < 2) Points = {{Bounds.Left, Bounds.Top}, {Bounds.Right, Bounds.Bottom}};
  // A grid step below 1 counts as 1, which keeps the division in snap valid and leaves whole
  // coordinates as they are.
  const int64_t gx = std::max<int32_t>(grid.X, 1), gy = std::max<int32_t>(grid.Y, 1);
  const auto snap = [](int64_t v, int64_t g) { return g * RoundInt64(double(v) / double(g)); };
  if (handle >= 1) {
    delta = {0, 0};
    if (handle > HandleCount()) return;
    TPoint& p = Points[handle - 1];
    // The resulting position is snapped, not the offset: a point at 103 dragged by 9 on a grid of
    // 10 goes from 112 to 110, and delta reports 7, the distance really moved. Delta has to be
    // taken before p is overwritten.
    const TPoint moved{SaturatedInt32(snap(int64_t(p.X) + dx, gx)), SaturatedInt32(snap(int64_t(p.Y) + dy, gy))};
    delta = {SaturatedInt32(int64_t(moved.X) - p.X), SaturatedInt32(int64_t(moved.Y) - p.Y)};
    p = moved;
    UpdateBounds();
    return;
  }
  // The whole curve: by the snapped offset for handle 0, by the offset as given for a plain move.
  delta = handle == hdSnapMove ? TPoint{SaturatedInt32(snap(dx, gx)), SaturatedInt32(snap(dy, gy))} : TPoint{dx, dy};
  // Here only the offset was snapped, so all points shift alike and the curve keeps its shape:
  // with an offset of 9 on a grid of 10, a point at 103 goes to 113, still off the grid.
  Bounds = {Shifted(Bounds.Left, delta.X), Shifted(Bounds.Top, delta.Y), Shifted(Bounds.Right, delta.X),
            Shifted(Bounds.Bottom, delta.Y)};
  for (TPoint& p : Points) p = {Shifted(p.X, delta.X), Shifted(p.Y, delta.Y)};
}

void TCurveLineObject::Scale(TPoint origin, double factorX, double factorY)
{
  TBaseLineObject::Scale(origin, factorX, factorY);
  // Scales about origin, which stays in place: with factor 2 and origin 100, 130 becomes 160.
  // Subtracting in double avoids int32 overflow.
  for (TPoint& p : Points)
    p = {RoundInt(factorX * (double(p.X) - origin.X) + origin.X),
         RoundInt(factorY * (double(p.Y) - origin.Y) + origin.Y)};
}

void TCurveLineObject::RotateFlip(bool flipX, bool flipY, TPoint center, double angle)
{
  const TPointTurn turn(flipX, flipY, center, angle);
  for (TPoint& p : Points) p = turn(p);
  // The box is taken from the turned points, since turning the old box would not give their
  // bounding box.
  UpdateBounds();
}

void TCurveLineObject::DescribeFields(TObjectFieldVisitor& visitor) const
{
  visitor.Points("Points", Points);
}

int TCurveLineObject::InsertPoint(int handle)
{
  if (Points.size() >= size_t(MaxHandlePoints)) throw Exception(LookupString("No more points allowed"));
  if (handle < 1 || handle > HandleCount())
    throw Exception(FormatText(LookupString("List index out of bounds (%d)"), {std::to_string(handle)}));
  const TPoint copy = Points[handle - 1];
  // Handle 3 puts the copy at index 3, which is handle 4. Handle 1 puts it at index 0, so the line
  // can be extended from its start. Bounds needs no update, as the copy lies on an existing point.
  const int index = handle == 1 ? 0 : handle;
  Points.insert(Points.begin() + index, copy);
  return index == 0 ? 1 : handle + 1;
}

void TCurveLineObject::UpdateBounds()
{
  if (Points.empty()) return;
  // The projection compares by one coordinate but returns whole points, hence minX.X. An empty
  // list has no minimum and has already left Bounds unchanged.
  const auto [minX, maxX] = std::ranges::minmax(Points, {}, &TPoint::X);
  const auto [minY, maxY] = std::ranges::minmax(Points, {}, &TPoint::Y);
  Bounds = {minX.X, minY.Y, maxX.X, maxY.Y};
}

std::unique_ptr<TPolygonObject> TCurveLineObject::ConvertToPolygon() const
{
  // A closed triangle takes four points, the last repeating the first.
  const bool closed = Points.size() > 3 && Points.front() == Points.back();
  if (!closed || (CurveType != ctCatmullRom && CurveType != ctLineSegments))
    throw Exception(LookupString(NotConvertible));
  std::unique_ptr<TPolygonObject> polygon = TPolygonObject::CreatePolygon(this);
  std::vector<TRealPoint> outline;
  if (CurveType == ctLineSegments) {
    outline.reserve(Points.size() - 1);
    // Stops before the closing point, which would repeat the first vertex; four points give three
    // vertices.
    for (size_t i = 0; i + 1 < Points.size(); ++i) outline.push_back({double(Points[i].X), double(Points[i].Y)});
  } else {
    outline = CatmullRomOutline(Points);
  }
  // Flat vertices go first because thinning drops every second vertex regardless of shape; the
  // fewer remain, the less often it has to run.
  RemoveFlatVertices(outline);
  ThinToStoredCount(outline);
  if (!polygon->SetDocumentVertices(outline)) throw Exception(LookupString(NotConvertible));
  return polygon;
}

} // namespace vt
