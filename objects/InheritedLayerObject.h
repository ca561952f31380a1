// TInheritedLayerObject (type tag 12): a scaled view of one layer of another page of the same document,
// drawn into the object's rectangle (the page's area mapped onto it). The page is given relative to the
// page being drawn, so the same object on every page can show each page's predecessor.
//
// An object that leads back to itself, directly or through other inherited layers, is drawn one level
// deep: it draws nothing while it is already drawing. Chains through different objects stop at
// MaxInheritedLayerDepth nested views. The object paints nothing into the hit canvas.
//
// Stored record, after the picture part (objects/PictureObject.h):
//   RelativePage  int32  page offset from the page being drawn (-1 the previous page, 0 the same page)
//   LayerIndex    int32  0-based layer of that page
#pragma once

#include "objects/PictureObject.h"

namespace vt {

class TDiagramPage;

// How many inherited layers may be drawn inside one another.
constexpr int MaxInheritedLayerDepth = 16;

class TInheritedLayerObject : public TPictureObject {
public:
  static constexpr int Tag = 12;
  static constexpr uint32_t Mask = BaseObjectMask | PropertyBit(piBounds);

  TInheritedLayerObject() = default;
  // Named "Page p<sign> layer <n>" after the page offset and the 1-based layer; covers page's area when
  // the page that relativePage designates is given.
  TInheritedLayerObject(int32_t relativePage, const TDiagramPage* page, int32_t layerIndex);

  int32_t RelativePage = 0;
  int32_t LayerIndex = 0;

  const char* ClassName() const override { return "TInheritedLayerObject"; }
  void SaveToStream(TBaseStream& stream) override;
  // A new object with the same page and layer, named afresh, with the same rectangle.
  std::unique_ptr<TBaseObject> Clone() const override;
  void Draw(TCanvas& canvas, const TDrawContext& context, uint32_t hitColor) override;
  void DrawAntialiased(TCanvas& canvas, const TDrawContext& context) override;
  void DrawShadow(TCanvas& canvas, const TDrawContext& context) override;
  uint32_t GetPropertyMask() const override { return Mask; }
  int TypeTag() const override { return Tag; }
  void LoadVersioned(TBaseStream& stream, int version) override;
  void DescribeFields(TObjectFieldVisitor& visitor) const override;

protected:
  std::unique_ptr<TPictureObject> NewEmpty() const override { return std::make_unique<TInheritedLayerObject>(); }

private:
  enum class TPass : uint8_t { Objects, Antialiased, Shadows };
  // The shown layer in one of the page passes, when its page and layer exist.
  void DrawShownLayer(TCanvas& canvas, const TDrawContext& context, TPass pass);

  bool busy = false;  // set while this object draws its layer
};

} // namespace vt
