// The graph of the plot window, drawn through our Canvas so that the panel, the copied metafile and the
// tests all get the same pixels.
//
// The drawing area is divided into the plot rectangle and the margins for the labels: eleven capital A's
// wide on the left, one and a half text heights below, one pixel above and to the right. One sample is taken
// per pixel column, x_i = min + i (max - min) / (N - 1); an error (or a result that is not a number) leaves
// a sample undefined and breaks the curve. The vertical range spans the finite samples, rounded outwards to
// a step of 10^(ceil(log10(range)) - 2); -1..1 when no finite sample is left or both ends are 0. Infinite
// samples are drawn at the top or the bottom edge.
//
// Everything that could divide by zero or overflow is checked before it becomes a pixel: with fewer than
// two columns or rows nothing is drawn, and a vertical range beyond the extended range leaves the plot
// empty with a note.
#pragma once

#include "platform/Canvas.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vt {

class TSymbolTable;
class TTemporaryBinding;

struct TPlotSample {
  long double Value = 0;
  bool Defined = false;
};

// Evaluates expression at count points from min to max, the variable bound to each x in turn. The samples
// share one work allowance of the table's WorkLimit, so that one redraw is bounded as a whole.
std::vector<TPlotSample> SamplePlot(std::string_view expression, TSymbolTable& table, TTemporaryBinding& variable,
                                    long double min, long double max, int count);

struct TVerticalRange {
  long double Min = -1;
  long double Max = 1;
};
TVerticalRange RoundedVerticalRange(std::span<const TPlotSample> samples);

struct TPlotRequest {
  std::string_view Expression;
  TSymbolTable& Table;
  TTemporaryBinding& Variable;
  long double Min = -10;
  long double Max = 10;
};

struct TPlotOutcome {
  TRect PlotRect;
  long double YMin = 0;
  long double YMax = 0;
  bool Drawn = false;   // the curve was drawn: the mouse read-out applies
  std::string Note;     // why nothing was drawn, when something went out of range
};

// Draws the labels, the axes, the frame and the curve into area with the canvas's current font.
TPlotOutcome DrawPlotGraph(TCanvas& canvas, const TRect& area, const TPlotRequest& request);

// The panel around the drawing area has a border of this width.
constexpr int32_t PlotPanelBorder = 2;

// The read-out under the mouse ("x; y" in the labels' format) at a point of the panel, or empty outside the
// plot rectangle or before a curve was drawn.
std::string PlotCoordinateText(TPoint panelPoint, const TPlotOutcome& plot, long double min, long double max);

} // namespace vt
