// TEmfRecorder: a canvas that draws nothing but writes an enhanced metafile of what is drawn on it, so
// that objects can become a metafile object and pages can be exported or copied as EMF.
//
// Every canvas call becomes the records that draw the same on the platform the format comes from: pens,
// brushes and fonts become objects that are created, selected and deleted as they change; lines, figures
// and text keep the canvas's pixel rules (end-exclusive figures, LineTo leaving out its end point); filled
// rectangles become pattern blits, pictures device-independent bitmaps; world transforms, clipping and
// saved states become their records. Coordinates are the canvas's pixels: the reference device has 96
// pixels per inch, and the frame is the recorder's size.
//
// Objects are numbered so that a restored state never selects one that was deleted: an object replaced
// while a state is saved lives on until that state is restored.
#pragma once

#include "platform/EmfFormat.h"
#include "platform/EmfWriter.h"
#include "platform/Metafile.h"
#include "platform/RecordingCanvas.h"

#include <optional>
#include <vector>

namespace vt {

class TEmfRecorder : public TRecordingCanvas {
public:
  explicit TEmfRecorder(TSize size);
  ~TEmfRecorder() override;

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
  // What the metafile's device context holds, as far as the recorder has set it.
  struct TRecordedState {
    std::optional<TPen> Pen;
    uint32_t PenHandle = 0; // 0: a stock object
    std::optional<TBrush> Brush;
    uint32_t BrushHandle = 0;
    std::optional<TFont> Font;
    uint32_t FontHandle = 0;
    std::optional<TColor> TextColor;
    std::optional<uint32_t> TextAlign;
    std::optional<uint32_t> FillMode;
    std::optional<uint32_t> BackgroundMode;
    std::optional<TColor> BackgroundColor;
    std::optional<uint32_t> StretchMode;
    std::optional<uint32_t> Rop2 = emf::R2_COPYPEN; // a new context's, so that copying figures add nothing
    std::vector<uint32_t> CreatedHere; // handles made at this level of saved states
  };

  void SyncPen();
  void SyncBrush();
  void SyncFill();
  void SyncFont();
  void SyncValue(std::optional<uint32_t>& recorded, uint32_t value, uint32_t recordType);
  uint32_t NewHandle();
  // Selects the new object and deletes the one it replaces, if it was made at this level.
  void Replace(uint32_t& recordedHandle, uint32_t newHandle, uint32_t stockObject);
  void PolyRecord(uint32_t type32, uint32_t type16, std::span<const TPoint> points);
  void BoxRecord(uint32_t type, int32_t left, int32_t top, int32_t right, int32_t bottom);
  void PatternFill(const TRect& rect, uint32_t rop);

  TEmfWriter out_;
  TRecordedState state_;
  std::vector<TRecordedState> saved_;
  std::vector<TXForm> savedTransforms_;
  std::vector<uint32_t> freeHandles_;
  uint32_t handleCount_ = 1; // handle 0 stands for the metafile itself
  TXForm transform_;
};

} // namespace vt
