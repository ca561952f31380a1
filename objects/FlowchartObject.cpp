/*
 * Draws a flowchart symbol by turning its layout code into a rectangle, a rounded box or a polygon
 * computed from the device rectangle. Draw paints the figure, then the hit rectangle, then the
 * text, so the fill cannot cover the text. GetBounds repeats in document units the overhang that
 * the outline helpers produce in pixels, so a change to either formula needs the same change in
 * the other.
 */
#include "objects/FlowchartObject.h"

#include "foundation/Rounding.h"
#include "model/ObjectFactory.h"
#include "objects/HitArea.h"

#include <array>
#include <cmath>
#include <numbers>

namespace vt {

namespace {

const TObjectClassRegistrar registerFlowchart{TFlowchartObject::Tag, MakeObjectOfClass<TFlowchartObject>};

// New symbols: a black outline of three quarter points.
constexpr int32_t NewSymbolLineWidth = 666;

// These codes are stored in files and must match those in FlowchartLayouts, which the constructor
// searches for the symbol's name.
enum : int32_t {
  flSideBars = 0x11,
  flRounded1 = 0x21,
  flRounded2 = 0x22,
  flRounded3 = 0x23,
  flSlantRight = 0x31,
  flSlantLeft = 0x32,
  flOddRounded1 = 0x41,
  flOddRounded2 = 0x51,
};

int32_t At(int64_t v)
{
  return SaturatedInt32(v);
}

// The two odd shapes: a half ellipse on the left (vertices 0..15, top to bottom) and on the right either a
// bulge half as deep inside the rectangle or a hollow reaching beyond it (vertices 16..31, bottom to top).
std::array<TPoint, 32> OddRoundedOutline(const TRect& r, bool hollowRight)
{
  const double half = (double(r.Bottom) - r.Top) / 2;
  std::array<TPoint, 32> v;
  // Eight angles from 0 to 84 degrees give a quarter of the curve, and mirroring fills the rest.
  // With half = 100, i = 0 gives px = 100, py = 0 and i = 7 gives px = 1, py = 90, so vertices 7
  // and 8 lie almost at the left edge.
  for (int i = 0; i < 8; ++i) {
    const double a = i * std::numbers::pi / 15;
    const int64_t px = RoundInt((1 - std::sin(a)) * half), py = RoundInt((1 - std::cos(a)) * half);
    v[i] = {At(r.Left + px), At(r.Top + py)};
    v[15 - i] = {At(r.Left + px), At(r.Bottom - py)};
    // With px = 100 at the top, the hollow starts 100 beyond the right edge and the bulge 50
    // inside it; both come close to the edge at mid-height.
    const int64_t right = hollowRight ? r.Right + px : r.Right - px / 2;
    v[16 + i] = {At(right), At(r.Bottom - py)};
    v[31 - i] = {At(right), At(r.Top + py)};
  }
  return v;
}

// A parallelogram leaning by b pixels at the top and bottom edges (to the right for b > 0).
std::array<TPoint, 4> SlantedOutline(const TRect& r, int64_t b)
{
  // With b = 10 the top edge moves 10 to the right and the bottom edge 10 to the left, so the
  // figure sticks out by 10 on both sides.
  return {{{At(r.Left + b), r.Top}, {At(r.Right + b), r.Top}, {At(r.Right - b), r.Bottom}, {At(r.Left - b), r.Bottom}}};
}

} // namespace

TFlowchartObject::TFlowchartObject(int32_t layout) : Layout(layout)
{
  FillColor = clWhite;
  LineWidth = NewSymbolLineWidth;
  TextMargin = DefaultTextMargin;
  for (const TFlowchartLayoutInfo& info : FlowchartLayouts)
    if (info.Code == layout) Name = info.Name;
}

void TFlowchartObject::SaveToStream(TBaseStream& stream)
{
  TShapeObject::SaveToStream(stream);
  WriteValue<int32_t>(stream, Layout);
}

void TFlowchartObject::LoadVersioned(TBaseStream& stream, int version)
{
  TShapeObject::LoadVersioned(stream, version);
  // Read after the shape's record, in the order SaveToStream writes it. An unknown code is kept
  // and saved again unchanged.
  Layout = ReadValue<int32_t>(stream);
}

TPropertyValue TFlowchartObject::GetProperty(int id) const
{
  if (id == piFlowchartLayout) return TPropertyValue::Integer(Layout);
  return TShapeObject::GetProperty(id);
}

void TFlowchartObject::SetProperty(int id, const TPropertyValue& value)
{
  if (id == piFlowchartLayout)
    Layout = value.AsInteger();
  else
    TShapeObject::SetProperty(id, value);
}

TRect TFlowchartObject::GetBounds() const
{
  TRect bounds = TShapeObject::GetBounds();
  // Normalizing keeps the height from being negative when Bounds is stored upside down, which
  // would shrink the result instead of widening it.
  const TRect stored = NormalizedRect(Bounds);
  const int64_t height = int64_t(stored.Bottom) - stored.Top;
  int64_t left = 0, right = 0;
  // Adding 4 rounds the eighth to the nearest unit: a height of 100 gives 13. Both slants overhang
  // both sides, so the direction does not matter here.
  if (Layout == flSlantRight || Layout == flSlantLeft)
    left = right = (height + 4) / 8;
  else if (Layout == flOddRounded2)
    right = (height + 1) / 2;
  bounds.Left = At(bounds.Left - left);
  bounds.Right = At(bounds.Right + right);
  return bounds;
}

void TFlowchartObject::Draw(TCanvas& canvas, const TDrawContext& context, uint32_t hitColor)
{
  const TRect r = DocRectToDeviceInclusive(context, Bounds);
  DrawFigure(canvas, context, r);
  if (context.HitCanvas) {
    SetFigureHitStyle(*context.HitCanvas, hitColor, LineColor, OutlinePen(context).Width, FillColor);
    context.HitCanvas->Rectangle(r.Left, r.Top, r.Right, r.Bottom);
  }
  TTextObject::Draw(canvas, context, hitColor);
}

void TFlowchartObject::DrawFigure(TCanvas& canvas, const TDrawContext& context, const TRect& r)
{
  const int64_t height = int64_t(r.Bottom) - r.Top;
  const auto corners = [&](int64_t c) { DrawRectShape(canvas, context, r, At(c), At(c)); };
  switch (Layout) {
  case flSideBars: {
    // The rectangle comes first because its fill would cover the bars.
    DrawRectShape(canvas, context, r, 0, 0);
    const int64_t inset = (int64_t(r.Right) - r.Left + 4) / 8;
    // The bars end half a pen width above the bottom edge, 2 pixels for a pen of 5.
    const int32_t bottom = At(r.Bottom - canvas.Pen().Width / 2);
    canvas.MoveTo(At(r.Left + inset), At(r.Top + 1));
    canvas.LineTo(At(r.Left + inset), bottom);
    canvas.MoveTo(At(r.Right - inset), At(r.Top + 1));
    canvas.LineTo(At(r.Right - inset), bottom);
    break;
  }
  // The three roundings use the full, half and quarter height as corner size: 100, 50 and 25 for a
  // height of 100.
  case flRounded1: corners(height); break;
  case flRounded2: corners((height + 1) / 2); break;
  case flRounded3: corners((height + 2) / 4); break;
  case flSlantRight: DrawPolygonShape(canvas, context, SlantedOutline(r, (height + 4) / 8)); break;
  // Division truncates toward zero, so this is exactly the negative of the right lean: 104 / -8 =
  // -13.
  case flSlantLeft: DrawPolygonShape(canvas, context, SlantedOutline(r, (height + 4) / -8)); break;
  case flOddRounded1: DrawPolygonShape(canvas, context, OddRoundedOutline(r, false)); break;
  case flOddRounded2: DrawPolygonShape(canvas, context, OddRoundedOutline(r, true)); break;
  default: DrawRectShape(canvas, context, r, 0, 0); break;
  }
}

} // namespace vt
