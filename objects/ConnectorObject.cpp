// TBaseConnectorObject: properties, the stored record, handle moves, rotation and the drawing parts both
// connector classes share. The glue lives in ConnectorGlue.cpp.
#include "objects/ConnectorObject.h"

#include "foundation/Rounding.h"
#include "model/FileVersions.h"
#include "model/ObjectList.h"
#include "model/SelectionHandles.h"
#include "objects/DashStyles.h"
#include "objects/HitArea.h"
#include "objects/LineEnds.h"
#include "objects/PointTurn.h"
#include "objects/ScopedValue.h"

#include <algorithm>
#include <cstdlib>

namespace vt {

namespace {

constexpr int32_t NewLineWidth = 666;  // three quarter points
constexpr int32_t NewArrowHead = MarkerCode(msArrowBarbed, DefaultMarkerSize);
constexpr TColor GluedEndColor = 0x00BB00;

// The sums are made in 64 bits and saturated, so a point near the int32 limits gives a clipped
// square and not a wrapped one. With before 5 and after 6 the sides are 11 long.
TRect SquareAround(TPoint p, int32_t before, int32_t after)
{
  return {SaturatedInt32(int64_t(p.X) - before), SaturatedInt32(int64_t(p.Y) - before),
          SaturatedInt32(int64_t(p.X) + after), SaturatedInt32(int64_t(p.Y) + after)};
}

bool IsUmlMarker(int32_t code)
{
  return MarkerStyleOf(code) == msUmlIsA || MarkerStyleOf(code) == msUmlHasA;
}

} // namespace

// LineStart, LineEnd and LineStyle are left as they are, so a freshly constructed line has no
// markers and is solid.
void TBaseConnectorObject::SetNewLineDefaults()
{
  LineWidth = NewLineWidth;
  FillColor = clWhite;
  Name = DefaultName();
}

void TBaseConnectorObject::SetNewArrowDefaults(std::string name)
{
  LineWidth = NewLineWidth;
  LineEnd = NewArrowHead;
  Name = std::move(name);
}

TPropertyValue TBaseConnectorObject::GetProperty(int id) const
{
  switch (id) {
  case piFillColor: return TPropertyValue::Integer(static_cast<int32_t>(FillColor));
  case piLineStart: return TPropertyValue::Integer(LineStart);
  case piLineEnd: return TPropertyValue::Integer(LineEnd);
  case piLineStyle: return TPropertyValue::Integer(LineStyle);
  default: return TBaseLineObject::GetProperty(id);
  }
}

void TBaseConnectorObject::SetProperty(int id, const TPropertyValue& value)
{
  switch (id) {
  case piFillColor: FillColor = static_cast<TColor>(value.AsInteger()); break;
  case piLineStart: LineStart = value.AsInteger(); break;
  case piLineEnd: LineEnd = value.AsInteger(); break;
  case piLineStyle: LineStyle = value.AsInteger(); break;
  default: TBaseLineObject::SetProperty(id, value);
  }
}

// ListIndexOf checks the kept index against the list, so the record is right even if the list
// changed since StoreLinkIndices.
void TBaseConnectorObject::SaveToStream(TBaseStream& stream)
{
  SaveRecord(stream, ListIndexOf(StartGlue), ListIndexOf(EndGlue));
}

void TBaseConnectorObject::SaveSelectionToStream(TBaseStream& stream)
{
  const auto selectedIndex = [this](const TConnectorGlue& glue) {
    return Owner && glue.Object ? Owner->SelectedIndexOf(glue.Object) : -1;
  };
  SaveRecord(stream, selectedIndex(StartGlue), selectedIndex(EndGlue));
}

// Both kinds of record share this layout and differ only in the two indices passed in. The order
// and widths must match LoadVersioned, and a subclass's fields come last.
void TBaseConnectorObject::SaveRecord(TBaseStream& stream, int32_t startIndex, int32_t endIndex)
{
  TBaseLineObject::SaveToStream(stream);
  // Only the low 16 bits of the marker codes and the style are stored, so values from 0 to 65535
  // survive a save and load.
  WriteValue<uint16_t>(stream, static_cast<uint16_t>(LineStart));
  WriteValue<uint16_t>(stream, static_cast<uint16_t>(LineEnd));
  WriteValue<uint16_t>(stream, static_cast<uint16_t>(LineStyle));
  WriteValue<uint32_t>(stream, FillColor);
  for (const auto& [index, glue] : {std::pair{startIndex, &StartGlue}, std::pair{endIndex, &EndGlue}}) {
    WriteValue<int32_t>(stream, index);
    // The index tells the reader whether a link point follows. An end glued to object 7 at link
    // point 2 writes 7 and 2; an unglued end writes -1 alone.
    if (index != -1) WriteValue<uint16_t>(stream, static_cast<uint16_t>(glue->LinkPoint));
  }
  SaveClassFields(stream);
}

// Leaves both ends with an index but no target. ResolveLinkIndices has to run once the list is
// filled, because a target may come later in the list than this connector.
void TBaseConnectorObject::LoadVersioned(TBaseStream& stream, int version)
{
  TBaseLineObject::LoadVersioned(stream, version);
  // The two-byte fields fill the low half of a zeroed 32-bit field.
  std::tie(LineStart, LineEnd) = ReadValues<uint16_t, uint16_t>(stream);
  LineStyle = version >= fvConnectorLineStyle ? int32_t(ReadValue<uint16_t>(stream)) : int32_t(lsSolid);
  FillColor = version >= fvConnectorFill ? ReadValue<uint32_t>(stream) : clWhite;
  for (TConnectorGlue* glue : {&StartGlue, &EndGlue}) {
    glue->Object = nullptr;
    glue->Index = ReadValue<int32_t>(stream);
    // Tested against -1 exactly, as in SaveRecord: another negative index still has two bytes of
    // link point behind it, which must be consumed to keep the stream in step. Only then is it
    // turned into -1.
    glue->LinkPoint = glue->Index != -1 ? ReadValue<uint16_t>(stream) : 0;
    if (glue->Index < 0) glue->Index = -1;
  }
}

// Tells nobody about the change; callers call NotifyLinkedObjects once all points are set.
void TBaseConnectorObject::SetPoint(int end, TPoint p)
{
  if (end == ceStart) {
    Bounds.Left = p.X;
    Bounds.Top = p.Y;
  } else {
    Bounds.Right = p.X;
    Bounds.Bottom = p.Y;
  }
}

void TBaseConnectorObject::MoveHandle(int32_t dx, int32_t dy, TPoint& delta, uint32_t flags, TPoint grid, int handle)
{
  if (handle != ceStart && handle != ceEnd) {
    TBaseObject::MoveHandle(dx, dy, delta, 0, grid, handle);
    if (handle == hdSnapMove && delta != TPoint{})
      for (int end : {ceStart, ceEnd})
        if (!IsGluedBack(end)) Detach(end);
    return;
  }
  // A grid of zero or less counts as 1, which keeps the division in snap defined.
  const int64_t gx = std::max<int32_t>(grid.X, 1), gy = std::max<int32_t>(grid.Y, 1);
  // Rounds to the nearest multiple of the grid: 130 on a grid of 50 is 2.6 steps, so 3, giving
  // 150.
  const auto snap = [](int64_t v, int64_t g) { return g * RoundInt64(double(v) / double(g)); };
  // p is the dragged end, q the one that stays.
  const TPoint p = handle == ceStart ? StartPoint() : EndPoint();
  const TPoint q = handle == ceStart ? EndPoint() : StartPoint();
  // The resulting position is snapped, not the distance, so an end that was off the grid lands on
  // it.
  int64_t x = snap(int64_t(p.X) + dx, gx), y = snap(int64_t(p.Y) + dy, gy);
  if (flags & mfAxisAligned) {
    // The direction is judged before snapping. Dragging p (100, 100) by (10, -80) with q at (0, 0)
    // gives h = 110 and v = 20, so y becomes q.Y and the line horizontal. Equal distances make it
    // vertical. The coordinate taken from q need not lie on the grid.
    const int64_t h = int64_t(dx) + p.X - q.X, v = int64_t(dy) + p.Y - q.Y;
    if (std::llabs(v) < std::llabs(h))
      y = q.Y;
    else
      x = q.X;
  }
  // Reports the distance really moved, after snapping and alignment.
  delta = {SaturatedInt32(x - p.X), SaturatedInt32(y - p.Y)};
  // A drag too small to leave the grid position keeps the glue.
  if (delta == TPoint{}) return;
  // Must come before the notification: a connector glued back to this end would otherwise still be
  // linked and follow the drag.
  Detach(handle);
  SetPoint(handle, {SaturatedInt32(x), SaturatedInt32(y)});
  NotifyLinkedObjects();
}

// The glue is kept, and linked objects are told once, after both points are in place.
void TBaseConnectorObject::RotateFlip(bool flipX, bool flipY, TPoint center, double angle)
{
  const TPointTurn turn(flipX, flipY, center, angle);
  const TPoint start = turn(StartPoint()), end = turn(EndPoint());
  SetPoint(ceStart, start);
  SetPoint(ceEnd, end);
  NotifyLinkedObjects();
}

void TBaseConnectorObject::DrawSelection(TCanvas& canvas, const TDrawContext& context, uint32_t hitColor)
{
  if (!Selected) return;
  const TPoint ends[] = {DocToDevice(context, StartPoint()), DocToDevice(context, EndPoint())};
  canvas.SetBrush(TBrush::SolidBrush(GluedEndColor));
  for (int end : {ceStart, ceEnd})
    if (Glue(end).Object) canvas.FrameRect(SquareAround(ends[end - 1], 5, 6));
  // The handle numbers are the end numbers, which is how MoveHandle knows the end being dragged.
  for (int end : {ceStart, ceEnd}) DrawHandle(canvas, context, ends[end - 1], hitColor, end);
}

void TBaseConnectorObject::DrawStyledLine(TCanvas& canvas, TPoint from, const TDrawContext& context, TPoint to)
{
  if (LineStyle == lsMarkersOnly) return;
  const TPoint a = DocToDevice(context, from), b = DocToDevice(context, to);
  if (const std::array<int32_t, 4>* pattern = FindDashPattern(LineStyle)) {
    DrawDashedSegment(canvas, context, from, to, *pattern);
    return;
  }
  canvas.MoveTo(a.X, a.Y);
  canvas.LineTo(b.X, b.Y);
  if (LineStyle != lsDouble) return;
  // The inner line of the double style: half the pen's width in the fill colour, drawn back.
  const TPen pen = canvas.Pen();
  canvas.SetPen(TPen{FillColor, pen.Width / 2, pen.Style});
  canvas.LineTo(a.X, a.Y);
  canvas.SetPen(pen);
}

void TBaseConnectorObject::DrawLineEnd(TCanvas& canvas, const TDrawContext& context, int32_t code, TPoint from, TPoint tip)
{
  TMarkerPaint paint;
  paint.ScaleX = context.ScaleX;
  paint.DoubleLine = LineStyle == lsDouble;
  paint.Fill = paint.DoubleLine || IsUmlMarker(code) ? FillColor : LineColor;
  paint.CircleRadius = RoundInt(double(MarkerSizeOf(code)) * LineWidth * context.ScaleX);
  paint.FirstAntialiasPass = context.Mode == rmAntialiasFirstPass;
  DrawMarker(canvas, code, from, tip, paint);
}

int32_t TBaseConnectorObject::SetLinePen(TCanvas& canvas, const TDrawContext& context, bool crisp)
{
  const bool firstPass = context.Mode == rmAntialiasFirstPass;
  if (firstPass) NeedsAntialias = false;
  const TPen pen = OutlinePen(context);
  // A line without colour gets the clear pen too, but does not ask for the supersampled pass.
  // Either way the answer is 2, whatever the line's width.
  if (pen.Style == TPenStyle::Clear || (firstPass && (pen.Width == 0 || !crisp))) {
    if (pen.Style != TPenStyle::Clear) NeedsAntialias = true;
    canvas.SetPen(TPen{LineColor, 0, TPenStyle::Clear});
    return 2;
  }
  canvas.SetPen(pen);
  return pen.Width;
}

void TBaseConnectorObject::DrawEndMarkers(TCanvas& canvas, const TDrawContext& context, TPoint startFrom, TPoint endFrom)
{
  if (LineStart != 0) DrawLineEnd(canvas, context, LineStart, startFrom, DocToDevice(context, StartPoint()));
  if (LineEnd != 0) DrawLineEnd(canvas, context, LineEnd, endFrom, DocToDevice(context, EndPoint()));
}

// Has to run after the line is drawn, since the white box covers the part under the text.
void TBaseConnectorObject::DrawTextOverLine(TCanvas& canvas, const TDrawContext& context, uint32_t hitColor)
{
  if (Text.empty()) return;
  canvas.SetBrush(TBrush::SolidBrush(clWhite));
  canvas.FillRect(TextRect);
  TTextObject::Draw(canvas, context, hitColor);
}

void TBaseConnectorObject::SetHitPen(TCanvas& hitCanvas, uint32_t hitColor, int32_t lineWidth) const
{
  hitCanvas.SetPen(HitLinePen(hitColor, LineColor, lineWidth));
}

void TBaseConnectorObject::DrawAntialiased(TCanvas& canvas, const TDrawContext& context)
{
  // With lsMarkersOnly, DrawStyledLine returns at once and the markers remain. The real style
  // comes back when this method ends.
  const TScopedValue<int32_t> style(LineStyle, NeedsAntialias ? LineStyle : int32_t(lsMarkersOnly));
  // Set after the style was chosen from it; it stays true until SetLinePen clears it in the next
  // first pass.
  NeedsAntialias = true;
  TTextObject::DrawAntialiased(canvas, context);
}

} // namespace vt
