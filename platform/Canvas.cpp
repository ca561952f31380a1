#include "platform/Canvas.h"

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
  const bool fontDiffers = !(saved_.back().Font == state_.Font);
  state_ = saved_.back();
  saved_.pop_back();
  RestoreDeviceState();
  if (fontDiffers) FontChanged();
}

} // namespace vt
