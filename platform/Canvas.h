// The drawing interface every object, page pass and picture draws through.
//
// It keeps the pixel semantics the drawing code was written for, which differ from QPainter's defaults:
// - Coordinates are device pixels (a world transform can map logical coordinates first).
// - Rectangle, Ellipse, RoundRect, FillRect and FrameRect exclude their right and bottom edges: the
//   figure (l, t, r, b) covers the columns l .. r-1 and the rows t .. b-1, the outline included.
// - LineTo draws from the pen position up to, but not including, the end point; the end point becomes the
//   new pen position. Polyline leaves out its last point the same way (unless it closes on the first).
// - A pen of width 0 or 1 draws one-pixel lines; wider pens have round caps and round joins.
// - Polygons fill with the alternate (odd-even) rule unless the winding rule is selected.
// - RoundRect takes the size of the corner ellipse, that is its two diameters.
// - Text is given as Windows-1252 bytes and placed by the text alignment (default: left, top). Its
//   background cell is painted with the brush colour when the brush is solid and left alone otherwise.
// - A font's Height is in pixels: negative gives the character (em) height, positive the cell height
//   (ascent + descent); 0 draws at one pixel.
// - The font name "Symbol" shows its bytes through the Symbol character set (Greek letters, math signs).
//
// Pen, brush, font and the other drawing state live here; backends read them when they draw.
#pragma once

#include "platform/PixelBuffer.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vt {

// Colours are 0x00BBGGRR: red in the low byte.
using TColor = uint32_t;
constexpr TColor clNone = 0x1FFFFFFF; // "no colour": no outline, no fill
constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;

constexpr uint8_t ColorRed(TColor c) { return static_cast<uint8_t>(c); }
constexpr uint8_t ColorGreen(TColor c) { return static_cast<uint8_t>(c >> 8); }
constexpr uint8_t ColorBlue(TColor c) { return static_cast<uint8_t>(c >> 16); }
constexpr TColor RGBColor(uint8_t red, uint8_t green, uint8_t blue)
{
  return TColor(red) | (TColor(green) << 8) | (TColor(blue) << 16);
}

struct TPoint {
  int32_t X = 0;
  int32_t Y = 0;
  friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TSize {
  int32_t Width = 0;
  int32_t Height = 0;
  friend bool operator==(const TSize&, const TSize&) = default;
};

struct TRect {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;
  int32_t Width() const { return Right - Left; }
  int32_t Height() const { return Bottom - Top; }
  friend bool operator==(const TRect&, const TRect&) = default;
};

enum class TPenStyle : uint8_t { Solid, Dash, Dot, DashDot, DashDotDot, Clear };

struct TPen {
  TColor Color = clBlack;
  int32_t Width = 0; // device pixels; 0 and 1 both draw one-pixel lines
  TPenStyle Style = TPenStyle::Solid;
  friend bool operator==(const TPen&, const TPen&) = default;
};

enum class TBrushStyle : uint8_t { Solid, Clear, Pattern };

struct TBrush {
  TColor Color = clWhite;
  TBrushStyle Style = TBrushStyle::Solid;
  // Pattern brushes: 8 rows of 8 pixels, bit 7 of each byte the leftmost pixel. Set bits take Color,
  // clear bits PatternBackground. The pattern is anchored at device pixel (0, 0).
  std::array<uint8_t, 8> Pattern{};
  TColor PatternBackground = clWhite;
  friend bool operator==(const TBrush&, const TBrush&) = default;

  static TBrush SolidBrush(TColor color) { return TBrush{color, TBrushStyle::Solid}; }
  static TBrush ClearBrush() { return TBrush{clWhite, TBrushStyle::Clear}; }
  static TBrush PatternBrush(const std::array<uint8_t, 8>& rows, TColor setBits, TColor clearBits)
  {
    return TBrush{setBits, TBrushStyle::Pattern, rows, clearBits};
  }
};

struct TFont {
  std::string Name = "Arial"; // Windows-1252 bytes, as stored in documents
  int32_t Height = -16;       // pixels; negative = character height, positive = cell height
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool StrikeOut = false;
  int32_t Escapement = 0;     // direction of the text, tenths of a degree counter-clockwise
  TColor Color = clBlack;
  friend bool operator==(const TFont&, const TFont&) = default;
};

struct TTextMetrics {
  int32_t Ascent = 0;   // baseline to the top of the cell
  int32_t Descent = 0;  // baseline to the bottom of the cell
  int32_t Height = 0;   // Ascent + Descent
  int32_t InternalLeading = 0; // Height minus the character height
  int32_t ExternalLeading = 0; // extra space the font suggests between lines
  int32_t AverageCharWidth = 0;
};

enum class THorizontalTextAlign : uint8_t { Left, Center, Right };
enum class TVerticalTextAlign : uint8_t { Top, Baseline, Bottom };

struct TTextAlign {
  THorizontalTextAlign Horizontal = THorizontalTextAlign::Left;
  TVerticalTextAlign Vertical = TVerticalTextAlign::Top;
  friend bool operator==(const TTextAlign&, const TTextAlign&) = default;
};

enum class TPolyFillMode : uint8_t { Alternate, Winding };

// How lines and figures drawn with the pen and the brush meet the pixels beneath: copied over them, the
// pixels inverted (the colours go unused), or the pixels' bits exclusive-or'ed with the colours'. FillRect,
// FrameRect, single pixels, text and pictures always copy. A backend that cannot combine with its surface,
// or must keep colours exact, copies. Saved states keep it with the pen and brush.
enum class TRasterOp : uint8_t { Copy, Not, Xor };

// World transform: device x' = x * eM11 + y * eM21 + eDx, y' = x * eM12 + y * eM22 + eDy.
struct TXForm {
  double eM11 = 1, eM12 = 0, eM21 = 0, eM22 = 1, eDx = 0, eDy = 0;
  friend bool operator==(const TXForm&, const TXForm&) = default;
};

class TCanvas {
public:
  virtual ~TCanvas() = default;

  // Drawing state.
  const TPen& Pen() const { return state_.Pen; }
  void SetPen(const TPen& pen) { state_.Pen = pen; }
  const TBrush& Brush() const { return state_.Brush; }
  void SetBrush(const TBrush& brush) { state_.Brush = brush; }
  const TFont& Font() const { return state_.Font; }
  void SetFont(const TFont& font);
  TTextAlign TextAlign() const { return state_.TextAlign; }
  void SetTextAlign(TTextAlign align) { state_.TextAlign = align; }
  TPolyFillMode PolyFillMode() const { return state_.FillMode; }
  void SetPolyFillMode(TPolyFillMode mode) { state_.FillMode = mode; }
  TRasterOp RasterOp() const { return state_.RasterOp; }
  void SetRasterOp(TRasterOp op) { state_.RasterOp = op; }
  TPoint PenPos() const { return penPos_; }

  // Size of the drawing surface in device pixels.
  virtual TSize Size() const = 0;

  // Lines and figures, drawn with the pen (outline) and the brush (interior).
  void MoveTo(int32_t x, int32_t y) { penPos_ = {x, y}; }
  void LineTo(int32_t x, int32_t y);
  virtual void Polyline(std::span<const TPoint> points) = 0;
  virtual void Polygon(std::span<const TPoint> points) = 0;
  // Cubic Bézier chain: the first point, then for every segment two control points and an end point.
  // Trailing points that do not complete a segment are ignored.
  virtual void PolyBezier(std::span<const TPoint> points) = 0;
  virtual void Rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) = 0;
  virtual void Ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom) = 0;
  virtual void RoundRect(int32_t left, int32_t top, int32_t right, int32_t bottom,
                         int32_t cornerWidth, int32_t cornerHeight) = 0;
  // Part of the outline of the ellipse in the box, counter-clockwise on the screen from where the ray
  // from the centre through (startX, startY) meets it to where the ray through (endX, endY) does.
  virtual void Arc(int32_t left, int32_t top, int32_t right, int32_t bottom,
                   int32_t startX, int32_t startY, int32_t endX, int32_t endY) = 0;
  // Fills with the brush, no outline.
  virtual void FillRect(const TRect& rect) = 0;
  // A one-pixel frame just inside the rectangle, painted with the brush.
  virtual void FrameRect(const TRect& rect) = 0;

  // Single pixels. SetPixel goes through the world transform; GetPixel reads the device pixel, without
  // the fourth byte, and answers clNone outside the surface or where nothing can be read back.
  virtual void SetPixel(int32_t x, int32_t y, TColor color) = 0;
  virtual TColor GetPixel(int32_t x, int32_t y) const = 0;

  // Text in the current font, Windows-1252 bytes.
  virtual void TextOut(int32_t x, int32_t y, std::string_view text) = 0;
  virtual TSize TextExtent(std::string_view text) = 0;
  virtual TTextMetrics TextMetrics() = 0;
  int32_t TextWidth(std::string_view text) { return TextExtent(text).Width; }
  int32_t TextHeight(std::string_view text) { return TextExtent(text).Height; }

  // Pictures. Smooth stretching filters the picture; plain stretching repeats or drops whole pixels.
  virtual void StretchDraw(const TRect& dest, const TPixelBufferView& picture, bool smooth) = 0;
  virtual void StretchDraw(const TRect& dest, const TPixelBufferView& picture, const TRect& source,
                           bool smooth) = 0;
  // Lays a 32-bit picture over the surface with a constant opacity (0..255); with premultiplied set the
  // picture also carries per-pixel opacity in its fourth byte, its colours already multiplied by it.
  virtual void AlphaBlend(const TRect& dest, const TPixelBufferView& picture, uint8_t opacity,
                          bool premultiplied) = 0;

  // World transform and clipping. SaveState/RestoreState also keep pen, brush, font and alignment.
  virtual void SetWorldTransform(const TXForm& transform) = 0;
  virtual TXForm WorldTransform() const = 0;
  void ResetWorldTransform() { SetWorldTransform(TXForm{}); }
  virtual void IntersectClipRect(const TRect& rect) = 0;
  // Takes the rectangle out of the clip; SaveState/RestoreState bring it back like an intersection.
  virtual void ExcludeClipRect(const TRect& rect) = 0;
  // Intersects the clip with the area that Polygon would fill for these polygons together under the rule
  // (a polygon inside another is a hole under the alternate rule); no polygons leave nothing to show.
  virtual void IntersectClipPolygons(std::span<const std::vector<TPoint>> polygons, TPolyFillMode rule) = 0;
  void SaveState();
  void RestoreState();

protected:
  virtual void DrawLine(TPoint from, TPoint to) = 0;
  virtual void FontChanged() {}
  virtual void SaveDeviceState() = 0;
  virtual void RestoreDeviceState() = 0;

private:
  struct TState {
    TPen Pen;
    TBrush Brush;
    TFont Font;
    TTextAlign TextAlign;
    TPolyFillMode FillMode = TPolyFillMode::Alternate;
    TRasterOp RasterOp = TRasterOp::Copy;
  };
  TState state_;
  std::vector<TState> saved_;
  TPoint penPos_;
};

// The part of the drawing coordinates that canvas shows: its surface widened by margin device pixels and
// taken back through the inverse of its world transform (the clip is not looked at). None when the
// transform cannot be inverted. Drawing that lies wholly outside it cannot change a pixel.
std::optional<TRect> VisibleArea(const TCanvas& canvas, int32_t margin);

} // namespace vt
