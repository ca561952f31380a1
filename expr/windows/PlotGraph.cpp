/*
 * Draws the graph of an expression onto a canvas and translates mouse positions back into values.
 * DrawPlotGraph lays out the plot rectangle from text sizes, lets SamplePlot evaluate the
 * expression once per pixel column, and derives the vertical scale from those samples through
 * RoundedVerticalRange. The curve is drawn from the same samples, so nothing is evaluated twice.
 * The rectangle and vertical range go back in the outcome, and PlotCoordinateText later needs that
 * outcome, with the same min and max, to invert the mapping.
 */
#include "expr/windows/PlotGraph.h"

#include "expr/EvaluationLimits.h"
#include "expr/ExpressionEval.h"
#include "expr/windows/EvaluatorText.h"
#include "foundation/TextFormat.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace vt {
namespace {

constexpr TColor AxisColor = 0x808080;
constexpr TColor CurveColor = 0xFF0000;  // pure blue

// A pixel coordinate from a value that is finite but may lie far outside the picture; the bound keeps the
// conversion defined and lines towards such points still pointing the right way.
int32_t PixelOf(long double value)
{
  // 2^24 is about 16.7 million, which leaves room in int32_t for adding the plot's offsets
  // afterwards.
  constexpr long double Bound = 1 << 24;
  return static_cast<int32_t>(std::nearbyint(std::clamp(value, -Bound, Bound)));
}

struct TLabel {
  std::string Text;
  TRect Box;
};

// A label measured in the current font; Place then puts its top-left corner.
TLabel MeasureLabel(TCanvas& canvas, std::string text)
{
  const TSize size = canvas.TextExtent(text);
  return {std::move(text), {0, 0, size.Width, size.Height}};
}

TLabel& Place(TLabel& label, int32_t left, int32_t top)
{
  // The old box still supplies the size while the new one is built, so a label can be placed again
  // without measuring.
  label.Box = {left, top, left + label.Box.Width(), top + label.Box.Height()};
  return label;
}

bool Overlap(const TRect& a, const TRect& b)
{
  // The comparisons are strict: boxes that only share an edge, such as 0..10 and 10..20, do not
  // overlap.
  return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

void Draw(TCanvas& canvas, const TLabel& label)
{
  canvas.TextOut(label.Box.Left, label.Box.Top, label.Text);
}

void Line(TCanvas& canvas, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
  canvas.MoveTo(x1, y1);
  canvas.LineTo(x2, y2);
}

// The vertical range rounded outwards to the step u; unrounded when the rounding itself overflows.
TVerticalRange RoundOutwards(long double min, long double max)
{
  // For -0.93..3.21 the range is 4.14, so u = 10^(1 - 2) = 0.1 and the result is -1.0..3.3. When
  // both ends are equal their magnitude stands in for the range, because log10(0) has no finite
  // value.
  const long double range = max > min ? max - min : std::fabs(max);
  const long double u = std::pow(10.0L, std::ceil(std::log10(range)) - 2);
  const long double roundedMax = std::ceil(max / u) * u;
  const long double roundedMin = std::floor(min / u) * u;
  // A tiny range can make u underflow to 0 and a huge one can make the products overflow; both end
  // here with the exact ends.
  if (!std::isfinite(u) || u <= 0 || !std::isfinite(roundedMax) || !std::isfinite(roundedMin)) return {min, max};
  return {roundedMin, roundedMax};
}

} // namespace

std::vector<TPlotSample> SamplePlot(std::string_view expression, TSymbolTable& table, TTemporaryBinding& variable,
                                    long double min, long double max, int count)
{
  std::vector<TPlotSample> samples(static_cast<size_t>(std::max(count, 0)));
  // One point would make the divisor below 0, so the samples are returned still undefined.
  if (count < 2) return samples;
  const long double step = (max - min) / (count - 1);
  // Declared outside the loop so that it spans all the samples; one per sample would give each of
  // them the full limit.
  const TSharedWorkAllowance allowance(table.WorkLimit);
  for (int i = 0; i < count; ++i) {
    variable.SetValue(min + i * step);
    try {
      const long double value = Evaluate(expression, &table, true);
      // An infinity counts as defined, since it is drawn at an edge; RoundedVerticalRange leaves
      // it out of the scale.
      samples[static_cast<size_t>(i)] = {value, !std::isnan(value)};
    } catch (const std::exception&) {
      // an undefined sample: the curve breaks here
    }
  }
  return samples;
}

TVerticalRange RoundedVerticalRange(std::span<const TPlotSample> samples)
{
  bool any = false;
  long double min = 0, max = 0;
  for (const TPlotSample& sample : samples) {
    if (!sample.Defined || !std::isfinite(sample.Value)) continue;
    // The first finite sample sets both ends. Starting from 0 instead would stretch samples of
    // 5..7 to 0..7.
    min = any ? std::min(min, sample.Value) : sample.Value;
    max = any ? std::max(max, sample.Value) : sample.Value;
    any = true;
  }
  if (!any || (min == 0 && max == 0)) return {};
  return RoundOutwards(min, max);
}

TPlotOutcome DrawPlotGraph(TCanvas& canvas, const TRect& area, const TPlotRequest& request)
{
  TPlotOutcome outcome;
  canvas.SetBrush(TBrush::ClearBrush());
  const int32_t h = canvas.TextHeight("A");
  const TRect plot{area.Left + canvas.TextWidth("AAAAAAAAAAA"), area.Top + 1, area.Right - 1,
                   area.Bottom - (3 * h) / 2};
  // Set before the early returns, so the caller gets the rectangle even when no curve follows.
  outcome.PlotRect = plot;
  const int columns = plot.Width();
  if (columns < 2 || plot.Height() < 2) return outcome;
  const long double min = request.Min, max = request.Max;
  const long double step = (max - min) / (columns - 1);
  // Besides overflow this rejects max <= min, so the division by step below is defined.
  if (!std::isfinite(step) || step <= 0) {
    outcome.Note = LookupString("The range is too large to plot");
    return outcome;
  }

  // The horizontal range.
  TLabel minLabel = MeasureLabel(canvas, FormatPlotLabel(min));
  Place(minLabel, plot.Left, plot.Bottom + minLabel.Box.Height() / 4);
  TLabel maxLabel = MeasureLabel(canvas, FormatPlotLabel(max));
  Place(maxLabel, plot.Right - maxLabel.Box.Width(), plot.Bottom + maxLabel.Box.Height() / 4);
  Draw(canvas, minLabel);
  Draw(canvas, maxLabel);

  canvas.SetPen({AxisColor, 1});
  if (min < 0 && max > 0) {
    // The column where x is 0: for -10..10 over 401 columns, step is 0.05 and the axis lies 200
    // pixels right of plot.Left.
    const int32_t x = plot.Left + PixelOf(-min / step);
    Line(canvas, x, plot.Top, x, plot.Bottom);
    TLabel zero = MeasureLabel(canvas, "0");
    Place(zero, x - zero.Box.Width() / 2, plot.Bottom + zero.Box.Height() / 4);
    if (!Overlap(zero.Box, minLabel.Box) && !Overlap(zero.Box, maxLabel.Box)) Draw(canvas, zero);
  }

  const std::vector<TPlotSample> samples =
    SamplePlot(request.Expression, request.Table, request.Variable, min, max, columns);
  const TVerticalRange range = RoundedVerticalRange(samples);
  outcome.YMin = range.Min;
  outcome.YMax = range.Max;
  const long double span = range.Max - range.Min;
  // Two finite ends can still be too far apart for their difference to be finite, which would
  // spoil the scale s.
  if (!std::isfinite(span)) {
    outcome.Note = LookupString("The values are too large to plot");
    return outcome;
  }

  // The vertical range.
  TLabel top = MeasureLabel(canvas, FormatPlotLabel(range.Max));
  Place(top, plot.Left - 4 - top.Box.Width(), plot.Top - 1);
  TLabel bottom = MeasureLabel(canvas, FormatPlotLabel(range.Min));
  Place(bottom, plot.Left - 4 - bottom.Box.Width(), plot.Bottom - bottom.Box.Height());
  Draw(canvas, top);
  Draw(canvas, bottom);

  // Pixels per unit. Height - 1 puts range.Min on row Bottom - 1 and range.Max on row Top: with
  // 101 rows and -1..1, s is 50 and the value 1 lies 100 rows up. With a span of 0 the curve is
  // flat on the bottom row.
  const long double s = span > 0 ? (plot.Height() - 1) / span : 1;
  if (range.Min < 0 && range.Max > 0) {
    const int32_t y = plot.Bottom - 1 - PixelOf(-range.Min * s);
    canvas.SetPen({AxisColor, 1});
    Line(canvas, plot.Left, y, plot.Right, y);
    TLabel zero = MeasureLabel(canvas, "0");
    Place(zero, plot.Left - 4 - zero.Box.Width(), y - zero.Box.Height() / 2);
    if (!Overlap(zero.Box, top.Box) && !Overlap(zero.Box, bottom.Box)) Draw(canvas, zero);
  }

  canvas.SetPen({clBlack, 1});
  // The frame lines overhang by 3 pixels on the left and 4 below, which makes tick marks beside
  // the range labels. The curve comes later and so covers the frame where they meet.
  Line(canvas, plot.Left - 3, plot.Top, plot.Right, plot.Top);
  Line(canvas, plot.Left, plot.Top, plot.Left, plot.Bottom + 4);
  Line(canvas, plot.Right, plot.Top, plot.Right, plot.Bottom + 4);
  Line(canvas, plot.Left - 3, plot.Bottom, plot.Right, plot.Bottom);

  // Lines leave out their end point, so the last point of every piece of the curve is set by itself.
  canvas.SetPen({CurveColor, 1});
  const TPlotSample* previous = nullptr;
  bool pieceOpen = false;
  // Sets the pixel at the pen position, the last point of the open piece. It must run before
  // MoveTo moves the pen away; a second call does nothing.
  const auto endPiece = [&] {
    if (pieceOpen) canvas.SetPixel(canvas.PenPos().X, canvas.PenPos().Y, CurveColor);
    pieceOpen = false;
  };
  for (int i = 0; i < columns; ++i) {
    const TPlotSample& sample = samples[static_cast<size_t>(i)];
    const TPlotSample* before = previous;
    previous = &sample;
    if (!sample.Defined) {
      endPiece();
      continue;
    }
    const int32_t x = plot.Left + i;
    bool connect;
    int32_t y;
    if (std::isfinite(sample.Value)) {
      y = plot.Bottom - 1 - PixelOf((sample.Value - range.Min) * s);
      connect = before && before->Defined;
    } else {
      y = sample.Value > 0 ? plot.Top : plot.Bottom - 1;
      // A jump from +infinity to -infinity is joined from edge to edge. Equal infinities in a row
      // each start a new piece, and endPiece sets each as a single pixel on the edge.
      connect = before && before->Defined && before->Value != sample.Value;
    }
    if (connect) {
      canvas.LineTo(x, y);
    } else {
      endPiece();
      canvas.MoveTo(x, y);
    }
    pieceOpen = true;
  }
  // A piece that reaches the last column is still open here and would lack its final pixel.
  endPiece();
  outcome.Drawn = true;
  return outcome;
}

std::string PlotCoordinateText(TPoint panelPoint, const TPlotOutcome& plot, long double min, long double max)
{
  const TRect& r = plot.PlotRect;
  // The mouse point is relative to the panel, the plot rectangle to the drawing area inside the
  // border.
  const TPoint p{panelPoint.X - PlotPanelBorder, panelPoint.Y - PlotPanelBorder};
  if (!plot.Drawn || p.X < r.Left || p.X >= r.Right || p.Y < r.Top || p.Y >= r.Bottom) return {};
  if (r.Width() < 2 || r.Height() < 2) return {};
  // Inverse of the sampling formula: column 200 of 401 over -10..10 gives 200 / 400 * 20 - 10 = 0.
  const long double x = static_cast<long double>(panelPoint.X - r.Left - PlotPanelBorder) / (r.Width() - 1) * (max - min) + min;
  // The + 1 is PlotPanelBorder less one row, so that row Bottom - 1 reads exactly YMin; it has to
  // change together with the border width.
  const long double y =
    static_cast<long double>(r.Bottom - panelPoint.Y + 1) / (r.Height() - 1) * (plot.YMax - plot.YMin) + plot.YMin;
  return FormatPlotLabel(x) + "; " + FormatPlotLabel(y);
}

} // namespace vt
