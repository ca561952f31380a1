// TBaseLineObject, the text object with an outline: its colour and width. It is the base of every object
// with a line: closed shapes (ShapeObject.h), connector lines and curves.
//
// Stored record, after the text object's record:
//   LineWidth  int32  document units
//   LineColor  int32  colour; clNone = no outline
#pragma once

#include "objects/TextObject.h"

namespace vt {

class TBaseLineObject : public TTextObject {
public:
  static constexpr uint32_t Mask = TTextObject::Mask | PropertyBit(piLineWidth) | PropertyBit(piLineColor);

  TColor LineColor = clBlack;
  int32_t LineWidth = 0;  // document units; 0 draws a one-pixel line

  const char* ClassName() const override { return "TBaseLineObject"; }
  void SaveToStream(TBaseStream& stream) override;
  TPropertyValue GetProperty(int id) const override;
  void SetProperty(int id, const TPropertyValue& value) override;
  // The stored rectangle, normalised, grown by half the line width on every side when there is an outline.
  TRect GetBounds() const override;
  // Grown by the room wide outlines and line-end markers take: a few line widths.
  TRect PaintedExtent(const TDrawContext& context) const override;
  uint32_t GetPropertyMask() const override { return Mask; }
  void LoadVersioned(TBaseStream& stream, int version) override;

protected:
  // Plain construction: the two ends of a line, (0, 0) and (1, 1), as link points.
  TBaseLineObject();
  // Plain construction with the link points a subclass starts with.
  explicit TBaseLineObject(TLinkPoints linkPoints);

  // The pen of the outline for the context's scale: clear without a line colour, else solid at
  // round(LineWidth x ScaleX) pixels.
  TPen OutlinePen(const TDrawContext& context) const;
};

} // namespace vt
