// TEllipseObject (type tag 3): the ellipse inscribed in the bounds, and its text on top. It offers no
// vertical alignment and no margin, and only the block alignments horizontally. Its record is the shape's.
#pragma once

#include "objects/ShapeObject.h"

namespace vt {

class TEllipseObject : public TShapeObject {
public:
  static constexpr int Tag = 3;
  static constexpr uint32_t Mask =
      (TShapeObject::Mask & ~(PropertyBit(piTextVAlign) | PropertyBit(piTextMargin))) | PropertyBit(piBlockAlignOnly);

  TEllipseObject() = default;

  const char* ClassName() const override { return "TEllipseObject"; }
  void Draw(TCanvas& canvas, const TDrawContext& context, uint32_t hitColor) override;
  uint32_t GetPropertyMask() const override { return Mask; }
  int TypeTag() const override { return Tag; }

protected:
  std::unique_ptr<TShapeObject> NewEmpty() const override { return std::make_unique<TEllipseObject>(); }
};

} // namespace vt
