// TShapeObject, the closed figure: an outlined (TBaseLineObject) and filled interior with a shadow, square
// resizing with the Ctrl key, and the two drawing routines that rectangles, ellipses, flowchart symbols and
// polygons share. Both routines know the first pass of the antialiasing renderer: there a figure draws
// only what stays crisp (fills, axis-aligned edges) and sets NeedsAntialias for the supersampled pass to
// redraw the rest (rounded corners, ellipse outlines, diagonal edges, outlines thinner than a pixel).
//
// Stored record, after the line object's record:
//   FillColor  int32  colour; clNone = not filled
#pragma once

#include "objects/LineObject.h"

#include <memory>
#include <span>

namespace vt {

// The corner size that asks DrawRectShape for the ellipse inscribed in the rectangle.
constexpr int32_t EllipseCorners = 0x7FFFFFFF;

// MoveHandle flag bit 2 (the editor's Ctrl key): a corner handle keeps the figure square.
constexpr uint32_t mfKeepSquare = 4;

class TShapeObject : public TBaseLineObject {
public:
  static constexpr uint32_t Mask = TBaseLineObject::Mask | PropertyBit(piFillColor) | PropertyBit(piTextHAlign) |
                                   PropertyBit(piTextVAlign);

  TColor FillColor = clBlack;

  const char* ClassName() const override { return "TShapeObject"; }
  void SaveToStream(TBaseStream& stream) override;
  TPropertyValue GetProperty(int id) const override;
  void SetProperty(int id, const TPropertyValue& value) override;
  // A new figure of this class: white fill, a black outline of three quarter points, the class's default
  // name and the default text margin, then styled from templ when given.
  std::unique_ptr<TBaseObject> CreateFrom(const TBaseObject* templ) const override;
  std::unique_ptr<TBaseObject> Clone() const override;
  // Filled figures cast their shadow: the figure without outline and text in dark gray. The context is
  // already moved by the shadow offset.
  void DrawShadow(TCanvas& canvas, const TDrawContext& context) override;
  uint32_t GetPropertyMask() const override { return Mask; }
  // With mfKeepSquare a corner handle follows the mouse horizontally and the figure stays square.
  void MoveHandle(int32_t dx, int32_t dy, TPoint& delta, uint32_t flags, TPoint grid, int handle) override;
  void LoadVersioned(TBaseStream& stream, int version) override;

  // Outline and fill of the rectangle (device pixels) with corners rounded by an ellipse of cornerW x
  // cornerH pixels (EllipseCorners: the inscribed ellipse; 0 x 0: square corners).
  void DrawRectShape(TCanvas& canvas, const TDrawContext& context, const TRect& rect, int32_t cornerW, int32_t cornerH);
  // Outline and fill of the closed polygon through the device points. floatPoints, when given, are the same
  // vertices in document precision; they decide which edges are exactly horizontal or vertical.
  void DrawPolygonShape(TCanvas& canvas, const TDrawContext& context, std::span<const TPoint> points,
                        std::span<const TFloatPoint> floatPoints = {});

protected:
  // Plain construction: five link points, the centre and the middles of the top, bottom, left and right
  // edges; black outline of width 0, black fill.
  TShapeObject();

  // A plain-constructed object of the same class, for CreateFrom and Clone.
  virtual std::unique_ptr<TShapeObject> NewEmpty() const = 0;

  // The whole Draw of a figure in its bounds with the given corners: the figure, its hit area (everywhere
  // inside when filled, else along the outline at least 3 pixels wide), then the text on top.
  void DrawBoxFigure(TCanvas& canvas, const TDrawContext& context, uint32_t hitColor, int32_t cornerW, int32_t cornerH);

private:
  TBrush FillBrush() const;
  void DrawRectShapeFirstPass(TCanvas& canvas, const TDrawContext& context, const TRect& rect, int32_t cornerW,
                              int32_t cornerH);
  void DrawPolygonShapeFirstPass(TCanvas& canvas, std::span<const TPoint> points,
                                 std::span<const TFloatPoint> floatPoints);
  void MoveCornerKeepingSquare(int32_t dx, TPoint& delta, TPoint grid, int handle);
};

} // namespace vt
