/*
 * Draws a connector of horizontal and vertical legs and keeps the direction of each end in step
 * with its glue. Connect and ResolveLinkIndices both end in UpdateDirection, which sets
 * StartHorizontal and EndHorizontal; Draw hands these to RouteAxisLine to get the corner points.
 * LineStyle decides whether CornerRadius may be set and whether the route is drawn with bends or
 * leg by leg in a dash style.
 */
#include "objects/AxisLineObject.h"

#include "foundation/Rounding.h"
#include "model/FileVersions.h"
#include "model/ObjectFactory.h"
#include "objects/AxisRouting.h"
#include "objects/DashStyles.h"

#include <cmath>

namespace vt {

namespace {

const TObjectClassRegistrar registerAxisLine{TAxisLineObject::Tag, MakeObjectOfClass<TAxisLineObject>};

bool TakesCornerRadius(int32_t lineStyle)
{
  return lineStyle == lsSolid || lineStyle == lsDouble;
}

// Link points this close to an edge of their object lie on it.
constexpr double EdgeBand = 0.05;

} // namespace

TPropertyValue TAxisLineObject::GetProperty(int id) const
{
  if (id == piCornerRadius) return TPropertyValue::Integer(CornerRadius);
  return TBaseConnectorObject::GetProperty(id);
}

void TAxisLineObject::SetProperty(int id, const TPropertyValue& value)
{
  // The test uses the LineStyle of this moment, so when both are set the style must come before
  // the radius.
  if (id == piCornerRadius)
    CornerRadius = TakesCornerRadius(LineStyle) ? value.AsInteger() : 0;
  else
    TBaseConnectorObject::SetProperty(id, value);
}

void TAxisLineObject::SaveClassFields(TBaseStream& stream)
{
  WriteValue<int32_t>(stream, CornerRadius);
}

void TAxisLineObject::LoadVersioned(TBaseStream& stream, int version)
{
  TBaseConnectorObject::LoadVersioned(stream, version);
  // An older record has no such field, so nothing is read and the stream stays in place for what
  // follows.
  CornerRadius = version >= fvAxisCornerRadius ? ReadValue<int32_t>(stream) : 0;
}

void TAxisLineObject::ResolveLinkIndices()
{
  // The base call comes first because UpdateDirection needs the target in Glue(end).Object.
  TBaseConnectorObject::ResolveLinkIndices();
  for (int end : {ceStart, ceEnd})
    if (Glue(end).Object) UpdateDirection(end);
}

void TAxisLineObject::Connect(int end, TBaseObject& target, int linkPoint)
{
  TBaseConnectorObject::Connect(end, target, linkPoint);
  UpdateDirection(end);
}

void TAxisLineObject::UpdateDirection(int end)
{
  const TConnectorGlue& glue = Glue(end);
  const TBaseObject* target = glue.Object;
  if (!target) return;
  if (glue.LinkPoint < 0 || glue.LinkPoint >= static_cast<int32_t>(target->LinkPoints.size())) {
    // Also drops this connector from the target, which would otherwise keep notifying it.
    Detach(end);
    return;
  }
  const TFloatPoint at = target->LinkPoints[glue.LinkPoint];
  bool horizontal;
  // X is tested first, so a corner such as (0, 0) counts as horizontal, while (0.5, 0) falls
  // through to vertical.
  if (at.X < EdgeBand || at.X > 1 - EdgeBand) {
    horizontal = true;
  } else if (at.Y < EdgeBand || at.Y > 1 - EdgeBand) {
    horizontal = false;
  } else {
    const TPoint p = target->LinkPointPosition(glue.LinkPoint);
    const TRect& b = target->Bounds;
    const double cx = (double(b.Left) + b.Right) / 2, cy = (double(b.Top) + b.Bottom) / 2;
    horizontal = std::abs(p.X - cx) > std::abs(p.Y - cy);
  }
  (end == ceStart ? StartHorizontal : EndHorizontal) = horizontal;
}

std::unique_ptr<TBaseObject> TAxisLineObject::CreateFrom(const TBaseObject* templ) const
{
  auto line = std::make_unique<TAxisLineObject>();
  line->SetNewLineDefaults();
  if (templ) line->Assign(*templ);
  return line;
}

std::unique_ptr<TBaseObject> TAxisLineObject::Clone() const
{
  return AssignedCopy(*this);
}

bool TAxisLineObject::DrawsBends() const
{
  return LineStyle == lsSolid || LineStyle == lsDouble || LineStyle == lsMarkersOnly;
}

void TAxisLineObject::Draw(TCanvas& canvas, const TDrawContext& context, uint32_t hitColor)
{
  TTextObject::Draw(canvas, context, hitColor);
  const TPoint start = DocToDevice(context, StartPoint()), end = DocToDevice(context, EndPoint());
  const TAxisRoute route = RouteAxisLine(start, end, StartHorizontal, EndHorizontal);
  // A double line is left whole to the supersampled pass, which draws both of its lines.
  const int32_t width = SetLinePen(canvas, context, LineStyle != lsDouble);
  if (DrawsBends()) {
    // BendSizeOf takes diameters in device units, hence the doubling: radius 100 at scale 0.1
    // gives 20, cut to the span between the ends where that is shorter.
    const TBendSize bends = CornerRadius > 0 ? BendSizeOf(start, end, RoundInt64(CornerRadius * context.ScaleX * 2.0L),
                                                          RoundInt64(CornerRadius * context.ScaleY * 2.0L))
                                             : TBendSize{};
    // Rounded bends are never crisp: the first antialiasing pass leaves them to the supersampled one.
    const bool legs = LineStyle != lsMarkersOnly, arcs = context.Mode != rmAntialiasFirstPass;
    DrawAxisRoute(canvas, route, bends, legs, arcs);
    if (LineStyle == lsDouble) {
      const TPen pen = canvas.Pen();
      // The second pass lays a FillColor stroke of half the width inside the first: a pen of 8
      // leaves 2 on each side. The old pen is put back for the drawing that follows.
      canvas.SetPen(TPen{FillColor, pen.Width / 2, pen.Style});
      DrawAxisRoute(canvas, route, bends, legs, arcs);
      canvas.SetPen(pen);
    }
  } else {
    const TAxisRoute stored = RouteAxisLine(StartPoint(), EndPoint(), StartHorizontal, EndHorizontal);
    for (int i = 1; i < stored.Count; ++i) DrawStyledLine(canvas, stored.Points[i - 1], context, stored.Points[i]);
  }
  // Each point lies in line with that end's own leg, whichever way the route bends later: from (0,
  // 0) to (100, 40) with a horizontal start, startFrom is (100, 0).
  const TPoint startFrom = StartHorizontal ? TPoint{end.X, start.Y} : TPoint{start.X, end.Y};
  const TPoint endFrom = EndHorizontal ? TPoint{start.X, end.Y} : TPoint{end.X, start.Y};
  DrawEndMarkers(canvas, context, startFrom, endFrom);
  DrawTextOverLine(canvas, context, hitColor);
  if (TCanvas* hit = context.HitCanvas) {
    // A markers-only line, whose legs are not drawn, still goes onto the hit canvas with its whole
    // route.
    SetHitPen(*hit, hitColor, width);
    hit->Polyline(route.View());
  }
}

void TAxisLineObject::DrawAntialiased(TCanvas& canvas, const TDrawContext& context)
{
  // Covers a radius left from before LineStyle changed; it alters the object itself, not just this
  // drawing.
  if (!TakesCornerRadius(LineStyle)) CornerRadius = 0;
  TBaseConnectorObject::DrawAntialiased(canvas, context);
}

std::unique_ptr<TBaseObject> TConnectorObject::CreateFrom(const TBaseObject* templ) const
{
  auto connector = std::make_unique<TConnectorObject>();
  connector->SetNewArrowDefaults("Connector");
  if (templ) connector->Assign(*templ);
  return connector;
}

} // namespace vt
