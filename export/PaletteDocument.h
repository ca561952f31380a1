// The background of a page drawn as a picture. The batch tool's render and the Korrin library show a
// ".vtp" file as one page of the sheet's size (TTemplateSheet::PlaceOnPage) on the colour palettes are
// shown in, and Korrin draws documents on a background of their own. The background is a rectangle
// beneath everything in the global layer, so that the page passes draw it like any object.
#pragma once

#include "platform/Canvas.h"

namespace vt {

class TDiagramContainer;

// The platform's button face, the background of palettes: a fixed light grey here.
constexpr TColor PaletteBackgroundColor = 0xF0F0F0;

// A rectangle filled and outlined in color over the whole of page 0, inserted at the bottom of the global
// layer. doc has at least one page.
void InsertPageBackground(TDiagramContainer& doc, TColor color);

} // namespace vt
