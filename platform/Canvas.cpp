/*
 * Holds the part of the canvas that does not depend on the backend: drawing state, pen position
 * and the stack of saved states, kept in step with the backend's own through its hooks.
 * VisibleArea maps the surface back into drawing coordinates.
 */
#include "platform/Canvas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace vt {

void TCanvas::SetFont(const TFont& font)
{
  if (font == state_.Font) return;
  state_.Font = font;
  FontChanged();
}

void TCanvas::LineTo(int32_t x, int32_t y)
{
  const TPoint to{x, y};
  DrawLine(penPos_, to);
  penPos_ = to;
}

void TCanvas::SaveState()
{
  saved_.push_back(state_);
  SaveDeviceState();
}

// An unmatched restore is ignored, as the device state stack would ignore it.
void TCanvas::RestoreState()
{
  if (saved_.empty()) return;
  // Compared before state_ is overwritten; FontChanged then runs last, once both the state and the
  // device are restored.
  const bool fontDiffers = !(saved_.back().Font == state_.Font);
  state_ = saved_.back();
  saved_.pop_back();
  RestoreDeviceState();
  if (fontDiffers) FontChanged();
}

namespace {

int32_t ClampedToInt32(double v)
{
  // Converting a double outside the int32 range is undefined behaviour, so the value is limited
  // first.
  constexpr double low = std::numeric_limits<int32_t>::min(), high = std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(std::clamp(v, low, high));
}

} // namespace

std::optional<TRect> VisibleArea(const TCanvas& canvas, int32_t margin)
{
  const TSize size = canvas.Size();
  const TXForm t = canvas.WorldTransform();
  const double det = t.eM11 * t.eM22 - t.eM12 * t.eM21;
  if (!std::isfinite(det) || std::abs(det) < 1e-12) return std::nullopt;
  const double m = margin;
  const std::array<std::array<double, 2>, 4> corners = {
      {{-m, -m}, {size.Width + m, -m}, {-m, size.Height + m}, {size.Width + m, size.Height + m}}};
  double left = HUGE_VAL, top = HUGE_VAL, right = -HUGE_VAL, bottom = -HUGE_VAL;
  for (const auto& [dx, dy] : corners) {
    // The device point back into drawing coordinates.
    const double x = dx - t.eDx, y = dy - t.eDy;
    // Applies the inverse matrix: with scale 2 and eDx 10, device x 110 gives 100 * 2 / 4 = 50.
    const double u = (x * t.eM22 - y * t.eM21) / det, v = (y * t.eM11 - x * t.eM12) / det;
    left = std::min(left, u), right = std::max(right, u);
    top = std::min(top, v), bottom = std::max(bottom, v);
  }
  // Rounded outwards, so partly covered units stay inside.
  return TRect{ClampedToInt32(std::floor(left)), ClampedToInt32(std::floor(top)), ClampedToInt32(std::ceil(right)),
               ClampedToInt32(std::ceil(bottom))};
}

} // namespace vt
