// The pictures of copied objects that other programs paste: the objects of a selection record drawn as an
// SVG drawing, an enhanced metafile, and a PNG or BMP picture on white.
//
// Everything the pictures depend on is taken when the objects are copied (the record, the shadow flag, the
// default font, the scale, antialiasing), so that what the clipboard holds never changes afterwards and
// stays valid when the document is changed, closed or replaced. Each picture is drawn from a fresh copy of
// the objects, in a document of its own that has nothing else in it.
//
// Geometry: the union of the objects' visual bounds, widened by the shadow offset when shadows are on,
// scaled by the picture scale, with one pixel of room on every side: the bounds' top-left corner lands on
// pixel (1, 1). A picture that would exceed the picture limit, or the coordinates a drawing can reach, is
// not drawn at all (Fits).
#pragma once

#include "export/VectorOutput.h"
#include "platform/Canvas.h"

#include <cstdint>
#include <vector>

namespace vt {

struct TClipboardPictureSetup {
  bool Shadows = false;
  TFont Font;           // the default font of texts
  double Scale = 1;     // pixels per document unit
  bool Antialias = true; // for the PNG and BMP pictures
};

class TClipboardPictures {
public:
  // record is a selection record as the layer's SaveSelection writes it. Raises its reader's errors.
  TClipboardPictures(std::vector<uint8_t> record, const TClipboardPictureSetup& setup);

  // The selection record the pictures are drawn from.
  const std::vector<uint8_t>& Record() const { return record_; }
  // The size of every picture in pixels; valid only when Fits.
  TSize Size() const { return size_; }
  bool Fits() const { return fits_; }

  // The files; each raises when drawing or encoding fails.
  std::vector<uint8_t> Svg() const;
  std::vector<uint8_t> Emf() const;
  std::vector<uint8_t> Png() const;
  std::vector<uint8_t> Bmp() const;

private:
  std::vector<uint8_t> Vector(TVectorFormat format) const;
  std::vector<uint8_t> Bitmap(const char* format) const;

  std::vector<uint8_t> record_;
  TClipboardPictureSetup setup_;
  TRect bounds_;
  TSize size_;
  bool fits_ = false;
};

} // namespace vt
