// TCurveLineObject (type tag 11): a free-form line through a list of points, drawn in one of four forms
// (CurveForms.h). Each point is a handle the user drags; the editor adds points while the user draws. A
// closed Catmull-Rom curve or closed line segments convert into a polygon.
//
// Point i is handle i + 1, and handle ids travel in one byte of the hit colour, so only the first 255
// points are handles and a curve grows to at most 255 points. A file may hold more (up to 65535): those
// are kept, drawn and saved, but cannot be dragged.
//
// A curve has no link points, so nothing can be glued to it, and no side anchors (property 3).
//
// Stored record, after the line object's record:
//   CurveType    byte     version 16 on (fvCurveType); older files: Legacy
//   point count  uint16
//   Points       count x (int32 X, int32 Y), document units
#pragma once

#include "objects/LineObject.h"

#include <memory>
#include <vector>

namespace vt {

class TPolygonObject;

enum TCurveType : uint8_t { ctCatmullRom = 0, ctLegacy = 1, ctBezier = 2, ctLineSegments = 3 };

class TCurveLineObject : public TBaseLineObject {
public:
  static constexpr int Tag = 11;
  static constexpr int MaxHandlePoints = 255;
  static constexpr uint32_t Mask =
      (TBaseLineObject::Mask & ~(PropertyBit(piBounds) | PropertyBit(piTextVAlign) | PropertyBit(piTextMargin))) |
      PropertyBit(piNoEdgeAnchors) | PropertyBit(piBlockAlignOnly) | PropertyBit(piCurveType);

  // Plain construction: no points, no link points, Catmull-Rom.
  TCurveLineObject();

  std::vector<TPoint> Points;  // absolute document units; Bounds is their bounding box
  uint8_t CurveType = ctCatmullRom;

  const char* ClassName() const override { return "TCurveLineObject"; }
  // The properties, and from another curve its points.
  void Assign(const TAssignObject& source) override;
  void SaveToStream(TBaseStream& stream) override;
  TPropertyValue GetProperty(int id) const override;
  void SetProperty(int id, const TPropertyValue& value) override;
  // A new curve: a line of three quarter points named "CurveLine", styled from templ.
  std::unique_ptr<TBaseObject> CreateFrom(const TBaseObject* templ) const override;
  std::unique_ptr<TBaseObject> Clone() const override;
  // The text, the curve (never in the first antialiasing pass: curves are always redrawn supersampled)
  // and the text again on a white box over the line.
  void Draw(TCanvas& canvas, const TDrawContext& context, uint32_t hitColor) override;
  // A handle on every point that is one.
  void DrawSelection(TCanvas& canvas, const TDrawContext& context, uint32_t hitColor) override;
  uint32_t GetPropertyMask() const override { return Mask; }
  // Handle 0 moves the whole curve by the grid-snapped offset, -1 by the offset as given; handle h >= 1
  // moves point h - 1 to the grid position nearest its dragged place.
  void MoveHandle(int32_t dx, int32_t dy, TPoint& delta, uint32_t flags, TPoint grid, int handle) override;
  void Scale(TPoint origin, double factorX, double factorY) override;
  void RotateFlip(bool flipX, bool flipY, TPoint center, double angle) override;
  int TypeTag() const override { return Tag; }
  void LoadVersioned(TBaseStream& stream, int version) override;
  void DescribeFields(TObjectFieldVisitor& visitor) const override;

  // Duplicates the point of handle so that the editor can drag the copy, and answers the copy's handle:
  // handle 1 gets its copy in front of it (and stays 1), any other handle h after it (h + 1). Raises "No
  // more points allowed" at 255 points, and a list-index error for a handle that is not a point's.
  int InsertPoint(int handle);
  // Bounds := the bounding box of Points.
  void UpdateBounds();
  // The polygon of a closed Catmull-Rom curve or closed line segments (more than three points, the first
  // equal to the last), styled like the curve. Anything else raises "Curve must be closed Catmull-Rom
  // spline or line segments", as does an outline without area.
  std::unique_ptr<TPolygonObject> ConvertToPolygon() const;

private:
  // The number of points that are handles.
  int HandleCount() const;
};

} // namespace vt
