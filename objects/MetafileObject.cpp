#include "objects/MetafileObject.h"

#include "foundation/Errors.h"
#include "foundation/Rounding.h"
#include "model/FileVersions.h"
#include "model/ObjectFactory.h"
#include "model/ObjectFieldVisitor.h"
#include "platform/EmfBytes.h"
#include "platform/EmfRecorder.h"

#include <algorithm>
#include <numbers>

namespace vt {

namespace {

const TObjectClassRegistrar registerMetafile{TMetafileObject::Tag, MakeObjectOfClass<TMetafileObject>};

constexpr TColor KnobRingColor = 0xA0A0A0;
constexpr TColor PlaceholderColor = 0x808080;

// device = outer(inner(p)): the transform that applies inner first.
TXForm Compose(const TXForm& inner, const TXForm& outer)
{
  return {inner.eM11 * outer.eM11 + inner.eM12 * outer.eM21, inner.eM11 * outer.eM12 + inner.eM12 * outer.eM22,
          inner.eM21 * outer.eM11 + inner.eM22 * outer.eM21, inner.eM21 * outer.eM12 + inner.eM22 * outer.eM22,
          inner.eDx * outer.eM11 + inner.eDy * outer.eM21 + outer.eDx,
          inner.eDx * outer.eM12 + inner.eDy * outer.eM22 + outer.eDy};
}

// Puts the canvas's world transform back when the scope ends, also when playback raises.
class TWorldTransformScope {
public:
  explicit TWorldTransformScope(TCanvas& canvas) : canvas_(canvas), saved_(canvas.WorldTransform()) {}
  ~TWorldTransformScope() { canvas_.SetWorldTransform(saved_); }
  TWorldTransformScope(const TWorldTransformScope&) = delete;
  TWorldTransformScope& operator=(const TWorldTransformScope&) = delete;
  const TXForm& Saved() const { return saved_; }

private:
  TCanvas& canvas_;
  TXForm saved_;
};

// The picture recorded anew, stretched into its own frame given right to left (flipX) or bottom to top
// (flipY), which mirrors it.
TMetafile MirroredMetafile(const TMetafile& source, bool flipX, bool flipY)
{
  const int32_t w = source.Width(), h = source.Height();
  if (source.Empty() || w <= 0 || h <= 0) return source;
  TEmfRecorder recorder({w, h});
  source.Draw(recorder, {flipX ? w : 0, flipY ? h : 0, flipX ? 0 : w, flipY ? 0 : h});
  return recorder.Finish();
}

} // namespace

TMetafileObject::TMetafileObject() : Metafile(std::make_unique<TMetafile>()) {}

TMetafileObject::TMetafileObject(const TMetafile& source) : TMetafileObject()
{
  Name = "Metafile";
  *Metafile = source;
}

TPropertyValue TMetafileObject::GetProperty(int id) const
{
  switch (id) {
  case piRotationAngle: return TPropertyValue::Float(RotationAngle);
  case piMetafile: return TPropertyValue::Metafile(Metafile.get());
  default: return TPictureObject::GetProperty(id);
  }
}

void TMetafileObject::SetProperty(int id, const TPropertyValue& value)
{
  switch (id) {
  case piBounds:
    TPictureObject::SetProperty(id, value);
    KnobPos.X = std::nan("");
    break;
  case piRotationAngle:
    RotationAngle = value.AsFloat();
    KnobPos.X = std::nan("");
    break;
  case piMetafile:
    if (const TMetafile* source = value.AsMetafile()) {
      *Metafile = *source;
      SavedBytes.reset();
      AspectRatio = 0;
    }
    break;
  default: TPictureObject::SetProperty(id, value); break;
  }
}

std::unique_ptr<TBaseObject> TMetafileObject::Clone() const
{
  auto copy = AssignedCopy(*this);
  // Unreadable bytes are no metafile the property could hand over.
  copy->SavedBytes = SavedBytes;
  return copy;
}

void TMetafileObject::DescribeFields(TObjectFieldVisitor& visitor) const
{
  visitor.Record("Metafile", {{"size", static_cast<int64_t>(StoredBytes().size())}});
}

void TMetafileObject::SaveToStream(TBaseStream& stream)
{
  TPictureObject::SaveToStream(stream);
  const std::vector<uint8_t>& bytes = StoredBytes();
  if (bytes.size() > size_t(INT32_MAX))
    RaiseInOutError("Metafile too large to store (%s bytes)", {std::to_string(bytes.size())});
  WriteValue<int32_t>(stream, static_cast<int32_t>(bytes.size()));
  stream.Write(bytes.data(), static_cast<int64_t>(bytes.size()));
  WriteValue<float>(stream, RotationAngle);
}

void TMetafileObject::LoadVersioned(TBaseStream& stream, int version)
{
  TPictureObject::LoadVersioned(stream, version);
  const int32_t size = ReadValue<int32_t>(stream);
  if (size < 0) RaiseInvalidRecord();
  std::vector<uint8_t> bytes;
  try {
    // Growing steps: a damaged size allocates no more than the stream really holds.
    ReadGrowing(stream, size, [&bytes](int64_t n) {
      bytes.resize(static_cast<size_t>(n));
      return reinterpret_cast<std::byte*>(bytes.data());
    });
  } catch (const EInOutError&) {
    RaiseInvalidRecord();  // the size runs past the record
  }
  const float angle = version >= fvMetafileRotation ? ReadValue<float>(stream) : 0.0f;

  TMetafile metafile;
  std::optional<std::vector<uint8_t>> unreadable;
  try {
    metafile = TMetafile(bytes);
  } catch (const EMetafileError&) {
    unreadable = std::move(bytes);
  }
  *Metafile = std::move(metafile);
  SavedBytes = std::move(unreadable);
  RotationAngle = angle;
  PendingAngle = std::nanf("");
  KnobPos.X = std::nan("");
}

void TMetafileObject::Draw(TCanvas& canvas, const TDrawContext& context, uint32_t hitColor)
{
  const TRect r = DocRectToDeviceInclusive(context, Bounds);
  bool shown = !SavedBytes;
  if (shown) {
    try {
      // A damaged record's angle that is not a number draws the picture unturned.
      if (RotationAngle != 0 && std::isfinite(RotationAngle)) {
        const TWorldTransformScope restore(canvas);
        const double a = RotationAngle, c = std::cos(a), s = std::sin(a);
        const TXForm turn{c, s, -s, c, double(ObjectWidth()) * context.ScaleX * 0.5 + r.Left,
                          double(ObjectHeight()) * context.ScaleY * 0.5 + r.Top};
        // Composed with what the canvas already has, so a turned picture inside another transform stays in it.
        canvas.SetWorldTransform(Compose(turn, restore.Saved()));
        const int64_t w = int64_t(r.Right) - r.Left, h = int64_t(r.Bottom) - r.Top;
        // Centred on the origin; the division rounds toward zero.
        const int64_t left = (-w - 1) / 2, top = (-h - 1) / 2;
        Metafile->Draw(canvas, {SaturatedInt32(left), SaturatedInt32(top), SaturatedInt32(left + w),
                                SaturatedInt32(top + h)});
      } else {
        Metafile->Draw(canvas, r);
      }
    } catch (const EMetafileError&) {
      shown = false;  // what played before the broken record stays; the frame says the rest is missing
    }
  }
  if (!shown) DrawPlaceholder(canvas, r);
  if (context.HitCanvas) {
    context.HitCanvas->SetBrush(TBrush::SolidBrush(hitColor));
    context.HitCanvas->FillRect(r);
  }
  TPictureObject::Draw(canvas, context, hitColor);
}

TRect TMetafileObject::PaintedExtent(const TDrawContext& context) const
{
  const TRect r = TPictureObject::PaintedExtent(context);
  if (RotationAngle == 0 || !std::isfinite(RotationAngle)) return r;
  const double c = std::abs(std::cos(RotationAngle)), s = std::abs(std::sin(RotationAngle));
  const double w = double(r.Right) - r.Left, h = double(r.Bottom) - r.Top;
  // A pixel more on every side for the rounding of the turned edges.
  const double halfWidth = (w * c + h * s) / 2 + 1, halfHeight = (w * s + h * c) / 2 + 1;
  const double x = (double(r.Left) + r.Right) / 2, y = (double(r.Top) + r.Bottom) / 2;
  return {RoundInt(std::floor(x - halfWidth)), RoundInt(std::floor(y - halfHeight)), RoundInt(std::ceil(x + halfWidth)),
          RoundInt(std::ceil(y + halfHeight))};
}

void TMetafileObject::DrawPlaceholder(TCanvas& canvas, const TRect& r) const
{
  canvas.SetBrush(TBrush::SolidBrush(PlaceholderColor));
  canvas.FrameRect(r);
  canvas.SetPen(TPen{PlaceholderColor, 1, TPenStyle::Solid});
  canvas.MoveTo(r.Left, r.Top);
  canvas.LineTo(r.Right, r.Bottom);
  canvas.MoveTo(r.Right - 1, r.Top);
  canvas.LineTo(r.Left - 1, r.Bottom);
}

void TMetafileObject::PlaceKnob()
{
  if (!std::isnan(KnobPos.X)) return;
  const double radius = 0.4 * double(std::min(ObjectWidth(), ObjectHeight()));
  KnobPos = {radius * std::sin(RotationAngle), -radius * std::cos(RotationAngle)};
}

void TMetafileObject::DrawSelection(TCanvas& canvas, const TDrawContext& context, uint32_t hitColor)
{
  if (!Selected) return;
  TPictureObject::DrawSelection(canvas, context, hitColor);
  PlaceKnob();
  const TRect d = DocRectToDevice(context, Bounds);
  const int64_t kx = (int64_t(d.Left) + d.Right) / 2 + RoundInt(KnobPos.X * context.ScaleX);
  const int64_t ky = (int64_t(d.Top) + d.Bottom) / 2 + RoundInt(KnobPos.Y * context.ScaleY);
  const auto around = [&](int32_t before, int32_t after) {
    return TRect{SaturatedInt32(kx - before), SaturatedInt32(ky - before), SaturatedInt32(kx + after),
                 SaturatedInt32(ky + after)};
  };
  // The square takes the handle brush the base left on the canvas.
  canvas.FrameRect(around(3, 4));
  const TRect ring = around(5, 5);
  canvas.SetPen(TPen{KnobRingColor, 1, TPenStyle::Solid});
  canvas.SetBrush(TBrush::ClearBrush());
  canvas.Ellipse(ring.Left, ring.Top, ring.Right, ring.Bottom);
  if (context.HitCanvas) {
    const TColor knob = hitColor | uint32_t(hdExtra) << 16;
    context.HitCanvas->SetPen(TPen{knob, 1, TPenStyle::Solid});
    context.HitCanvas->SetBrush(TBrush::SolidBrush(knob));
    context.HitCanvas->Ellipse(ring.Left, ring.Top, ring.Right, ring.Bottom);
  }
}

void TMetafileObject::MoveHandle(int32_t dx, int32_t dy, TPoint& delta, uint32_t flags, TPoint grid, int handle)
{
  if (handle != hdExtra) {
    TPictureObject::MoveHandle(dx, dy, delta, flags, grid, handle);
    if (handle != hdSnapMove) KnobPos.X = std::nan("");
    return;
  }
  if (std::isnan(PendingAngle)) PendingAngle = RotationAngle;
  PlaceKnob();
  delta = {dx, dy};
  KnobPos.X += dx;
  KnobPos.Y += dy;
  // Clockwise from straight up; a knob level with the centre points exactly right or left.
  if (KnobPos.Y == 0)
    RotationAngle = float(KnobPos.X >= 0 ? std::numbers::pi / 2 : -std::numbers::pi / 2);
  else
    RotationAngle = float(std::atan2(KnobPos.X, -KnobPos.Y));
}

void TMetafileObject::EndMove()
{
  TPictureObject::EndMove();
  if (std::isnan(PendingAngle)) return;
  // The knob turned only the picture; the turn now becomes an ordinary rotation, which turns the link
  // points too.
  const float turn = RotationAngle - PendingAngle;
  RotationAngle = PendingAngle;
  PendingAngle = std::nanf("");
  const TPoint center{SaturatedInt32((int64_t(Bounds.Left) + Bounds.Right) / 2),
                      SaturatedInt32((int64_t(Bounds.Top) + Bounds.Bottom) / 2)};
  RotateFlip(false, false, center, turn);
}

void TMetafileObject::RotateFlip(bool flipX, bool flipY, TPoint center, double angle)
{
  // Recorded first, so that a picture whose playback fails leaves the object as it was. Bytes the player
  // cannot read cannot be mirrored; they are kept as they are rather than lost.
  if ((flipX || flipY) && !SavedBytes) *Metafile = MirroredMetafile(*Metafile, flipX, flipY);
  const int64_t w = ObjectWidth(), h = ObjectHeight();
  TurnLinkPoints(angle, w, h, w, h);
  RotationAngle = float(RotationAngle + angle);
  TPictureObject::RotateFlip(flipX, flipY, center, angle);
  CenterBounds(w, h);
  KnobPos.X = std::nan("");
  NotifyLinkedObjects();
}

} // namespace vt
