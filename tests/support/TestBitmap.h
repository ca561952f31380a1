// A 32-bit pixel buffer with a canvas over it, and the questions the pixel tests ask of what was drawn.
#pragma once

#include "platform/BitmapCanvas.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace vt::test {

class TTestBitmap {
public:
  TTestBitmap(int32_t width, int32_t height, TCanvasKind kind = TCanvasKind::Display)
      : pixels_(static_cast<size_t>(width) * height * 4, 0xFF)
  {
    view_ = {pixels_.data(), width, height, 32, width * 4};
    canvas_ = CreateBitmapCanvas(view_, kind);
  }

  TCanvas& Canvas() { return *canvas_; }
  const TPixelBufferView& View() const { return view_; }

  TColor At(int32_t x, int32_t y) const
  {
    const uint8_t* p = view_.Row(y) + 4 * x;
    return RGBColor(p[2], p[1], p[0]);
  }

  // The smallest rectangle (right and bottom exclusive) holding every pixel that is not white.
  std::optional<TRect> InkBounds() const
  {
    std::optional<TRect> bounds;
    for (int32_t y = 0; y < view_.Height; ++y)
      for (int32_t x = 0; x < view_.Width; ++x) {
        if (At(x, y) == clWhite) continue;
        if (!bounds) bounds = TRect{x, y, x + 1, y + 1};
        bounds->Left = std::min(bounds->Left, x);
        bounds->Top = std::min(bounds->Top, y);
        bounds->Right = std::max(bounds->Right, x + 1);
        bounds->Bottom = std::max(bounds->Bottom, y + 1);
      }
    return bounds;
  }

  // Every colour that occurs, once each.
  std::vector<TColor> Colors() const
  {
    std::vector<TColor> colors;
    for (int32_t y = 0; y < view_.Height; ++y)
      for (int32_t x = 0; x < view_.Width; ++x)
        if (std::find(colors.begin(), colors.end(), At(x, y)) == colors.end()) colors.push_back(At(x, y));
    return colors;
  }

  int CountOf(TColor color) const
  {
    int n = 0;
    for (int32_t y = 0; y < view_.Height; ++y)
      for (int32_t x = 0; x < view_.Width; ++x) n += At(x, y) == color;
    return n;
  }

private:
  std::vector<uint8_t> pixels_;
  TPixelBufferView view_;
  std::unique_ptr<TCanvas> canvas_;
};

} // namespace vt::test
