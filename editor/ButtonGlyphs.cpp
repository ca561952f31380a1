#include "editor/ButtonGlyphs.h"

#include "foundation/Rounding.h"
#include "model/DocumentUnits.h"
#include "model/DrawContext.h"
#include "objects/LineEnds.h"
#include "objects/StraightLineObject.h"
#include "render/FastBitmap.h"

#include <algorithm>

namespace vt {

namespace {

constexpr TColor GlyphInk = clBlack;
constexpr TColor GlyphGrey = 0xA0A0A0;

TPen InkPen(TColor color = GlyphInk) { return TPen{color, 1, TPenStyle::Solid}; }

void Line(TCanvas& canvas, TPoint from, TPoint to)
{
  canvas.MoveTo(from.X, from.Y);
  canvas.LineTo(to.X, to.Y);
}

// A bar across the glyph as many pixels high as the width has quarter points (at least one, at most 15),
// centred on row 7; grey for a line of no width.
void PaintLineWidth(TCanvas& canvas, int32_t width)
{
  const int32_t quarterPoints = RoundInt(width / UnitsPerQuarterPoint);
  const int32_t height = std::clamp(quarterPoints, 1, 15);
  const int32_t top = 7 - height / 2;
  canvas.SetBrush(TBrush::SolidBrush(quarterPoints > 0 ? GlyphInk : GlyphGrey));
  canvas.FillRect({0, top, GlyphSize, top + height});
}

// On a 12 x 12 square in the middle of the glyph, a corner at (8, 8) of that square: a line along row 8
// and one along column 8, joined by a quarter circle of half the radius's pixels (a radius of 250 units
// is one pixel, at most 16).
void PaintCornerRadius(TCanvas& canvas, int32_t radius)
{
  constexpr int32_t o = 2;  // the square's offset in the glyph
  const int32_t a = std::clamp(radius / 250, 0, 16);
  const int32_t r = a / 2;
  canvas.SetPen(InkPen());
  Line(canvas, {o, o + 8}, {o + 9 - r, o + 8});
  Line(canvas, {o + 8, o}, {o + 8, o + 9 - r});
  if (r == 0) return;
  // The lower right quarter of the circle about (8 - r, 8 - r), from its bottom to its right end.
  const int32_t c = o + 8 - r;
  canvas.Arc(c - r, c - r, c + r + 1, c + r + 1, c, c + 2 * r, c + 2 * r, c);
}

// What the colour buttons stand for, above their strip: a slanted line, a square, a letter A.
void PaintColorSymbol(TCanvas& canvas, TPropertyKind kind)
{
  canvas.SetPen(InkPen());
  switch (kind) {
  case TPropertyKind::LineColor: Line(canvas, {2, 7}, {14, 1}); break;
  case TPropertyKind::FillColor:
    canvas.SetBrush(TBrush::ClearBrush());
    canvas.Rectangle(4, 1, 12, 8);
    break;
  default:
    Line(canvas, {4, 8}, {8, 0});
    Line(canvas, {8, 0}, {12, 8});
    Line(canvas, {6, 5}, {11, 5});
    break;
  }
}

// A strip of the colour along the bottom; "no colour" is the transparent strip crossed in grey.
void PaintColor(TCanvas& canvas, TPropertyKind kind, TColor color)
{
  PaintColorSymbol(canvas, kind);
  constexpr TRect strip{1, 9, 15, 15};
  if (color == clNone) {
    canvas.SetPen(InkPen(GlyphGrey));
    Line(canvas, {strip.Left, strip.Top}, {strip.Right, strip.Bottom - 1});
    Line(canvas, {strip.Left, strip.Bottom - 1}, {strip.Right, strip.Top});
    return;
  }
  canvas.SetBrush(TBrush::SolidBrush(color == GlyphTransparent ? GlyphFuchsia : color));
  canvas.FillRect(strip);
}

// A line along row 8 with the marker of the code's style at its left end, drawn by the connectors' own
// marker routine at a fixed size. The bar and the circles sit further in, so that they show whole.
void PaintLineStart(TCanvas& canvas, int32_t code)
{
  const uint8_t style = MarkerStyleOf(code);
  const bool centred = style == msStop || style == msCircle || style == msBall;
  const TPoint tip{centred ? 8 : 1, 8}, from{17, 8};
  TStraightLineObject line;
  line.LineColor = GlyphInk;
  line.FillColor = clWhite;
  line.LineWidth = 999;
  TDrawContext context;
  context.ScaleX = context.ScaleY = 96.0 / UnitsPerInch;
  context.Mode = rmOutput;
  canvas.SetPen(InkPen());
  Line(canvas, tip, from);
  canvas.SetBrush(TBrush::SolidBrush(clWhite));
  if (style != msNone) line.DrawLineEnd(canvas, context, MarkerCode(style, 3), from, tip);
}

QImage WithTransparentGround(const TCanvas& canvas)
{
  QImage image(GlyphSize, GlyphSize, QImage::Format_ARGB32);
  for (int y = 0; y < GlyphSize; ++y) {
    for (int x = 0; x < GlyphSize; ++x) {
      const TColor c = canvas.GetPixel(x, y);
      image.setPixel(x, y, c == GlyphTransparent ? qRgba(0, 0, 0, 0) : qRgb(ColorRed(c), ColorGreen(c), ColorBlue(c)));
    }
  }
  return image;
}

} // namespace

QImage PaintButtonGlyph(TPropertyKind kind, int32_t value)
{
  TFastBitmap pixels(GlyphSize, GlyphSize, 32, GlyphTransparent);
  const std::unique_ptr<TCanvas> canvas = pixels.CreateCanvas(TCanvasKind::Hit);
  switch (kind) {
  case TPropertyKind::LineWidth: PaintLineWidth(*canvas, value); break;
  case TPropertyKind::CornerRadius: PaintCornerRadius(*canvas, value); break;
  case TPropertyKind::LineColor:
  case TPropertyKind::FillColor:
  case TPropertyKind::TextColor: PaintColor(*canvas, kind, static_cast<TColor>(value)); break;
  case TPropertyKind::LineStart: PaintLineStart(*canvas, value); break;
  case TPropertyKind::LineEnd:
    // The start's glyph, mirrored: the marker at the right end.
    PaintLineStart(*canvas, value);
    return WithTransparentGround(*canvas).mirrored(true, false);
  }
  return WithTransparentGround(*canvas);
}

} // namespace vt
