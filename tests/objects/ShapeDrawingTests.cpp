// What rectangles and ellipses draw in each render mode, recorded on the fixed-metrics canvas, what they
// leave on the hit canvas, and their shadows.
#include "objects/EllipseObject.h"
#include "objects/RectangleObject.h"

#include "tests/support/TestBitmap.h"

#include "model/DiagramContainer.h"
#include "platform/FixedMetricsCanvas.h"
#include "platform/HitCanvas.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace vt {
namespace {

using TKind = TCanvasCall::TKind;

constexpr TColor Fill = 0x336699;
constexpr TColor Line = 0x000080;

// 100 document units per pixel: the bounds below are the device rectangle (10, 20, 50, 60), drawn with
// the far edges included as (10, 20, 51, 61).
TDrawContext Context(uint8_t mode, const TDiagramContainer* document = nullptr)
{
  // Document is a plain pointer, so the document has to outlive the context. It stays null in the
  // tests that do not set Shadows.
  TDrawContext context;
  context.ScaleX = context.ScaleY = 0.01;
  context.Mode = mode;
  context.Document = document;
  return context;
}

void Style(TShapeObject& shape, TColor line, int32_t lineWidth, TColor fill)
{
  // Times 0.01 this is the device rectangle (10, 20, 50, 60) that the expected calls are built on.
  // It replaces whatever bounds the shape had, so a test wanting others must set them after this
  // call.
  shape.Bounds = {1000, 2000, 5000, 6000};
  shape.LineColor = line;
  shape.LineWidth = lineWidth;
  shape.FillColor = fill;
}

// Turns a recorded call into one line of text, so that a whole drawing can be compared with a list
// of strings. Colours are left out, and tests that care about them look at the pen or brush of the
// call itself.
std::string Describe(const TCanvasCall& call)
{
  const auto rect = [](const TRect& r) {
    return std::to_string(r.Left) + "," + std::to_string(r.Top) + "," + std::to_string(r.Right) + "," +
           std::to_string(r.Bottom);
  };
  // A clear pen draws nothing, so its width is not reported. A width of 0 does show up, as w0, and
  // is a different case from clear.
  const std::string pen = call.Pen.Style == TPenStyle::Clear ? " clear" : " w" + std::to_string(call.Pen.Width);
  const std::string brush = call.Brush.Style == TBrushStyle::Clear ? " hollow" : "";
  switch (call.Kind) {
  case TKind::Rectangle: return "Rectangle " + rect(call.Rect) + pen + brush;
  case TKind::Ellipse: return "Ellipse " + rect(call.Rect) + pen + brush;
  case TKind::RoundRect:
    return "RoundRect " + rect(call.Rect) + " " + std::to_string(call.Corner.Width) + "x" +
           std::to_string(call.Corner.Height) + pen + brush;
  case TKind::Line:
    return "Line " + std::to_string(call.Points[0].X) + "," + std::to_string(call.Points[0].Y) + "-" +
           std::to_string(call.Points[1].X) + "," + std::to_string(call.Points[1].Y) + pen;
  case TKind::Polygon: {
    std::string text = "Polygon";
    for (const TPoint& p : call.Points) text += " " + std::to_string(p.X) + "," + std::to_string(p.Y);
    return text + pen + brush;
  }
  case TKind::Pixel: return "Pixel " + std::to_string(call.Points[0].X) + "," + std::to_string(call.Points[0].Y);
  // A call of another kind still takes up an entry, so an unexpected one makes the comparison fail
  // instead of going unnoticed.
  default: return "other";
  }
}

// Keeps the order of the calls, so comparing the result checks what was drawn, that nothing was
// added, and that fills come before the lines on top of them.
std::vector<std::string> Drawn(const TFixedMetricsCanvas& canvas)
{
  std::vector<std::string> calls;
  for (const TCanvasCall& call : canvas.Calls()) calls.push_back(Describe(call));
  return calls;
}

// One style with the calls expected from the first pass and the flag that asks for the
// supersampled pass.
struct TFirstPassCase {
  const char* Name;
  TColor Line;
  int32_t LineWidth;  // document units; 200 are 2 pixels
  TColor Fill;
  int32_t CornerRadius;  // 300 units give a 6 x 6 pixel corner ellipse
  bool Shadows;
  std::vector<std::string> Calls;
  bool NeedsAntialias;
};

TEST(ShapeDrawing, RectangleFirstPassDrawsOnlyWhatStaysCrisp)
{
  // The corners take 3 pixels at each end, half of the 6 x 6 ellipse. A horizontal side therefore
  // runs from 10 + 3 = 13 to 51 - 3 = 48, and a vertical one from 20 + 3 = 23 to 61 - 3 = 58.
  const std::vector<std::string> straightParts = {"Line 13,20-48,20 w2", "Line 13,60-48,60 w2", "Line 10,23-10,58 w2",
                                                  "Line 50,23-50,58 w2"};
  // Fills and straight lines at least a pixel wide are drawn now, while curves and hairlines are
  // left for later and set the flag. Shadows set it too, but not when there is nothing to draw. A
  // rounded fill starts a pixel further in, at (11, 21), and without an outline it also ends a
  // pixel earlier, at (50, 60).
  const TFirstPassCase cases[] = {
      {"nothing to draw", clNone, 200, clNone, 0, true, {}, false},
      {"fill only", clNone, 200, Fill, 0, false, {"Rectangle 10,20,51,61 clear"}, false},
      {"fill only under a shadow", clNone, 200, Fill, 0, true, {"Rectangle 10,20,51,61 clear"}, true},
      {"rounded fill only", clNone, 200, Fill, 300, false, {"RoundRect 11,21,50,60 6x6 clear"}, true},
      {"hairline outline", Line, 0, Fill, 0, false, {"Rectangle 10,20,51,61 clear"}, true},
      {"square outline", Line, 200, Fill, 0, false, {"Rectangle 10,20,51,61 w2"}, false},
      {"square outline under a shadow", Line, 200, Fill, 0, true, {"Rectangle 10,20,51,61 w2"}, true},
      {"rounded outline", Line, 200, Fill, 300, false,
       {"RoundRect 11,21,51,61 6x6 clear", straightParts[0], straightParts[1], straightParts[2], straightParts[3]},
       true},
      {"rounded hairline", Line, 0, Fill, 300, false, {"RoundRect 11,21,51,61 6x6 clear"}, true},
      {"rounded outline without fill", Line, 200, clNone, 300, false, straightParts, true},
  };
  for (const TFirstPassCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // A document for each case, since Shadows is a setting of the document and not of the shape.
    TDiagramContainer document;
    document.Shadows = c.Shadows;
    TRectangleObject rect;
    Style(rect, c.Line, c.LineWidth, c.Fill);
    rect.CornerRadius = c.CornerRadius;
    // Starts as the opposite of what is expected, so the check fails if Draw leaves the flag
    // untouched.
    rect.NeedsAntialias = !c.NeedsAntialias;
    TFixedMetricsCanvas canvas;
    rect.Draw(canvas, Context(rmAntialiasFirstPass, &document), 0);
    EXPECT_EQ(Drawn(canvas), c.Calls);
    EXPECT_EQ(rect.NeedsAntialias, c.NeedsAntialias);
  }
}

TEST(ShapeDrawing, EllipseFirstPassLeavesItsOutlineToTheSupersampledPass)
{
  // An ellipse has no straight sides, so with an outline the first pass still draws the fill
  // alone, with a clear pen, and sets the flag.
  TEllipseObject ellipse;
  Style(ellipse, Line, 200, Fill);
  TFixedMetricsCanvas canvas;
  ellipse.Draw(canvas, Context(rmAntialiasFirstPass), 0);
  EXPECT_EQ(Drawn(canvas), (std::vector<std::string>{"Ellipse 11,21,51,61 clear"}));
  EXPECT_TRUE(ellipse.NeedsAntialias);

  TEllipseObject fillOnly;
  // Without an outline the fill ends a pixel earlier at the right and bottom, at 50 and 60 instead
  // of 51 and 61.
  Style(fillOnly, clNone, 0, Fill);
  // The canvas keeps adding to its list, so the calls of the first ellipse have to go before the
  // second is drawn.
  canvas.ClearCalls();
  fillOnly.Draw(canvas, Context(rmAntialiasFirstPass), 0);
  EXPECT_EQ(Drawn(canvas), (std::vector<std::string>{"Ellipse 11,21,50,60 clear"}));
}

TEST(ShapeDrawing, PlainModesDrawTheWholeFigure)
{
  // These modes have no second pass to rely on, so the figure is drawn complete in one call,
  // rounded corners and outline included, and is not moved in by a pixel.
  for (uint8_t mode : {rmEditing, rmOtherLayers, rmOutput, rmShadow}) {
    SCOPED_TRACE(int(mode));
    TRectangleObject rect;
    Style(rect, Line, 0, clNone);
    TRectangleObject rounded;
    Style(rounded, Line, 200, Fill);
    rounded.CornerRadius = 300;
    TEllipseObject ellipse;
    Style(ellipse, Line, 200, Fill);
    TEllipseObject bare;
    // With neither line nor fill the ellipse still makes its call here, with a clear pen and a
    // clear brush, whereas the first pass records nothing for such a rectangle.
    Style(bare, clNone, 200, clNone);
    TFixedMetricsCanvas canvas;
    // The element type has to be spelled out, because pointers to different classes give the list
    // no common type to deduce.
    for (TShapeObject* shape : std::initializer_list<TShapeObject*>{&rect, &rounded, &ellipse, &bare})
      shape->Draw(canvas, Context(mode), 0);
    // A width that maps to 0 pixels is still a one-pixel outline here.
    EXPECT_EQ(Drawn(canvas), (std::vector<std::string>{"Rectangle 10,20,51,61 w0 hollow",
                                                       "RoundRect 10,20,51,61 6x6 w2", "Ellipse 10,20,51,61 w2",
                                                       "Ellipse 10,20,51,61 clear hollow"}));
  }
}

TEST(ShapeDrawing, LinkPointsAreCrossedWhileShown)
{
  // No link points are added, so the five come with a new rectangle, the centre first.
  TRectangleObject rect;
  Style(rect, Line, 200, Fill);
  TFixedMetricsCanvas canvas;
  rect.Draw(canvas, Context(rmEditingLinkPoints), 0);
  const std::vector<TCanvasCall> lines = canvas.CallsOf(TKind::Line);
  ASSERT_EQ(lines.size(), 10u);  // two strokes for each of the five link points, after the figure
  EXPECT_EQ(canvas.Calls()[0].Kind, TKind::Rectangle);
  // Each stroke of the cross runs from 2 pixels before the point to 3 pixels past it: from (30,
  // 40) to (28, 38) and (33, 43).
  EXPECT_EQ(lines[0].Points, (std::vector<TPoint>{{28, 38}, {33, 43}}));  // the centre (30, 40)
  EXPECT_EQ(lines[0].Pen.Color, RGBColor(0xFF, 0, 0));
}

struct TPolygonCase {
  const char* Name;
  uint8_t Mode;
  TColor Line;
  int32_t LineWidth;
  TColor Fill;
  // The same vertices in document units. When empty, the rounded device points alone decide which
  // edges count as horizontal or vertical.
  std::vector<TFloatPoint> FloatPoints;
  std::vector<std::string> Calls;
};

TEST(ShapeDrawing, PolygonInEachMode)
{
  // A quadrilateral whose closing edge, from the last vertex to the first, is the only diagonal one.
  const std::vector<TPoint> points = {{10, 10}, {50, 10}, {50, 40}, {20, 40}};
  const std::string polygon = "Polygon 10,10 50,10 50,40 20,40";
  // In the first pass the diagonal from (20, 40) back to (10, 10) is left out, and the fill goes
  // first with a clear pen. A 1-pixel edge is followed by a single pixel at its end point, a
  // 3-pixel edge is not. With precise vertices the top edge goes from 1000 to 1004: both round to
  // device row 10, but the edge is slightly slanted and so is left for the later pass.
  const TPolygonCase cases[] = {
      {"first pass, thin outline", rmAntialiasFirstPass, Line, 100, Fill, {},
       {polygon + " clear", "Line 10,10-50,10 w1", "Pixel 50,10", "Line 50,10-50,40 w1", "Pixel 50,40",
        "Line 50,40-20,40 w1", "Pixel 20,40"}},
      {"first pass, wide outline without fill", rmAntialiasFirstPass, Line, 300, clNone, {},
       {"Line 10,10-50,10 w3", "Line 50,10-50,40 w3", "Line 50,40-20,40 w3"}},
      {"first pass, hairline", rmAntialiasFirstPass, Line, 0, Fill, {}, {polygon + " clear"}},
      {"first pass, fill only", rmAntialiasFirstPass, clNone, 300, Fill, {}, {polygon + " clear"}},
      // In document precision the top edge is not horizontal, so it is left out as well.
      {"first pass, precise vertices", rmAntialiasFirstPass, Line, 300, clNone,
       {{1000, 1000}, {5000, 1004}, {5000, 4000}, {2000, 4000}}, {"Line 50,10-50,40 w3", "Line 50,40-20,40 w3"}},
      {"output, fill only", rmOutput, clNone, 300, Fill, {}, {polygon + " w1"}},
      {"editing, fill only", rmEditing, clNone, 300, Fill, {}, {polygon + " clear"}},
      {"output, outline", rmOutput, Line, 300, clNone, {}, {polygon + " w3 hollow"}},
  };
  for (const TPolygonCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TRectangleObject shape;
    Style(shape, c.Line, c.LineWidth, c.Fill);
    TFixedMetricsCanvas canvas;
    shape.DrawPolygonShape(canvas, Context(c.Mode), points, c.FloatPoints);
    EXPECT_EQ(Drawn(canvas), c.Calls);
    // Holds even for the fill-only case, since the slanted edge of the fill needs smoothing too.
    if (c.Mode == rmAntialiasFirstPass) {
      EXPECT_TRUE(shape.NeedsAntialias);
    }
  }
}

TEST(ShapeDrawing, FillOnlyPolygonsAreOutlinedInTheirFillColourForOutput)
{
  TRectangleObject shape;
  // There is no line colour and the width is 0, so the one-pixel pen expected below has to come
  // from the fill and not from the line settings.
  Style(shape, clNone, 0, Fill);
  TFixedMetricsCanvas canvas;
  const TPoint points[] = {{0, 0}, {10, 0}, {0, 10}};
  shape.DrawPolygonShape(canvas, Context(rmOutput), points);
  ASSERT_EQ(canvas.Calls().size(), 1u);
  EXPECT_EQ(canvas.Calls()[0].Pen, (TPen{Fill, 1, TPenStyle::Solid}));
}

// Hit colours: filled figures everywhere inside, unfilled ones on an outline of at least 3 pixels, and
// texts on their block.
TEST(ShapeDrawing, HitCanvasColoursOfEachFigure)
{
  // 261 is 256 + 5, so the number needs more than the lowest byte of the colour and shows that the
  // higher one survives as well.
  constexpr uint32_t HitColor = 0x000105;  // object 261
  // One point: at 100 units per pixel a text line is 9 pixels high.
  const TFont font{.Name = "Arial", .Height = -1};
  // Hits pairs a device point with whether the object must be found there; a point that misses
  // must read HitNothing.
  struct TCase {
    const char* Name;
    bool Ellipse;
    TColor Line, Fill;
    std::string Text;
    std::vector<std::pair<TPoint, bool>> Hits;
  };
  // The left edge lies at x = 10. Under the wide hit outline 11 still hits and 12 does not, while
  // with neither line nor fill 11 already misses. Unfilled shapes without text can also be hit at
  // their centre (30, 40). With a text the block around the centre takes that part, so (24, 38)
  // hits although it lies well inside the outline.
  const TCase cases[] = {
      // The 3-pixel hit outline reaches a pixel beyond the figure.
      {"filled rectangle", false, Line, Fill, "", {{{10, 20}, true}, {{25, 30}, true}, {{51, 60}, true}, {{52, 40}, false}, {{8, 40}, false}}},
      {"unfilled rectangle", false, Line, clNone, "",
       {{{10, 40}, true}, {{11, 40}, true}, {{12, 40}, false}, {{25, 30}, false}, {{30, 40}, true} /* centre */}},
      {"no line, no fill", false, clNone, clNone, "", {{{10, 40}, true}, {{11, 40}, false}, {{30, 40}, true}}},
      {"unfilled with a text", false, Line, clNone, "abc", {{{30, 40}, true}, {{24, 38}, true}, {{25, 25}, false}, {{15, 40}, false}}},
      {"filled ellipse", true, Line, Fill, "", {{{30, 40}, true}, {{11, 21}, false}, {{10, 40}, true}, {{49, 59}, false}}},
      {"unfilled ellipse", true, Line, clNone, "", {{{10, 40}, true}, {{16, 40}, false}, {{30, 20}, true}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // 80 x 80 leaves room around the figure, which ends at 60, so that points just outside it can
    // be read as well.
    THitCanvas hit(80, 80);
    TDrawContext context = Context(rmEditing);
    context.HitCanvas = &hit.Canvas();
    // The context keeps a pointer, so the font has to live as long as the drawing. It fixes the
    // text height that the hits on the text block depend on.
    context.DefaultFont = &font;
    TFixedMetricsCanvas canvas;
    if (c.Ellipse) {
      TEllipseObject shape;
      Style(shape, c.Line, 0, c.Fill);
      shape.Text = c.Text;
      shape.Draw(canvas, context, HitColor);
    } else {
      TRectangleObject shape;
      Style(shape, c.Line, 0, c.Fill);
      shape.Text = c.Text;
      shape.Draw(canvas, context, HitColor);
    }
    for (const auto& [p, isHit] : c.Hits)
      EXPECT_EQ(hit.ColorAt(p.X, p.Y), isHit ? HitColor : HitNothing) << p.X << "," << p.Y;
  }
}

// The shadow is drawn at the figure's own place, without any offset, and the object must have its
// text and colours unchanged afterwards.
TEST(ShapeDrawing, ShadowIsTheFilledFigureInDarkGray)
{
  TEllipseObject ellipse;
  Style(ellipse, Line, 200, Fill);
  ellipse.Text = "abc";
  TFixedMetricsCanvas canvas;
  ellipse.DrawShadow(canvas, Context(rmShadow));
  // Ends the test on any other count, because the lines below read the first call.
  ASSERT_EQ(canvas.Calls().size(), 1u) << "no outline, no text";
  EXPECT_EQ(Describe(canvas.Calls()[0]), "Ellipse 10,20,51,61 clear");
  EXPECT_EQ(canvas.Calls()[0].Brush.Color, ShadowColor);
  EXPECT_EQ(ellipse.Text, "abc");
  EXPECT_EQ(ellipse.LineColor, Line);
  EXPECT_EQ(ellipse.FillColor, Fill);

  TRectangleObject unfilled;
  // A figure without a fill casts no shadow, not even one of its outline.
  Style(unfilled, Line, 200, clNone);
  canvas.ClearCalls();
  unfilled.DrawShadow(canvas, Context(rmShadow));
  EXPECT_TRUE(canvas.Calls().empty());
}

// A canvas whose figures fail, as a device can.
class TFailingCanvas : public TFixedMetricsCanvas {
public:
  // Fails in the middle of the drawing, when DrawShadow has already begun its work but has not
  // returned normally.
  void Rectangle(int32_t, int32_t, int32_t, int32_t) override { throw std::runtime_error("device lost"); }
};

// The exception must reach the caller, and the text and both colours must be as they were.
// Anything DrawShadow changes for the time of the drawing therefore has to be put back on the way
// out of an exception too.
TEST(ShapeDrawing, AFailedShadowLeavesTheObjectWhole)
{
  TRectangleObject rect;
  Style(rect, Line, 200, Fill);
  rect.Text = "keep me";
  TFailingCanvas canvas;
  EXPECT_THROW(rect.DrawShadow(canvas, Context(rmShadow)), std::runtime_error);
  EXPECT_EQ(rect.Text, "keep me");
  EXPECT_EQ(rect.LineColor, Line);
  EXPECT_EQ(rect.FillColor, Fill);
}

// Stored values are outside input: extreme ones must draw (clipped) without overflowing anywhere.
TEST(ShapeDrawing, ExtremeStoredValuesDrawSafely)
{
  // Max - Min is 4294967295, which does not fit into int32_t, so even the width of the first
  // rectangle overflows when computed in 32 bits.
  constexpr int32_t Min = std::numeric_limits<int32_t>::min(), Max = std::numeric_limits<int32_t>::max();
  // The whole coordinate range, an ordinary rectangle, and one whose edges are swapped, so that
  // its width and height are negative.
  const TRect bounds[] = {{Min, Min, Max, Max}, {1000, 2000, 5000, 6000}, {Max, Max, Min, Min}};
  for (const TRect& r : bounds)
    for (int32_t radius : {Min, -1, Max})
      for (int32_t width : {Max, -5, 100})
        for (uint8_t mode : {rmOutput, rmAntialiasFirstPass, rmShadow}) {
          // Real bitmaps instead of the recording canvas, so that the extreme values also go
          // through actual clipping and painting.
          test::TTestBitmap bitmap(80, 80);
          THitCanvas hit(80, 80);
          TDrawContext context = Context(mode);
          context.HitCanvas = &hit.Canvas();
          TRectangleObject rect;
          Style(rect, Line, width, Fill);
          // Has to come after Style, which sets the ordinary bounds.
          rect.Bounds = r;
          rect.CornerRadius = radius;
          rect.Draw(bitmap.Canvas(), context, 1);
          // Clipped, not wrapped around: the rectangle is still where it lies, and can be hit there.
          if (r.Left < r.Right && mode != rmShadow) {
            // (30, 40) is the centre of the ordinary rectangle and also lies inside the full
            // range, so one point serves both. The swapped rectangle encloses no points and is
            // skipped.
            EXPECT_EQ(hit.ColorAt(30, 40), 1u) << r.Left << " radius " << radius << " width " << width;
            EXPECT_NE(bitmap.At(30, 40), clWhite);
          }
          rect.DrawShadow(bitmap.Canvas(), context);
          TEllipseObject ellipse;
          // Without a fill, so that the extreme widths and bounds also reach the code for a bare
          // outline.
          Style(ellipse, Line, width, clNone);
          ellipse.Bounds = r;
          ellipse.Draw(bitmap.Canvas(), context, 2);
          // The edges span the full range on both axes. Nothing is checked after this call or for
          // the ellipse and the shadow: they just have to finish.
          const TPoint points[] = {{Min, Min}, {Max, 0}, {0, Max}};
          rect.DrawPolygonShape(bitmap.Canvas(), context, points);
        }
}

} // namespace
} // namespace vt
