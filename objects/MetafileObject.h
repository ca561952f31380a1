// TMetafileObject (type tag 7): a vector picture (an enhanced or Windows metafile) stretched into the
// object's rectangle and turned by any angle about its centre, with a rotation knob to turn it by hand.
//
// The metafile keeps the bytes it came from, so an unchanged picture is saved with exactly the bytes it was
// loaded from; mirroring records a new, mirrored metafile. Bytes the player cannot read (a format it does
// not know, a damaged header) do not fail the document: they are kept in SavedBytes and saved unchanged
// (mirroring cannot change them), and the object draws a framed placeholder instead of the picture. A
// picture whose playback fails part-way gets the same frame over what was drawn.
//
// Stored record, after the picture part (objects/PictureObject.h):
//   size S         int32    a size running past the record is not a diagram
//   metafile       S bytes  the metafile's file form (EMF or WMF)
//   RotationAngle  float32  radians, clockwise on the screen. Version 4 on (fvMetafileRotation); older: 0
#pragma once

#include "objects/PictureObject.h"
#include "platform/Metafile.h"

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace vt {

class TMetafileObject : public TPictureObject {
public:
  static constexpr int Tag = 7;
  static constexpr uint32_t Mask = BaseObjectMask | PropertyBit(piBounds) | PropertyBit(piLinkPoints) |
                                   PropertyBit(piRotationAngle) | PropertyBit(piMetafile);
  static_assert(Mask == 0x920007);

  // Plain construction: an empty metafile, not turned.
  TMetafileObject();
  // A new object showing a copy of source (pasted, inserted, or converted from objects).
  explicit TMetafileObject(const TMetafile& source);

  std::unique_ptr<TMetafile> Metafile;
  // Bytes loaded from a record that the player could not read, kept to be saved again; none otherwise.
  std::optional<std::vector<uint8_t>> SavedBytes;
  float RotationAngle = 0;  // radians, clockwise on the screen
  // The angle when a knob drag began; NaN while none is under way.
  float PendingAngle = std::nanf("");
  // The knob's offset from the centre in document units; X NaN until it is computed.
  TFloatPoint KnobPos{std::nan(""), 0};

  const char* ClassName() const override { return "TMetafileObject"; }
  void SaveToStream(TBaseStream& stream) override;
  // 20 gives RotationAngle, 23 the metafile.
  TPropertyValue GetProperty(int id) const override;
  // 1 and 20 also move the knob to where the new bounds or angle put it; 23 takes a copy of a metafile.
  void SetProperty(int id, const TPropertyValue& value) override;
  std::unique_ptr<TBaseObject> Clone() const override;
  // The picture turned by RotationAngle about the centre of the device rectangle; the unturned rectangle
  // on the hit canvas.
  void Draw(TCanvas& canvas, const TDrawContext& context, uint32_t hitColor) override;
  // A turned picture reaches beyond its rectangle: the rectangle turned about its centre.
  TRect PaintedExtent(const TDrawContext& context) const override;
  // The handles, then the rotation knob (handle 9) at KnobPos from the centre.
  void DrawSelection(TCanvas& canvas, const TDrawContext& context, uint32_t hitColor) override;
  uint32_t GetPropertyMask() const override { return Mask; }
  // Handle 9 drags the knob: only the angle follows (the angle from the centre to the knob, clockwise
  // from straight up) until EndMove makes the turn an ordinary rotation. Other handles as for pictures.
  void MoveHandle(int32_t dx, int32_t dy, TPoint& delta, uint32_t flags, TPoint grid, int handle) override;
  // Turning changes RotationAngle and turns the link points; the frame keeps its size and its centre
  // follows the turn. Mirroring records a mirrored metafile.
  void RotateFlip(bool flipX, bool flipY, TPoint center, double angle) override;
  void EndMove() override;
  int TypeTag() const override { return Tag; }
  void LoadVersioned(TBaseStream& stream, int version) override;
  // "Metafile": {"size": the stored bytes}.
  void DescribeFields(TObjectFieldVisitor& visitor) const override;

  // The bytes a save writes.
  const std::vector<uint8_t>& StoredBytes() const { return SavedBytes ? *SavedBytes : Metafile->Bytes(); }

protected:
  std::unique_ptr<TPictureObject> NewEmpty() const override { return std::make_unique<TMetafileObject>(); }

private:
  // Puts the knob above the centre, turned by RotationAngle, unless it is already placed.
  void PlaceKnob();
  void DrawPlaceholder(TCanvas& canvas, const TRect& r) const;
};

} // namespace vt
