// Draws what metafile records describe onto a TCanvas. The players decode records and call this class; it
// keeps the device context (EmfDeviceContext.h), turns logical coordinates into the canvas's, and builds
// paths.
//
// Coordinates: the canvas gets one world transform, logical -> world -> page (map mode, window, viewport)
// -> the metafile's device space -> the destination rectangle -> the transform the canvas already had, and
// the logical coordinates themselves. Canvas pens of width 0 and 1 are one device pixel whatever the
// transform, so when a logical unit grows beyond a device pixel and a half the coordinates are handed over
// multiplied by Unit (and the transform divided by it): a pen one logical unit wide then still widens
// with the picture. Text is drawn upright even where the mapping turns the y axis upwards, as on the
// platform the formats come from.
//
// The canvas's state is saved when playback starts and restored when the painter goes, also when a damaged
// record ends playback early.
//
// Drawing budget. A metafile of a few kilobytes can hold a million records that each cover the whole
// picture, and at a large size each of them costs the raster surface milliseconds (and a vector output its
// bytes). So every figure is first measured against what the canvas shows (VisibleArea): one that lies
// wholly outside is not handed to the canvas at all, and one that does show is charged the device pixels
// its box covers there, at least MinimumDrawingCost. Once a playback has spent PixelBudget, it ends with
// EMetafileTooComplex "Metafile too complex to draw" (an EMetafileError): what was drawn stays, and a picture object then
// marks the rest as missing with its placeholder frame, as it does for a damaged record.
#pragma once

#include "platform/Canvas.h"
#include "platform/EmfDeviceContext.h"
#include "platform/EmfDib.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace vt {

// How the logical coordinates of the context reach the metafile's device space.
struct TPageMapping {
  // Enhanced metafiles: the map modes, measured with these pixels per millimetre.
  double PixelsPerMillimetreX = 96 / 25.4;
  double PixelsPerMillimetreY = 96 / 25.4;
  // Windows metafiles have no device of their own: the window is mapped onto this frame.
  bool WindowOntoFrame = false;
  TRect Frame;
};

class TGdiPainter {
public:
  static constexpr size_t MaxSavedContexts = 256;
  // Device pixels of drawing one playback may do: some thirty full-picture records at the picture limit,
  // or a thousand at a page exported at 300 dots per inch, and a second or two of raster work in all.
  static constexpr double PixelBudget = 8.0 * (int64_t(1) << 30);
  // What any figure or character costs however small, so that the number of calls is bounded too.
  static constexpr double MinimumDrawingCost = 1024;

  TGdiPainter(TCanvas& canvas, const TXForm& deviceToCanvas, const TPageMapping& mapping);
  ~TGdiPainter();
  TGdiPainter(const TGdiPainter&) = delete;
  TGdiPainter& operator=(const TGdiPainter&) = delete;

  // The state records may change directly; the mapping goes through the setters below.
  TDeviceContext& Dc() { return dc_; }
  TGdiObjectTable& Objects() { return objects_; }
  void Select(const TGdiObject& object);

  void SetMapMode(uint32_t mode);
  void SetWindowOrigin(TPoint origin);
  void SetWindowExtent(TSize extent);
  void SetViewportOrigin(TPoint origin);
  void SetViewportExtent(TSize extent);
  void SetWorldTransform(const TXForm& world);

  void SaveDc();
  // Negative: that many levels back; positive: back to that level. Other values are ignored.
  void RestoreDc(int32_t level);

  void MoveTo(TPoint p);
  void LineTo(TPoint p);
  void Polyline(std::span<const TPoint> points);
  void PolylineTo(std::span<const TPoint> points);
  void PolyBezier(std::span<const TPoint> points);
  void PolyBezierTo(std::span<const TPoint> points);
  void Polygon(std::span<const TPoint> points);
  // Points of all polygons one after the other; counts that do not fit the points end the figures early.
  void PolyPolygon(std::span<const TPoint> points, std::span<const uint32_t> counts);
  void PolyPolyline(std::span<const TPoint> points, std::span<const uint32_t> counts);
  void Rectangle(const TRect& box);
  void Ellipse(const TRect& box);
  void RoundRect(const TRect& box, TSize corner);
  enum class TArcKind : uint8_t { Arc, ArcTo, Chord, Pie };
  void Arc(TArcKind kind, const TRect& box, TPoint start, TPoint end);
  void AngleArc(TPoint centre, uint32_t radius, float startDegrees, float sweepDegrees);
  void SetPixel(TPoint p, TColor color);

  void BeginPath();
  void EndPath() { inPath_ = false; }
  void AbortPath();
  void CloseFigure();
  void FillPath() { DrawPath(true, false); }
  void StrokePath() { DrawPath(false, true); }
  void StrokeAndFillPath() { DrawPath(true, true); }
  // The clip becomes its intersection with the area the path's figures fill.
  void SelectClipPath();

  void IntersectClip(const TRect& logical);
  void ExcludeClip(const TRect& logical);
  // A region: rectangles in the metafile's device space, none of them overlapping; none leave nothing.
  void IntersectDeviceClip(std::span<const TRect> region);
  void ResetClip();

  // Text at a reference point in the context's font and alignment. dx, when given, holds the advance of
  // every character in logical units. options are ETO_ flags for rect (logical units).
  void Text(TPoint reference, std::u16string_view text, std::span<const int32_t> dx, uint32_t options,
            const TRect& rect);

  // Bitmaps into a logical rectangle (given right to left or bottom to top, they mirror).
  void DrawBitmap(const TRect& dest, TDibPicture& picture, uint32_t rop);
  void AlphaBlendBitmap(const TRect& dest, TDibPicture& picture, uint8_t opacity, bool perPixelAlpha);
  // Raster operations without a source: the brush, black or white over a rectangle.
  void PatternBlt(const TRect& dest, uint32_t rop);

private:
  using TFigure = std::vector<std::pair<double, double>>;

  void Prepare();
  void MappingChanged() { mappingDirty_ = true; }
  TPoint ToCanvas(double x, double y) const;
  TPoint ToCanvas(TPoint p) const { return ToCanvas(double(p.X), double(p.Y)); }
  TRect ToCanvas(const TRect& r) const;
  std::vector<TPoint> ToCanvas(std::span<const TPoint> points) const;
  std::vector<TPoint> ToCanvas(const TFigure& figure) const;
  void Stroke(std::span<const TPoint> points, bool curves);
  std::vector<TPoint> FromPosition(std::span<const TPoint> points) const;
  void ApplyPen();
  void ApplyBrush();
  bool DrawsNothing() const;
  void AddFlattenedBezier(TFigure& figure, std::pair<double, double> from, std::span<const TPoint> controls) const;
  TFigure& OpenFigure();
  void AddClosedFigure(TFigure figure);
  void FillAndOutline(const std::vector<std::vector<TPoint>>& figures, bool fill, bool outline);
  void DrawPath(bool fill, bool stroke);
  TFigure ArcPoints(const TRect& box, TPoint start, TPoint end) const;
  void RestoreCanvasState();
  // After Prepare: false when no part of the box of these canvas points (widened by the pen) shows, else
  // charges what it covers; raises once the budget is spent.
  bool Charge(std::span<const TPoint> points);
  bool Charge(const TRect& box) { return Charge(std::array{TPoint{box.Left, box.Top}, TPoint{box.Right, box.Bottom}}); }
  void ChargeCost(double pixels);

  TCanvas& canvas_;
  TXForm deviceToCanvas_;
  TPageMapping mapping_;
  TDeviceContext dc_;
  std::vector<TDeviceContext> saved_;
  TGdiObjectTable objects_;

  bool mappingDirty_ = true;
  bool transformSet_ = false;
  TXForm logicalToCanvas_; // for coordinates multiplied by unit_
  int32_t unit_ = 1;
  double deviceScale_ = 1;   // device pixels per logical unit, on average over both axes
  double deviceStretch_ = 1; // along the axis the mapping stretches most
  double deviceShrink_ = 1;  // and along the one it stretches least

  double spent_ = 0;  // of PixelBudget

  bool inPath_ = false;
  bool figureOpen_ = false;
  std::vector<TFigure> figures_; // logical coordinates
};

} // namespace vt
