/*
 * Lays a QImage over a pixel buffer view, taking Qt's format from the bit depth and building a
 * full colour table for 8-bit pixels.
 */
#include "platform/QtPixels.h"

#include "foundation/Errors.h"
#include "foundation/TextFormat.h"

#include <algorithm>

namespace vt {

QImage WrapPixels(const TPixelBufferView& pixels, bool premultiplied)
{
  // An empty buffer gives a null image whatever its depth, so it never reaches the throw below.
  if (pixels.IsEmpty()) return QImage();
  switch (pixels.BitsPerPixel) {
    case 32:
      return QImage(pixels.Bits, pixels.Width, pixels.Height, pixels.Stride,
                    premultiplied ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    case 24:
      return QImage(pixels.Bits, pixels.Width, pixels.Height, pixels.Stride, QImage::Format_BGR888);
    case 8: {
      QImage image(pixels.Bits, pixels.Width, pixels.Height, pixels.Stride, QImage::Format_Indexed8);
      // Every byte value needs an entry, or Qt would read past the table for indices beyond it.
      QList<QRgb> table(256, qRgb(0, 0, 0));
      if (pixels.Palette == nullptr) {
        for (int i = 0; i < 256; ++i) table[i] = qRgb(i, i, i);
      } else {
        // The clamp keeps the loop inside the table: a size of 300 reads 256 entries and -1 reads
        // none.
        const int entries = std::clamp(pixels.PaletteSize, 0, 256);
        for (int i = 0; i < entries; ++i)
          table[i] = qRgb(pixels.Palette[i].Red, pixels.Palette[i].Green, pixels.Palette[i].Blue);
      }
      image.setColorTable(table);
      return image;
    }
    default:
      throw Exception(LookupString("Unsupported pixel format"));
  }
}

} // namespace vt
