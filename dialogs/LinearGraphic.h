// TLinearGraphic: a picture of the image library held for Qt's image controls, so that the dialogs can
// show pictures read by the program's own handlers (previews, the icon chooser) without Qt decoding any
// file.
#pragma once

#include "imaging/LinearBitmap.h"

#include <QImage>

namespace vt {

class TLinearGraphic {
public:
  TLinearGraphic() = default;
  explicit TLinearGraphic(TLinearBitmap bitmap) : Bitmap(std::move(bitmap)) {}

  TLinearBitmap Bitmap;

  // A copy of the pixels as a Qt image (8 bits with the palette, 24 or 32 bits as opaque colour); a null
  // image for an empty picture.
  QImage Image() const;
};

} // namespace vt
