// TBitmapObject (type tag 6): a raster picture kept in the document, stretched into the object's
// rectangle, with an optional coverage mask, a constant opacity and smooth (halftone) stretching.
//
// The picture is always an 8-bit palette or a 24-bit image, the forms the record can hold, and the mask
// always has the picture's size: both are restored after every operation that could break them (taking a
// new picture or mask, forcing a colour, turning a palette picture whose mask turns at another sampling).
//
// Stored record, after the picture part (objects/PictureObject.h):
//   Halftone        byte   0 or 1
//   mask present    byte   1 when ColorKeyMask exists
//   width, height   int32  the picture's size in pixels
//   bits per pixel  byte   8 or 24; anything else is not a diagram
//   palette         768 bytes, 256 x (blue, green, red)       8 bits only
//   pixels          rows top first, width x (1 or 3) bytes each, 24-bit pixels blue, green, red
//   mask pixels     rows top first, width bytes each           only when the mask is present
//   Opacity         byte   version 17 on (fvBitmapOpacity); older: 255
#pragma once

#include "imaging/LinearBitmap.h"
#include "objects/PictureObject.h"
#include "render/FastBitmap.h"

#include <memory>

namespace vt {

class TBitmapObject : public TPictureObject {
public:
  static constexpr int Tag = 6;
  static constexpr uint32_t Mask = BaseObjectMask | PropertyBit(piBounds) | PropertyBit(piLinkPoints) |
                                   PropertyBit(piBitmap) | PropertyBit(piColorKeyMask) | PropertyBit(piHalftone) |
                                   PropertyBit(piOpacity);
  static_assert(Mask == 0x3620007);

  // Plain construction: an empty picture, no mask, opaque.
  TBitmapObject();
  // A new object showing picture (inserted or pasted), with the coverage of maskSource when given: its
  // gray levels (0 transparent, 255 opaque), brought to the picture's size.
  TBitmapObject(const TLinearBitmap& picture, const TLinearBitmap* maskSource);

  std::unique_ptr<TLinearBitmap> Bitmap;
  std::unique_ptr<TLinearBitmap> ColorKeyMask;  // 8 bits, gray ramp, the picture's size; or none
  int32_t Opacity = 255;                        // 0..255, 255 opaque
  bool Halftone = false;                        // smooth stretching when drawn directly

  const char* ClassName() const override { return "TBitmapObject"; }
  void SaveToStream(TBaseStream& stream) override;
  // 21 gives the picture, 22 the mask (or none), 24 Halftone, 25 Opacity.
  TPropertyValue GetProperty(int id) const override;
  // 6 replaces the picture by one pixel of the colour (and drops the mask, which a single pixel cannot
  // shape); 21 takes a copy of a picture, 22 of a mask's coverage, 24 Halftone, 25 Opacity.
  void SetProperty(int id, const TPropertyValue& value) override;
  std::unique_ptr<TBaseObject> Clone() const override;
  // The picture in the device rectangle, the same in every pass: blended with the mask and the opacity
  // through the cached 32-bit form, or stretched directly when opaque; the rectangle on the hit canvas.
  void Draw(TCanvas& canvas, const TDrawContext& context, uint32_t hitColor) override;
  // Translucent pictures are drawn once more in the supersampled pass.
  void DrawAntialiased(TCanvas& canvas, const TDrawContext& context) override;
  // An opaque picture without mask casts the L-shaped strip of its shadow that it does not cover itself.
  void DrawShadow(TCanvas& canvas, const TDrawContext& context) override;
  uint32_t GetPropertyMask() const override { return Mask; }
  // Turns the picture (and its mask) clockwise by angle; a turn that uncovers corners gives the picture a
  // mask that hides them. The rectangle grows with the picture and keeps its centre.
  void RotateFlip(bool flipX, bool flipY, TPoint center, double angle) override;
  int TypeTag() const override { return Tag; }
  void LoadVersioned(TBaseStream& stream, int version) override;

  // The form the picture was last drawn in, or none; for tests of when it is made and dropped.
  const TFastBitmap* DrawCache() const { return drawCache.get(); }

protected:
  std::unique_ptr<TPictureObject> NewEmpty() const override { return std::make_unique<TBitmapObject>(); }

private:
  // Moves the pixels of a new picture and mask into the objects already kept, so that the references the
  // properties handed out stay valid; without a mask the old one goes.
  void KeepPictureAndMask(TLinearBitmap& picture, std::unique_ptr<TLinearBitmap> mask);
  void SetMaskFrom(const TLinearBitmap* source);

  std::unique_ptr<TFastBitmap> drawCache;
};

} // namespace vt
