/*
 * Answers text measurements for a canvas that paints nothing by lending the current font to a
 * private bitmap canvas, and converts pen styles, raster operations and alignments to GDI codes.
 */
#include "platform/RecordingCanvas.h"

#include "platform/BitmapCanvas.h"
#include "platform/EmfFormat.h"

namespace vt {

using namespace emf;

uint16_t PenStyleCode(TPenStyle style)
{
  switch (style) {
    case TPenStyle::Dash: return PS_DASH;
    case TPenStyle::Dot: return PS_DOT;
    case TPenStyle::DashDot: return PS_DASHDOT;
    case TPenStyle::DashDotDot: return PS_DASHDOTDOT;
    case TPenStyle::Clear: return PS_NULL;
    default: return PS_SOLID;
  }
}

uint16_t Rop2Code(TRasterOp op)
{
  switch (op) {
    case TRasterOp::Not: return R2_NOT;
    case TRasterOp::Xor: return R2_XORPEN;
    default: return R2_COPYPEN;
  }
}

uint16_t TextAlignCode(TTextAlign align)
{
  // Zero already means TA_LEFT with TA_TOP, so those alignments need no branch.
  uint16_t code = 0;
  if (align.Horizontal == THorizontalTextAlign::Center) code |= TA_CENTER;
  if (align.Horizontal == THorizontalTextAlign::Right) code |= TA_RIGHT;
  if (align.Vertical == TVerticalTextAlign::Baseline) code |= TA_BASELINE;
  if (align.Vertical == TVerticalTextAlign::Bottom) code |= TA_BOTTOM;
  return code;
}

TRecordingCanvas::TRecordingCanvas(TSize size) : size_(size), measure_(CreateBitmapCanvas(TPixelBufferView{})) {}

TRecordingCanvas::~TRecordingCanvas() = default;

TCanvas& TRecordingCanvas::Measure()
{
  // Handed over on each call, as the font may have changed since the last one.
  measure_->SetFont(Font());
  return *measure_;
}

TSize TRecordingCanvas::TextExtent(std::string_view text) { return Measure().TextExtent(text); }

TTextMetrics TRecordingCanvas::TextMetrics() { return Measure().TextMetrics(); }

std::vector<int32_t> TRecordingCanvas::PrefixWidths(std::string_view text)
{
  TCanvas& measure = Measure();
  std::vector<int32_t> widths;
  widths.reserve(text.size());
  // Each prefix is measured whole, not summed from single characters; empty text gives an empty
  // list.
  for (size_t i = 1; i <= text.size(); ++i) widths.push_back(measure.TextWidth(text.substr(0, i)));
  return widths;
}

void TRecordingCanvas::FrameRect(const TRect& rect)
{
  if (rect.Width() <= 0 || rect.Height() <= 0) return;
  // The top and bottom rows take the corners and the sides start one row in: a 4 by 3 frame fills
  // 4 + 4 + 1 + 1 = 10 pixels, each once.
  FillRect({rect.Left, rect.Top, rect.Right, rect.Top + 1});
  FillRect({rect.Left, rect.Bottom - 1, rect.Right, rect.Bottom});
  FillRect({rect.Left, rect.Top + 1, rect.Left + 1, rect.Bottom - 1});
  FillRect({rect.Right - 1, rect.Top + 1, rect.Right, rect.Bottom - 1});
}

} // namespace vt
