// TWmfRecorder: a canvas that draws nothing but writes a Windows metafile of what is drawn on it, so that
// pages can be exported as WMF with their figures and text kept as records.
//
// The format is older and smaller than the enhanced one, and the recorder makes up for what it lacks:
// - Coordinates are 16 bits. A picture wider or higher than 16383 pixels is recorded in logical units of
//   several pixels (a divisor of 96, so that the placeable header can still say how many make an inch and
//   the picture keeps its size); one that no such unit fits is refused. Whatever lies beyond the 16-bit
//   range (objects far off the page) is clipped before it is written: the picture sits in the middle of
//   that range, so the cut edges lie outside it.
// - There is no world transform: it is applied to the coordinates here. Rectangles, ellipses, rounded
//   rectangles and arcs under a turn become polygons and polylines, turned text turns its font; pictures
//   and clip rectangles take their bounding box.
// - There are no Bézier curves (they are flattened into lines), no clip paths (the clip takes the
//   polygons' bounding box) and no per-pixel or constant opacity: a blended picture shows where it is at
//   least half opaque, the rest of it is left out.
// Pens, brushes and fonts become objects of the metafile's object table, created, selected and deleted
// as they change, and saved states become the format's saved contexts.
#pragma once

#include "platform/Metafile.h"
#include "platform/RecordingCanvas.h"
#include "platform/WmfWriter.h"

#include <optional>
#include <vector>

namespace vt {

class TWmfRecorder : public TRecordingCanvas {
public:
  // The largest picture side in logical units; the rest of the 16-bit range is margin for clipping.
  static constexpr int32_t MaxUnits = 16383;

  // A picture of size pixels at 96 per inch. Raises EMetafileError "The picture is too large for a
  // Windows metafile" when no unit of up to 96 pixels brings it within MaxUnits.
  explicit TWmfRecorder(TSize size);
  ~TWmfRecorder() override;

  // Canvas pixels per logical unit of the metafile.
  int32_t PixelsPerUnit() const { return unit_; }
  // The metafile of everything drawn so far.
  TMetafile Finish() const;

  void Polyline(std::span<const TPoint> points) override;
  void Polygon(std::span<const TPoint> points) override;
  void PolyBezier(std::span<const TPoint> points) override;
  void Rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
  void Ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
  void RoundRect(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t cornerWidth,
                 int32_t cornerHeight) override;
  void Arc(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t startX, int32_t startY, int32_t endX,
           int32_t endY) override;
  void FillRect(const TRect& rect) override;
  void SetPixel(int32_t x, int32_t y, TColor color) override;
  void TextOut(int32_t x, int32_t y, std::string_view text) override;
  void StretchDraw(const TRect& dest, const TPixelBufferView& picture, bool smooth) override;
  void StretchDraw(const TRect& dest, const TPixelBufferView& picture, const TRect& source, bool smooth) override;
  void AlphaBlend(const TRect& dest, const TPixelBufferView& picture, uint8_t opacity, bool premultiplied) override;
  void SetWorldTransform(const TXForm& transform) override;
  TXForm WorldTransform() const override { return transform_; }
  void IntersectClipRect(const TRect& rect) override;
  void ExcludeClipRect(const TRect& rect) override;
  void IntersectClipPolygons(std::span<const std::vector<TPoint>> polygons, TPolyFillMode rule) override;

protected:
  void DrawLine(TPoint from, TPoint to) override;
  void SaveDeviceState() override;
  void RestoreDeviceState() override;

private:
  // A point in logical units, before it is cut to the 16-bit range.
  struct TUnitPoint {
    double X = 0;
    double Y = 0;
  };
  // What the metafile's device context holds, as far as the recorder has set it.
  struct TRecordedState {
    std::optional<TPen> Pen;
    int32_t PenSlot = -1;
    std::optional<TBrush> Brush;
    int32_t BrushSlot = -1;
    std::optional<TFont> Font;
    int32_t FontSlot = -1;
    std::optional<uint32_t> TextColor;
    std::optional<uint32_t> TextAlign;
    std::optional<uint32_t> FillMode;
    std::optional<uint32_t> BackgroundMode;
    std::optional<uint32_t> BackgroundColor;
    std::optional<uint32_t> StretchMode;
    std::optional<uint32_t> Rop2;
    std::vector<int32_t> CreatedHere; // slots of objects made at this level of saved states
  };

  TUnitPoint ToUnits(double x, double y) const;
  std::vector<TUnitPoint> ToUnits(std::span<const TPoint> points) const;
  bool AxisAligned() const;
  // The scale of lengths under the world transform, in logical units per canvas pixel.
  double LengthScale() const;
  // The bounding box in logical units of a canvas rectangle under the world transform.
  TRect UnitBox(const TRect& rect) const;

  void SyncPen();
  void SyncBrush();
  void SyncFill();
  void SyncFont();
  void SyncValue(std::optional<uint32_t>& recorded, uint32_t value, uint16_t function, bool doubleWord = false);
  int32_t NewSlot();
  // Selects the new object and deletes the one it replaces, if it was made at this level.
  void Replace(int32_t& recordedSlot, int32_t newSlot);
  void DeleteSlot(int32_t slot);

  void PolyRecord(uint16_t function, const std::vector<TUnitPoint>& points, bool closed);
  void FigureRecord(uint16_t function, const TRect& box, std::initializer_list<int16_t> extra);
  bool BoxFits(const TRect& box) const;
  void PatternFill(const TRect& rect);
  void PictureRecord(const TRect& dest, const TPixelBufferView& picture, const TRect& source);

  int32_t unit_ = 1;
  TWmfWriter out_;
  TRecordedState state_;
  std::vector<TRecordedState> saved_;
  std::vector<TXForm> savedTransforms_;
  std::vector<bool> slots_; // the object table: true where an object lives
  size_t mostSlots_ = 0;
  TXForm transform_;
};

} // namespace vt
