/*
 * Holds the drawing objects of a metafile being played and translates GDI's pens, brushes and
 * mapping modes into canvas terms. Objects enter the table by a given index (Put) or into the
 * lowest free slot (Add), and Get answers an empty object for a slot that was never filled or has
 * been deleted. The transform functions return matrices that Then can chain, from logical units
 * towards device pixels.
 */
#include "platform/EmfDeviceContext.h"

#include "platform/EmfBytes.h"
#include "platform/EmfFormat.h"

#include <algorithm>
#include <cmath>

namespace vt {

using namespace emf;

void TGdiObjectTable::Put(uint32_t index, TGdiObject object)
{
  // The limit comes before the resize, so a damaged index cannot make the table grow without
  // bound.
  if (index >= MaxObjects) throw EMetafileError("object index beyond the table");
  if (index >= objects_.size()) objects_.resize(index + 1);
  objects_[index] = std::move(object);
}

void TGdiObjectTable::Add(TGdiObject object, uint32_t declaredSize)
{
  const uint32_t limit = std::min(std::max<uint32_t>(declaredSize, 1), MaxObjects);
  // Later records name an object by the slot it got, so the lowest free one must be taken: with 0,
  // 1 and 2 in use, deleting 1 sends the next object to 1. A declared size of 0 still allows one
  // slot.
  for (uint32_t i = 0; i < limit; ++i) {
    if (i == objects_.size() || std::holds_alternative<std::monostate>(objects_[i])) {
      Put(i, std::move(object));
      return;
    }
  }
  throw EMetafileError("object table full");
}

const TGdiObject& TGdiObjectTable::Get(uint32_t index) const
{
  // Shared by all misses, so Get can return a reference. A reference to a real slot lasts only
  // until Put enlarges the table.
  static const TGdiObject none;
  return index < objects_.size() ? objects_[index] : none;
}

void TGdiObjectTable::Delete(uint32_t index)
{
  // The slot is emptied but not removed, since erasing it would shift the indices of those behind
  // it.
  if (index < objects_.size()) objects_[index] = std::monostate{};
}

// A hatch style as the rows of an 8 x 8 pattern, bit 7 the leftmost pixel.
std::array<uint8_t, 8> HatchPattern(uint32_t hatch)
{
  std::array<uint8_t, 8> rows{};
  for (int y = 0; y < 8; ++y) {
    uint8_t row = 0;
    const bool horizontal = hatch == HS_HORIZONTAL || hatch == HS_CROSS;
    const bool vertical = hatch == HS_VERTICAL || hatch == HS_CROSS;
    if (horizontal && y == 7) row = 0xFF;
    if (vertical) row |= 0x80;
    // The falling diagonal goes from 0x80 in row 0 to 0x01 in row 7, and the rising one below runs
    // the opposite way; a diagonal cross gets both.
    if (hatch == HS_FDIAGONAL || hatch == HS_DIAGCROSS) row |= uint8_t(0x80 >> y);
    if (hatch == HS_BDIAGONAL || hatch == HS_DIAGCROSS) row |= uint8_t(0x01 << y);
    rows[y] = row;
  }
  return rows;
}

// Applies a first and then b, and the order matters: with a doubling and b moving by 10, x = 3
// goes to 16, while the reverse gives 26.
TXForm Then(const TXForm& a, const TXForm& b)
{
  return {a.eM11 * b.eM11 + a.eM12 * b.eM21, a.eM11 * b.eM12 + a.eM12 * b.eM22,
          a.eM21 * b.eM11 + a.eM22 * b.eM21, a.eM21 * b.eM12 + a.eM22 * b.eM22,
          a.eDx * b.eM11 + a.eDy * b.eM21 + b.eDx, a.eDx * b.eM12 + a.eDy * b.eM22 + b.eDy};
}

TPenStyle PenStyleOf(uint32_t style)
{
  switch (style & PS_STYLE_MASK) {
    case PS_DASH: return TPenStyle::Dash;
    case PS_DOT: return TPenStyle::Dot;
    case PS_DASHDOT: return TPenStyle::DashDot;
    case PS_DASHDOTDOT: return TPenStyle::DashDotDot;
    case PS_NULL: return TPenStyle::Clear;
    default: return TPenStyle::Solid;
  }
}

// Styles other than null and hatched come out solid. Hatched tells these patterns from those of
// BitmapBrush, which bring a background colour from their bitmap.
TGdiBrush LogBrush(uint32_t style, TColor color, uint32_t hatch)
{
  TGdiBrush brush;
  brush.Color = color;
  if (style == BS_NULL) brush.Style = TBrushStyle::Clear;
  if (style == BS_HATCHED) {
    brush.Style = TBrushStyle::Pattern;
    brush.Hatched = true;
    brush.Pattern = HatchPattern(hatch);
  }
  return brush;
}

TGdiBrush BitmapBrush(const std::optional<TDibPicture>& picture)
{
  TGdiBrush brush;
  brush.Color = RGBColor(0x80, 0x80, 0x80);
  if (!picture) return brush;
  if (const auto pattern = MonoPattern(*picture)) {
    brush.Style = TBrushStyle::Pattern;
    brush.Pattern = *pattern;
    brush.Color = picture->Colors[1];
    brush.PatternBackground = picture->Colors[0];
    return brush;
  }
  // A picture that is no two-colour pattern is replaced by its average colour. Its bytes lie blue,
  // green, red, hence the reversed sums below; one red and one blue pixel give 127, 0, 127.
  uint64_t sums[3] = {};
  const size_t pixels = picture->Pixels.size() / 4;
  for (size_t i = 0; i < pixels; ++i)
    for (int c = 0; c < 3; ++c) sums[c] += picture->Pixels[4 * i + c];
  brush.Color = RGBColor(uint8_t(sums[2] / pixels), uint8_t(sums[1] / pixels), uint8_t(sums[0] / pixels));
  return brush;
}

TXForm RectangleOnto(double left, double top, double width, double height, const TRect& dest)
{
  double sx = dest.Width() / width;
  double sy = dest.Height() / height;
  // When both sizes round to the destination's, scaling is dropped so that pixels map one to one:
  // a width of 99.6 onto 100 would otherwise stretch by about 1.004. The origin is rounded as
  // well, or everything would sit a fraction of a pixel off.
  if (std::lround(width) == dest.Width() && std::lround(height) == dest.Height()) {
    sx = sy = 1;
    left = std::round(left);
    top = std::round(top);
  }
  return {sx, 0, 0, sy, dest.Left - left * sx, dest.Top - top * sy};
}

TXForm PageTransform(const TDeviceContext& dc, double pixelsPerMillimetreX, double pixelsPerMillimetreY)
{
  double sx = 1;
  double sy = 1;
  switch (dc.MapMode) {
    // The fixed modes count y upwards, hence the negative sy. Each factor is the unit in
    // millimetres, so a hundredth of an inch is 0.254, and twips are 1440 to the inch.
    case MM_LOMETRIC: sx = pixelsPerMillimetreX * 0.1, sy = -pixelsPerMillimetreY * 0.1; break;
    case MM_HIMETRIC: sx = pixelsPerMillimetreX * 0.01, sy = -pixelsPerMillimetreY * 0.01; break;
    case MM_LOENGLISH: sx = pixelsPerMillimetreX * 0.254, sy = -pixelsPerMillimetreY * 0.254; break;
    case MM_HIENGLISH: sx = pixelsPerMillimetreX * 0.0254, sy = -pixelsPerMillimetreY * 0.0254; break;
    case MM_TWIPS: sx = pixelsPerMillimetreX * 25.4 / 1440, sy = -pixelsPerMillimetreY * 25.4 / 1440; break;
    case MM_ISOTROPIC:
    case MM_ANISOTROPIC:
      // A zero window extent cannot be divided by, so the scale stays 1 on both axes.
      if (dc.WindowExtent.Width != 0 && dc.WindowExtent.Height != 0) {
        sx = double(dc.ViewportExtent.Width) / dc.WindowExtent.Width;
        sy = double(dc.ViewportExtent.Height) / dc.WindowExtent.Height;
      }
      if (dc.MapMode == MM_ISOTROPIC) {
        // The smaller magnitude serves both axes while each keeps its direction: 2 and -3 become 2
        // and -2.
        const double scale = std::min(std::abs(sx), std::abs(sy));
        sx = std::copysign(scale, sx);
        sy = std::copysign(scale, sy);
      }
      break;
    default: break;
  }
  // The offset puts the window origin on the viewport origin: with origins 100 and 30 and a scale
  // of 2 it is -170, and 100 * 2 - 170 = 30.
  return {sx, 0, 0, sy, dc.ViewportOrigin.X - dc.WindowOrigin.X * sx, dc.ViewportOrigin.Y - dc.WindowOrigin.Y * sy};
}

TGdiObject StockObject(uint32_t index)
{
  auto solid = [](TColor color) { TGdiBrush brush; brush.Color = color; return brush; };
  switch (index) {
    case WHITE_BRUSH: case DC_BRUSH: return solid(clWhite);
    case LTGRAY_BRUSH: return solid(RGBColor(0xC0, 0xC0, 0xC0));
    case GRAY_BRUSH: return solid(RGBColor(0x80, 0x80, 0x80));
    case DKGRAY_BRUSH: return solid(RGBColor(0x40, 0x40, 0x40));
    case BLACK_BRUSH: return solid(clBlack);
    case NULL_BRUSH: { TGdiBrush brush; brush.Style = TBrushStyle::Clear; return brush; }
    case WHITE_PEN: return TGdiPen{TPenStyle::Solid, 0, clWhite};
    case BLACK_PEN: case DC_PEN: return TGdiPen{};
    case NULL_PEN: return TGdiPen{TPenStyle::Clear, 0, clBlack};
    default: break;
  }
  // Number 15 is the default palette, which has no counterpart here and comes out empty like an
  // unknown index.
  if (index >= 10 && index <= 17 && index != 15) return TGdiFont{}; // the fixed, variable and system fonts
  return std::monostate{};
}

} // namespace vt
