// TRectangleObject (type tag 2): a rectangle with an optional corner radius, and its text on top.
//
// Stored record, after the shape's record:
//   CornerRadius  int32  document units; 0 = square corners. Version 15 on (fvRectCornerRadius); older: 0
#pragma once

#include "objects/ShapeObject.h"

namespace vt {

class TRectangleObject : public TShapeObject {
public:
  static constexpr int Tag = 2;
  static constexpr uint32_t Mask = TShapeObject::Mask | PropertyBit(piCornerRadius);

  TRectangleObject() = default;

  int32_t CornerRadius = 0;

  const char* ClassName() const override { return "TRectangleObject"; }
  void SaveToStream(TBaseStream& stream) override;
  TPropertyValue GetProperty(int id) const override;
  void SetProperty(int id, const TPropertyValue& value) override;
  void Draw(TCanvas& canvas, const TDrawContext& context, uint32_t hitColor) override;
  uint32_t GetPropertyMask() const override { return Mask; }
  int TypeTag() const override { return Tag; }
  void LoadVersioned(TBaseStream& stream, int version) override;

protected:
  std::unique_ptr<TShapeObject> NewEmpty() const override { return std::make_unique<TRectangleObject>(); }
};

} // namespace vt
