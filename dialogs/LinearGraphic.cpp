/*
 * Turns a library picture into a QImage with pixels of its own, so it may outlive the picture.
 */
#include "dialogs/LinearGraphic.h"

#include "platform/QtPixels.h"

#include <array>

namespace vt {

QImage TLinearGraphic::Image() const
{
  TLinearBitmap copy;
  std::array<TPaletteEntry, PaletteEntries> palette{};
  const TPixelBufferView view = ShownPixels(Bitmap, copy, palette);
  if (view.IsEmpty()) return {};
  return WrapPixels(view, false).copy();
}

} // namespace vt
