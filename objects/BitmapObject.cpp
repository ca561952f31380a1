/*
 * Keeps a raster picture with an optional coverage mask and opacity, and edits, draws and turns
 * it. Property changes and turns first bring the new pixels to a storable form and fit the mask to
 * the picture's size, then put them in place. Drawing picks one of three paths from mask and
 * opacity, and the two blended ones share a 32-bit form built on the first draw. That form is not
 * tied to the pixels, so code that changes picture or mask has to drop it.
 */
#include "objects/BitmapObject.h"

#include "foundation/Rounding.h"
#include "model/DiagramPage.h"
#include "model/ObjectFactory.h"
#include "objects/PictureForms.h"
#include "render/BitmapRotate.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vt {

namespace {

const TObjectClassRegistrar registerBitmap{TBitmapObject::Tag, MakeObjectOfClass<TBitmapObject>};

// Pictures are turned in linear light; masks hold coverage, which is averaged as it is.
constexpr double PictureGamma = 2.2;
constexpr double MaskGamma = 1.0;

// A turn that is not a whole number of quarter turns leaves corners of the turned image uncovered.
bool UncoversCorners(double angle)
{
  const double degrees = std::abs(angle) * 180 / std::numbers::pi;
  // Folds the angle into one quarter turn: 450 degrees gives 0, 135 gives 45. The test below has a
  // tolerance at both ends because a quarter turn computed in radians can land just under 90 as
  // well as just over 0.
  const double d = degrees - 90 * std::floor(degrees / 90);
  return d >= 0.000001 && d <= 89.999999;
}

} // namespace

TBitmapObject::TBitmapObject() : Bitmap(std::make_unique<TLinearBitmap>()) {}

TBitmapObject::TBitmapObject(const TLinearBitmap& picture, const TLinearBitmap* maskSource) : TBitmapObject()
{
  Name = "Bitmap";
  Bitmap->Assign(picture);
  BringToStoredForm(*Bitmap);
  // Comes last because the mask is fitted to the size the picture has by now.
  SetMaskFrom(maskSource);
}

void TBitmapObject::KeepPictureAndMask(TLinearBitmap& picture, std::unique_ptr<TLinearBitmap> mask)
{
  Bitmap->TakeOver(picture);
  if (ColorKeyMask && mask)
    ColorKeyMask->TakeOver(*mask);
  else
    ColorKeyMask = std::move(mask);
}

void TBitmapObject::SetMaskFrom(const TLinearBitmap* source)
{
  // Made before the old mask goes: source may be that mask, handed back through the property.
  std::unique_ptr<TLinearBitmap> mask;
  // An empty picture has no size to fit a mask to, so it ends up without one.
  if (source && source->Present() && Bitmap->Present())
    mask = CoverageMask(*source, Bitmap->Width(), Bitmap->Height());
  ColorKeyMask = std::move(mask);
}

TPropertyValue TBitmapObject::GetProperty(int id) const
{
  switch (id) {
  case piBitmap: return TPropertyValue::Bitmap(Bitmap.get());
  case piColorKeyMask: return TPropertyValue::Bitmap(ColorKeyMask.get());
  case piHalftone: return TPropertyValue::Integer(Halftone ? 1 : 0);
  case piOpacity: return TPropertyValue::Integer(Opacity);
  default: return TPictureObject::GetProperty(id);
  }
}

void TBitmapObject::SetProperty(int id, const TPropertyValue& value)
{
  switch (id) {
  case piFillColor:
    drawCache.reset();
    Bitmap->New(1, 1, 0, pf24bit);
    Bitmap->Clear(static_cast<uint32_t>(value.AsInteger()));
    ColorKeyMask.reset();
    Halftone = false;
    break;
  case piBitmap:
    // A value without a bitmap changes nothing. Otherwise the work is done on a copy, and the old
    // picture stays until the new one and the mask's size are ready.
    if (const TLinearBitmap* picture = value.AsBitmap()) {
      drawCache.reset();
      TLinearBitmap kept(*picture);
      BringToStoredForm(kept);
      if (ColorKeyMask) FitMask(*ColorKeyMask, kept.Width(), kept.Height());
      Bitmap->TakeOver(kept);
      AspectRatio = 0;
    }
    break;
  case piColorKeyMask:
    drawCache.reset();
    SetMaskFrom(value.AsBitmap());
    break;
  case piHalftone: Halftone = value.AsInteger() != 0; break;
  case piOpacity:
    // Out-of-range values are clamped, so 300 becomes 255 and -5 becomes 0.
    Opacity = std::clamp(value.AsInteger(), 0, 255);
    drawCache.reset();
    break;
  default: TPictureObject::SetProperty(id, value); break;
  }
}

std::unique_ptr<TBaseObject> TBitmapObject::Clone() const
{
  return AssignedCopy(*this);
}

void TBitmapObject::Draw(TCanvas& canvas, const TDrawContext& context, uint32_t hitColor)
{
  const TRect r = DocRectToDeviceInclusive(context, Bounds);
  if (Bitmap->Present()) {
    if (ColorKeyMask) {
      // The cache holds either this premultiplied form or the opaque one below, with nothing to
      // tell which; gaining or losing a mask must therefore reset it. Opacity is not part of it
      // but is passed with each blend.
      if (!drawCache) drawCache = std::make_unique<TFastBitmap>(PremultipliedForm(*Bitmap, *ColorKeyMask));
      AlphaBlendPremultiplied(*drawCache, canvas, r, static_cast<uint8_t>(Opacity));
    } else if (Opacity == 255) {
      Bitmap->Draw(canvas, r, Halftone);
    } else {
      if (!drawCache) drawCache = std::make_unique<TFastBitmap>(OpaqueForm(*Bitmap));
      AlphaBlendConstant(*drawCache, canvas, r, static_cast<uint8_t>(Opacity));
    }
  }
  // The whole rectangle is hit, including parts the mask makes transparent, and even when there is
  // no picture.
  if (context.HitCanvas) {
    context.HitCanvas->SetBrush(TBrush::SolidBrush(hitColor));
    context.HitCanvas->FillRect(r);
  }
  TPictureObject::Draw(canvas, context, hitColor);
}

void TBitmapObject::DrawAntialiased(TCanvas& canvas, const TDrawContext& context)
{
  TPictureObject::DrawAntialiased(canvas, context);
  if (Opacity < 255) Draw(canvas, context, 0);
}

void TBitmapObject::DrawShadow(TCanvas& canvas, const TDrawContext& context)
{
  // The strips suit only a picture that hides everything behind its rectangle.
  if (ColorKeyMask || Opacity < 255) return;
  const int64_t sx = RoundInt(ShadowOffset * context.ScaleX), sy = RoundInt(ShadowOffset * context.ScaleY);
  const TRect r = DocRectToDeviceInclusive(context, Bounds);
  // With r from (10, 10) to (110, 60) and an offset of 5 pixels, stripLeft is 105 and stripTop 55.
  // The second fill stops at stripLeft, so the corner is painted once.
  const int32_t stripLeft = SaturatedInt32(r.Right - sx), stripTop = SaturatedInt32(r.Bottom - sy);
  canvas.SetPen(TPen{clBlack, 0, TPenStyle::Clear});
  canvas.SetBrush(TBrush::SolidBrush(ShadowColor));
  canvas.FillRect({stripLeft, r.Top, r.Right, r.Bottom});
  canvas.FillRect({r.Left, stripTop, stripLeft, r.Bottom});
}

void TBitmapObject::RotateFlip(bool flipX, bool flipY, TPoint center, double angle)
{
  drawCache.reset();
  // Taken before the turn: the size of a new mask and the growth of the rectangle both depend on
  // the old values.
  const int bw = Bitmap->Width(), bh = Bitmap->Height();
  const int64_t w = ObjectWidth(), h = ObjectHeight();

  // Turned copies replace picture and mask together, so a failing turn leaves both as they were.
  TLinearBitmap picture(*Bitmap);
  RotateBitmap(picture, clWhite, PictureGamma, -angle);
  std::unique_ptr<TLinearBitmap> mask;
  // A quarter turn of an unmasked picture adds no mask, so it can still be drawn directly and cast
  // a shadow.
  if (ColorKeyMask)
    mask = std::make_unique<TLinearBitmap>(*ColorKeyMask);
  else if (picture.Present() && UncoversCorners(angle))
    mask = OpaqueMask(bw, bh);
  if (mask) {
    RotateBitmap(*mask, 0, MaskGamma, -angle);
    // A palette picture is turned at its own resolution and its mask at twice that; they may differ by
    // a pixel.
    FitMask(*mask, picture.Width(), picture.Height());
  }
  // Mirroring follows the turn, for picture and mask alike; the other order would give a different
  // image.
  if (flipX) {
    FlipHorizontal(picture);
    if (mask) FlipHorizontal(*mask);
  }
  if (flipY) {
    FlipVertical(picture);
    if (mask) FlipVertical(*mask);
  }

  // The rectangle grows as the picture did.
  const int64_t newW = bw > 0 ? RoundInt64(double(w) * picture.Width() / bw) : w;
  // A picture 100 pixels high that becomes 141 takes a height of 200 to 282. An empty picture
  // leaves the size alone.
  const int64_t newH = bh > 0 ? RoundInt64(double(h) * picture.Height() / bh) : h;
  TurnLinkPoints(angle, w, h, newW, newH);
  KeepPictureAndMask(picture, std::move(mask));

  TPictureObject::RotateFlip(flipX, flipY, center, angle);
  CenterBounds(newW, newH);
  // Last, because glued connectors read the link point positions when notified and need the final
  // rectangle.
  NotifyLinkedObjects();
}

} // namespace vt
