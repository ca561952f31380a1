// The state a metafile's records change and its drawing records read: the selected pen, brush and font,
// colours and modes, the mapping from logical to device coordinates, and the object table that creation
// records fill. Both players (enhanced and Windows metafiles) keep their state here.
#pragma once

#include "platform/Canvas.h"
#include "platform/EmfDib.h"

#include <array>
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

namespace vt {

struct TGdiPen {
  TPenStyle Style = TPenStyle::Solid;
  int32_t Width = 0; // logical units; 0 draws one device pixel
  TColor Color = clBlack;
};

struct TGdiBrush {
  TBrushStyle Style = TBrushStyle::Solid;
  TColor Color = clWhite;
  // Hatched brushes draw their lines over the background colour of the context; patterns keep their own.
  bool Hatched = false;
  std::array<uint8_t, 8> Pattern{};
  TColor PatternBackground = clWhite;
};

struct TGdiFont {
  TFont Font; // Height in logical units; Color unused (text takes the context's text colour)
};

// A slot of the object table. Objects the player does not draw with (palettes, regions) still take a slot,
// so that the numbering of later objects stays right.
struct TGdiOther {};
using TGdiObject = std::variant<std::monostate, TGdiPen, TGdiBrush, TGdiFont, TGdiOther>;

// The object table. Its size comes from the file's header but is capped, and it grows only as far as
// indices are used, so a header cannot make the player allocate a large table.
class TGdiObjectTable {
public:
  static constexpr uint32_t MaxObjects = 65535;

  // Puts an object at an index (enhanced metafiles name it); raises EMetafileError beyond the cap.
  void Put(uint32_t index, TGdiObject object);
  // Puts an object at the lowest free index (Windows metafiles); raises EMetafileError when the table is full.
  void Add(TGdiObject object, uint32_t declaredSize);
  // The object at an index; an empty slot (monostate) for unknown indices.
  const TGdiObject& Get(uint32_t index) const;
  void Delete(uint32_t index);

private:
  std::vector<TGdiObject> objects_;
};

struct TDeviceContext {
  TGdiPen Pen;
  TGdiBrush Brush;
  TGdiFont Font;
  TColor TextColor = clBlack;
  TColor BackgroundColor = clWhite;
  bool OpaqueBackground = true;
  uint32_t TextAlign = 0;
  TPolyFillMode FillMode = TPolyFillMode::Alternate;
  uint32_t Rop2 = 13; // R2_COPYPEN
  bool SmoothStretch = false;
  bool Clockwise = false; // arc direction

  uint32_t MapMode = 1; // MM_TEXT
  TPoint WindowOrigin;
  TSize WindowExtent{1, 1};
  TPoint ViewportOrigin;
  TSize ViewportExtent{1, 1};
  TXForm World;
  TPoint Position;
};

// Logical to device coordinates of the context without its world transform: the map mode with window and
// viewport. Metric modes use the reference device's pixels per millimetre.
TXForm PageTransform(const TDeviceContext& dc, double pixelsPerMillimetreX, double pixelsPerMillimetreY);

// The transform that applies first, then second.
TXForm Then(const TXForm& first, const TXForm& second);

// Maps the source rectangle (left, top, width, height) onto dest. When the sizes agree to the pixel the
// scale is exactly 1, so that a picture played at its own size lands on whole pixels.
TXForm RectangleOnto(double left, double top, double width, double height, const TRect& dest);

// The GDI objects as the creation records describe them. A bitmap brush keeps a two-colour 8 x 8 pattern as
// it is and shows any other bitmap as its average colour (mid gray when it could not be read).
TPenStyle PenStyleOf(uint32_t style);
TGdiBrush LogBrush(uint32_t style, TColor color, uint32_t hatch);
TGdiBrush BitmapBrush(const std::optional<TDibPicture>& picture);

// A hatch style (HS_*) as the rows of an 8 x 8 pattern, bit 7 the leftmost pixel.
std::array<uint8_t, 8> HatchPattern(uint32_t hatch);

// Default objects of a fresh context and the stock objects of the formats.
TGdiObject StockObject(uint32_t index);

} // namespace vt
