/*
 * Creates, copies and paints straight connectors, and registers a maker for their tag during
 * static initialization. Drawing strokes the line first, then its end markers and text.
 */
#include "objects/StraightLineObject.h"

#include "model/ObjectFactory.h"
#include "objects/DashStyles.h"

namespace vt {

namespace {

const TObjectClassRegistrar registerStraightLine{TStraightLineObject::Tag, MakeObjectOfClass<TStraightLineObject>};

int32_t WithoutStyle(int32_t markerCode)
{
  // Clears the low byte and keeps the higher bits: 0x0A03 becomes 0x0A00.
  return markerCode & ~int32_t(0xFF);
}

} // namespace

std::unique_ptr<TBaseObject> TStraightLineObject::CreateFrom(const TBaseObject* templ) const
{
  auto line = std::make_unique<TStraightLineObject>();
  line->SetNewLineDefaults();
  if (templ) {
    line->Assign(*templ);
    // Must follow Assign, so that codes coming from the template lose their style too.
    line->LineStart = WithoutStyle(line->LineStart);
    line->LineEnd = WithoutStyle(line->LineEnd);
  }
  return line;
}

std::unique_ptr<TBaseObject> TStraightLineObject::Clone() const
{
  return AssignedCopy(*this);
}

void TStraightLineObject::Draw(TCanvas& canvas, const TDrawContext& context, uint32_t hitColor)
{
  TTextObject::Draw(canvas, context, hitColor);
  const TPoint start = DocToDevice(context, StartPoint()), end = DocToDevice(context, EndPoint());
  // Compared in document units, so a slight slant counts as diagonal even when both ends round to
  // one pixel row.
  const bool axisAligned = Bounds.Left == Bounds.Right || Bounds.Top == Bounds.Bottom;
  const int32_t width = SetLinePen(canvas, context, axisAligned);
  if (LineStyle == lsSolid) {
    canvas.MoveTo(start.X, start.Y);
    canvas.LineTo(end.X, end.Y);
    // A thin line ends on its end point; the platform's lines stop one pixel short.
    if (width < 2) canvas.SetPixel(end.X, end.Y, LineColor);
  } else {
    DrawStyledLine(canvas, StartPoint(), context, EndPoint());
  }
  DrawEndMarkers(canvas, context, end, start);
  DrawTextOverLine(canvas, context, hitColor);
  // One plain segment whatever LineStyle is, using the width SetLinePen returned.
  if (TCanvas* hit = context.HitCanvas) {
    SetHitPen(*hit, hitColor, width);
    hit->MoveTo(start.X, start.Y);
    hit->LineTo(end.X, end.Y);
  }
}

std::unique_ptr<TBaseObject> TArrowObject::CreateFrom(const TBaseObject* templ) const
{
  auto arrow = std::make_unique<TArrowObject>();
  arrow->SetNewArrowDefaults("Arrow");
  // Unlike the straight line, no marker style is cleared after Assign.
  if (templ) arrow->Assign(*templ);
  return arrow;
}

} // namespace vt
