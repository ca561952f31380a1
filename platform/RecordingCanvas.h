// TRecordingCanvas, the base of the canvases that write what is drawn on them into a metafile instead of
// drawing it (EmfRecorder.h, WmfRecorder.h): text is measured with the platform's fonts, as the drawing
// code lays it out, nothing can be read back, and a frame is four exact fills. Also the GDI codes both
// formats give the canvas's pen styles, raster operations and text alignments.
#pragma once

#include "platform/Canvas.h"

#include <memory>
#include <string_view>
#include <vector>

namespace vt {

uint16_t PenStyleCode(TPenStyle style);
uint16_t Rop2Code(TRasterOp op);
uint16_t TextAlignCode(TTextAlign align);

class TRecordingCanvas : public TCanvas {
public:
  explicit TRecordingCanvas(TSize size);
  ~TRecordingCanvas() override;

  TSize Size() const override { return size_; }
  TColor GetPixel(int32_t, int32_t) const override { return clNone; }
  TSize TextExtent(std::string_view text) override;
  TTextMetrics TextMetrics() override;
  void FrameRect(const TRect& rect) override;

protected:
  // The width of every start of the text in the current font: of its first character, its first two, ...
  std::vector<int32_t> PrefixWidths(std::string_view text);

  TSize size_;

private:
  TCanvas& Measure();

  std::unique_ptr<TCanvas> measure_;
};

} // namespace vt
