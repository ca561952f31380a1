// TFlowchartObject (type tag 10): a closed figure drawn in one of eight flowchart layouts inside its
// rectangle, with its text on top. Whatever the layout, the hit area is the whole rectangle.
//
// Stored record, after the shape's record:
//   Layout  int32  layout code (FlowchartLayouts); any other code draws a plain rectangle
#pragma once

#include "foundation/TextFormat.h"
#include "objects/ShapeObject.h"

#include <array>
#include <memory>
#include <string_view>

namespace vt {

struct TFlowchartLayoutInfo {
  std::string_view Name;  // as the property editor lists it; a symbol made for a layout is named after it
  int32_t Code;
};

// The layouts in the property editor's order.
inline constexpr std::array<TFlowchartLayoutInfo, 8> FlowchartLayouts = {{
    {Translatable("Side bars"), 0x11},
    {Translatable("Rounded 1"), 0x21},
    {Translatable("Rounded 2"), 0x22},
    {Translatable("Rounded 3"), 0x23},
    {Translatable("Slant right"), 0x31},
    {Translatable("Slant left"), 0x32},
    {Translatable("Odd rounded 1"), 0x41},
    {Translatable("Odd rounded 2"), 0x51},
}};

class TFlowchartObject : public TShapeObject {
public:
  static constexpr int Tag = 10;
  static constexpr uint32_t Mask = TShapeObject::Mask | PropertyBit(piBlockAlignOnly) | PropertyBit(piFlowchartLayout);

  // Plain construction, for the loader and Clone: layout 0, a rectangle.
  TFlowchartObject() = default;
  // A new symbol of a layout: white, a black outline of three quarter points, the default text margin, and
  // the layout's name (none for a code that is not a layout).
  explicit TFlowchartObject(int32_t layout);

  int32_t Layout = 0;

  const char* ClassName() const override { return "TFlowchartObject"; }
  void SaveToStream(TBaseStream& stream) override;
  TPropertyValue GetProperty(int id) const override;
  void SetProperty(int id, const TPropertyValue& value) override;
  // The line object's bounds, widened where a layout draws beyond the rectangle: both sides of the
  // slanted layouts, the right side of "Odd rounded 2".
  TRect GetBounds() const override;
  void Draw(TCanvas& canvas, const TDrawContext& context, uint32_t hitColor) override;
  uint32_t GetPropertyMask() const override { return Mask; }
  int TypeTag() const override { return Tag; }
  void LoadVersioned(TBaseStream& stream, int version) override;

protected:
  std::unique_ptr<TShapeObject> NewEmpty() const override { return std::make_unique<TFlowchartObject>(); }

private:
  void DrawFigure(TCanvas& canvas, const TDrawContext& context, const TRect& r);
};

} // namespace vt
