// The layout of marked-up texts (TextMarkup.h) inside an object's rectangle, in two passes over the same
// text: a measuring pass collects the width of every line, the widest line and the total height, and the
// drawing pass places each line by the alignment and draws it. Every length comes from the canvas's own text
// metrics (text width, height of "A", font ascent), so the layout follows whatever fonts the canvas has.
//
// Sizes are in points of the document's default font; a size of f points is drawn at a character height
// of round(f x 889 x ScaleY) pixels (889 document units per point), at least one pixel. Superscripts sit
// 0.55 f higher and subscripts 0.18 f lower, both at 0.6 f. The line height is fixed by the font at the start
// of a line: a size change later in the line changes neither the line height nor the baseline. A separator
// advances the baseline by 1.5 line heights after text (0.75 on an empty line) but adds one line height to
// the total height, which is what vertical alignment uses.
#pragma once

#include "model/DrawContext.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace vt {

// Horizontal alignment codes.
enum THorizontalTextAlignment : int8_t {
  haLeft = -1,       // each line starts at the left edge plus the margin
  haBlockLeft = 0,   // the block of lines is centred, each line starts at the block's left edge
  haRight = 1,       // each line ends at the right edge minus the margin
  haCenter = 2,      // each line is centred on its own
  haBlockRight = 3,  // the block is centred, each line ends at the block's right edge
};

// Vertical alignment codes.
enum TVerticalTextAlignment : int8_t { vaTop = -1, vaCenter = 0, vaBottom = 1 };

// How an object wants its text laid out. Codes outside the tables above place the block centred.
struct TTextStyle {
  int8_t HAlign = haBlockLeft;
  int8_t VAlign = vaCenter;
  int32_t Margin = 0;  // document units, kept from the edges by text that is not centred
  TColor Color = clBlack;
  // Separator lines take the object's outline width (document units) and colour where it has them, and
  // the width and colour of the text otherwise.
  std::optional<int32_t> SeparatorWidth;
  std::optional<TColor> SeparatorColor;
};

// The default font's size in points. The default font is a screen font, whose pixel height stands for
// its size at 96 pixels per inch.
int32_t FontPointSize(const TFont& font);
// The character height (a negative Height) of a screen font of the given size in points.
int32_t FontHeightOfPoints(int32_t points);

class TTextLayout {
public:
  // area is the object's rectangle in device pixels, as mapped (a line object's may be unordered).
  TTextLayout(TCanvas& canvas, const TDrawContext& context, const TTextStyle& style, const TRect& area);

  // Measuring pass: nothing is drawn; every X is relative to the line start.
  void Measure(std::string_view text);
  // Drawing pass with the top of the block at top. Lines are placed by the widths of a measuring pass.
  void Draw(std::string_view text, int64_t top);
  // Measures when the alignment needs it, draws, and answers the block the text covers: the widest line
  // plus one pixel wide, the total height plus one pixel high. The canvas's drawing state is kept.
  TRect Run(std::string_view text);

  int64_t WidestLine() const { return widest_; }
  int64_t TotalHeight() const { return totalHeight_; }
  // One entry per line of the text.
  const std::vector<int64_t>& LineWidths() const { return lineWidths_; }

private:
  class TPass;

  int64_t MarginX() const;
  int64_t MarginY() const;
  int64_t LineStart(size_t line) const;
  int64_t BlockTop() const;
  int64_t BlockLeft() const;
  int64_t LineWidth(size_t line) const { return line < lineWidths_.size() ? lineWidths_[line] : 0; }
  void SetLineWidth(size_t line, int64_t width);

  TCanvas& canvas_;
  const TDrawContext& context_;
  TTextStyle style_;
  TRect area_;
  // Shared between the passes of one layout.
  int64_t widest_ = 0;
  int64_t totalHeight_ = 0;
  int64_t lineStartX_ = 0;
  std::vector<int64_t> lineWidths_;
};

} // namespace vt
