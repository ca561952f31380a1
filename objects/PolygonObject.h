// TPolygonObject (type tag 9): a closed polygon whose vertices are its link points, positions relative to
// its rectangle, so connector ends can be glued to any vertex. The vertices always span the rectangle
// (NormalizeVertices), which therefore is their bounding box.
//
// Stored record, after the shape's record:
//   vertex count  uint16
//   vertices      count x (float64 X, float64 Y), relative to the bounds
#pragma once

#include "objects/RealPoint.h"
#include "objects/ShapeObject.h"

#include <memory>
#include <span>
#include <vector>

namespace vt {

class TPolygonObject : public TShapeObject {
public:
  static constexpr int Tag = 9;
  static constexpr uint32_t Mask = (TShapeObject::Mask & ~(PropertyBit(piTextVAlign) | PropertyBit(piTextMargin))) |
                                   PropertyBit(piBlockAlignOnly) | PropertyBit(piLinkPoints);

  // Plain construction: the five link points of a shape stand in for vertices until they are set.
  TPolygonObject() = default;

  // A new polygon styled from templ (CreateFrom), as a polygon.
  static std::unique_ptr<TPolygonObject> CreatePolygon(const TBaseObject* templ);

  // The device vertices of the last Draw.
  std::vector<TPoint> DevicePoints;

  const char* ClassName() const override { return "TPolygonObject"; }
  void SaveToStream(TBaseStream& stream) override;
  TPropertyValue GetProperty(int id) const override;
  // LinkPoints (the vertices): at least two, else "Polygon must have at least two points". Connector ends on
  // vertices that no longer exist come off, the highest index first.
  void SetProperty(int id, const TPropertyValue& value) override;
  // The polygon with its fill and outline, the hit area by the figure rules, then the text. A polygon of
  // fewer than two vertices (only a damaged file makes one) has no figure.
  void Draw(TCanvas& canvas, const TDrawContext& context, uint32_t hitColor) override;
  uint32_t GetPropertyMask() const override { return Mask; }
  // Turns the vertices about the rectangle's middle, which itself turns about center, then mirrors.
  void RotateFlip(bool flipX, bool flipY, TPoint center, double angle) override;
  int TypeTag() const override { return Tag; }
  void LoadVersioned(TBaseStream& stream, int version) override;

  // Fits the rectangle to the vertices and makes them span 0..1 on both axes again.
  void NormalizeVertices();
  // Takes vertices given in document units: the bounds become their rounded bounding box and the vertices
  // relative to it. Answers false and changes nothing for an outline without area to normalise by: fewer
  // than three distinct vertices, or all of them on one horizontal or vertical line.
  bool SetDocumentVertices(std::span<const TRealPoint> vertices);

protected:
  std::unique_ptr<TShapeObject> NewEmpty() const override { return std::make_unique<TPolygonObject>(); }
};

} // namespace vt
