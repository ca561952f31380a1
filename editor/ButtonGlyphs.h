// The 16 x 16 glyphs of the seven property buttons on the tool bar, painted by the program from the value
// each button shows: a bar as thick as the line width, a rounded corner for the corner radius, a colour
// strip under a small symbol for the three colours, and a short line with its marker for the line ends.
//
// A glyph is painted with the drawing canvas of the objects (so the markers are the connectors' own) on a
// ground of fuchsia, the colour that stands for "transparent"; the finished picture turns fuchsia into
// transparent pixels. A colour that is fuchsia itself is painted one step bluer, so that it stays visible.
#pragma once

#include <QImage>

#include <cstdint>

namespace vt {

enum class TPropertyKind : uint8_t { LineWidth, CornerRadius, LineColor, FillColor, TextColor, LineStart, LineEnd };

inline constexpr int GlyphSize = 16;
// The colour that becomes transparent, and what a fuchsia value is painted as instead.
inline constexpr uint32_t GlyphTransparent = 0xFF00FF;
inline constexpr uint32_t GlyphFuchsia = 0xFF00FE;

// value is what the button shows: a line width or corner radius in document units, a colour, or a marker
// code (style and size; the glyph draws every style at one size).
QImage PaintButtonGlyph(TPropertyKind kind, int32_t value);

} // namespace vt
